#pragma once
// Lists of numbers written as text in the data tables: "1-5, 257-265, 308".
#include <string_view>
#include <vector>

namespace patchora {

// The numbers in writing order, ranges inclusive. Reading stops at the first item that is not
// a number or a range.
std::vector<int> ExpandNumberList(std::string_view text);

}  // namespace patchora
