// Putting an item in front of a list and removing the rows a selection spans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/ListOperations.h"

namespace patchora {
namespace {

using Items = std::vector<std::string>;

TEST(InsertFront, PutsNonEmptyItemsFirstAndIgnoresEmptyOnes) {
  Items list;
  EXPECT_TRUE(InsertFront(list, std::string("a")));
  EXPECT_TRUE(InsertFront(list, std::string("b")));
  EXPECT_FALSE(InsertFront(list, std::string()));
  EXPECT_EQ(list, (Items{"b", "a"}));
}

TEST(DeleteSelectedRows, RemovesTheSpannedRowsInEitherDirection) {
  struct Case {
    Items list;
    int row;
    int end;
    Items left;
    std::size_t removed;
  };
  const std::vector<Case> cases{
      {{"a", "b", "c", "d"}, 1, 2, {"a", "d"}, 2},
      {{"a", "b", "c", "d"}, 2, 1, {"a", "d"}, 2},   // selection made upwards
      {{"a", "b", "c", "d"}, 3, 3, {"a", "b", "c"}, 1},
      {{"a", "b", "c"}, 1, 9, {"a"}, 2},             // a selection end past the list
      {{"a"}, 0, 0, {}, 1},                          // a one-row list is emptied
      {{"a", "b"}, -1, -1, {"a", "b"}, 0},           // nothing selected
      {{"a", "b"}, 2, 3, {"a", "b"}, 0},             // rows that are not there
      {{}, 0, 0, {}, 0},
  };
  for (const Case& c : cases) {
    Items list = c.list;
    EXPECT_EQ(DeleteSelectedRows(list, c.row, c.end), c.removed) << c.row << ".." << c.end;
    EXPECT_EQ(list, c.left) << c.row << ".." << c.end;
  }
}

}  // namespace
}  // namespace patchora
