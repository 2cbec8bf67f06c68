#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/ListHistory.h"

namespace patchora {
namespace {

using List = std::vector<std::string>;

// Every kind of edit, one grouped step among them, undone back to the start and redone to
// the end in the same states.
TEST(ListHistory, UndoesAndRedoesEveryEditThroughTheSameStates) {
  List list{"a", "b", "c", "d"};
  ListHistory<std::string> history;
  std::vector<List> states{list};
  history.Splice(list, 1, 2, {});  // delete b, c
  states.push_back(list);
  history.Splice(list, 0, 0, {"x", "y"});  // paste in front
  states.push_back(list);
  history.Splice(list, 3, 1, {"D"});  // rename d
  states.push_back(list);
  history.Reorder(list, {3, 2, 1, 0});  // sort
  states.push_back(list);
  history.BeginStep();  // a paste of several and a swap, as one step
  history.Splice(list, 9, 0, {"z"});  // past the end: appended
  history.Reorder(list, {4, 1, 2, 3, 0});
  history.EndStep();
  states.push_back(list);
  EXPECT_EQ(states[3], (List{"x", "y", "a", "D"}));
  EXPECT_EQ(states[4], (List{"D", "a", "y", "x"}));
  EXPECT_EQ(states[5], (List{"z", "a", "y", "x", "D"}));
  EXPECT_EQ(history.UndoCount(), 5u);

  for (std::size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(history.Undo(list));
    EXPECT_EQ(list, states[i - 1]) << i;
  }
  EXPECT_FALSE(history.Undo(list));
  for (std::size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(history.Redo(list));
    EXPECT_EQ(list, states[i]) << i;
  }
  EXPECT_FALSE(history.Redo(list));

  // A new edit after an undo drops what could be redone; Clear forgets everything.
  ASSERT_TRUE(history.Undo(list));
  history.Splice(list, 0, 1, {});
  EXPECT_FALSE(history.CanRedo());
  history.Clear();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.Undo(list));
}

// A list edited past its history (here shortened by hand) is not undone out of its bounds.
TEST(ListHistory, RefusesAListThatNoLongerFits) {
  List list{"a", "b", "c"};
  ListHistory<std::string> history;
  history.Splice(list, 2, 0, {"n", "m"});
  list.resize(2);
  EXPECT_FALSE(history.Undo(list));
  EXPECT_EQ(list, (List{"a", "b"}));
  EXPECT_FALSE(history.CanUndo());
}

// Only the newest steps are kept.
TEST(ListHistory, KeepsALimitedNumberOfSteps) {
  List list;
  ListHistory<std::string> history;
  for (std::size_t i = 0; i < ListHistory<std::string>::kMaxSteps + 5; ++i) history.Splice(list, 0, 0, {std::to_string(i)});
  EXPECT_EQ(history.UndoCount(), ListHistory<std::string>::kMaxSteps);
  while (history.Undo(list)) {
  }
  EXPECT_EQ(list.size(), 5u);
}

}  // namespace
}  // namespace patchora
