/*
 * Expands text such as "1-3, 7" into the numbers 1, 2, 3 and 7, in writing order. Blanks and
 * commas between items are skipped.
 */
#include "params/NumberList.h"

#include <charconv>

namespace patchora {

std::vector<int> ExpandNumberList(std::string_view text) {
  std::vector<int> numbers;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == ',')) ++p;
    if (p == end) break;
    int first = 0;
    auto [next, ec] = std::from_chars(p, end, first);
    if (ec != std::errc{}) break;
    int last = first;
    // A '-' right after a number opens an inclusive range. A reversed range such as "5-3" adds
    // nothing, and a failed number after the dash ends reading.
    if (next < end && *next == '-') {
      auto [after, ec2] = std::from_chars(next + 1, end, last);
      if (ec2 != std::errc{}) break;
      next = after;
    }
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    p = next;
  }
  return numbers;
}

}  // namespace patchora
