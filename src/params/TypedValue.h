#pragma once
// Values typed as the user sees them: "C4", "124 BPM", "R63", "-12", "ON", a menu entry by its
// name. A typed text is read against the texts the views show for every value of the
// parameter, so whatever a view writes can be typed back. Also the value a parameter starts
// from and the steps the wheel and the page keys take.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ByteString.h"
#include "params/ParameterMap.h"

namespace patchora {

struct TypedValue {
  std::optional<int> value;  // the value to set (tempo and fine tune as one value); empty when refused
  std::string message;       // why the text was refused: out of range, or not a value of the parameter
};

// Reads `typed` for the parameter that owns `offset` of `block` (a whole block of `kind`):
// first as one of the shown texts (case and blanks ignored, the lowest value where several
// show the same text), then as the number a shown text carries ("124" for "124 BPM", "+5" for
// a signed offset), where exactly one value carries it; a note parameter also takes a plain
// note number. A number outside the range, or a text that is no value, is refused with a
// message that names the parameter and its range.
TypedValue ReadTypedValue(MapKind kind, const ByteString& block, std::size_t offset, std::string_view typed,
                          const Instrument* names = nullptr);

// Reads `typed` for a value outside the parameter map (a multi-effect parameter) named `label`,
// whose values `minimum`-`maximum` show as `text` gives them (a value without a text is
// skipped), by the same rules as ReadTypedValue.
TypedValue ReadTypedValueOf(const std::string& label, int minimum, int maximum,
                            const std::function<std::string(int value)>& text, std::string_view typed);

// The value the parameter that owns `offset` holds in its kind's initial block.
std::optional<int> InitialValue(MapKind kind, std::size_t offset);

// The bigger step of the wheel with Shift and of Page Up / Page Down: an octave (12) for a
// note parameter, otherwise 10.
int BigStep(MapKind kind, std::size_t offset);

// Parameters whose values mean the same thing share this key (their text rule, range, bias and
// list), so a value copied from one can be pasted into another. Empty outside the map.
std::string ValueKindKey(MapKind kind, std::size_t offset);

}  // namespace patchora
