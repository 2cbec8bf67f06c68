#pragma once
// The text rules that turn a stored multi-effect parameter value into the text the
// musician sees ("1000 Hz", "L12", "D70 : 30W", "Note Val.3", ...).
#include <string>

namespace patchora {

// Text rules are numbered 0-36; every MFX parameter names one of them.
inline constexpr int kMfxTextRuleCount = 37;

// The shown text of `value` under `rule`. Rules that compute a number (a plain value, an
// offset, a frequency in steps) write it for every stored value; rules that list their cases
// give an empty text for a value outside them, as does an unknown rule or a negative value.
std::string MfxValueText(int rule, int value);

}  // namespace patchora
