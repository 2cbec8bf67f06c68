#pragma once
// Compile-time helpers that the map tables are written with. Only the map sources use them.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "core/BlockSizes.h"
#include "params/ParameterMap.h"

namespace patchora::map_builder {

inline constexpr std::uint8_t kSevenBitMax = 127;
inline constexpr std::int8_t kCentre = 64;

constexpr ParameterSpec Number(std::string_view label, std::uint8_t min, std::uint8_t max, EditKind edit,
                               std::uint8_t initial) {
  ParameterSpec s;
  s.label = label;
  s.min = min;
  s.max = max;
  s.rule = TextRule::Number;
  s.edit = edit;
  s.initial = initial;
  return s;
}

constexpr ParameterSpec Ruled(std::string_view label, TextRule rule, std::uint8_t min, std::uint8_t max,
                              EditKind edit, std::uint8_t initial) {
  ParameterSpec s = Number(label, min, max, edit, initial);
  s.rule = rule;
  return s;
}

constexpr ParameterSpec Signed(std::string_view label, std::uint8_t min, std::uint8_t max, std::int8_t bias,
                               EditKind edit, std::uint8_t initial) {
  ParameterSpec s = Ruled(label, TextRule::Signed, min, max, edit, initial);
  s.bias = bias;
  return s;
}

constexpr ParameterSpec Listed(std::string_view label, ValueList list, std::uint8_t max, EditKind edit,
                               std::uint8_t initial) {
  ParameterSpec s = Ruled(label, TextRule::List, 0, max, edit, initial);
  s.list = list;
  return s;
}

constexpr ParameterSpec Switch(std::string_view label, std::uint8_t initial) {
  return Ruled(label, TextRule::OnOff, 0, 1, EditKind::OnOffSwitch, initial);
}

constexpr ParameterSpec Hidden(std::uint8_t initial = 0) {
  ParameterSpec s;
  s.initial = initial;
  return s;
}

// A parameter chosen from a pop-up menu; entry i is the value i.
constexpr ParameterSpec FromMenu(ChoiceMenu menu, ParameterSpec s) {
  s.menu = menu;
  return s;
}

// The caption editor windows show where it is not the label (abbreviated, or under a group).
constexpr ParameterSpec Captioned(std::string_view caption, ParameterSpec s) {
  s.caption = caption;
  return s;
}

constexpr ParameterSpec InGroup(std::string_view group, ParameterSpec s) {
  s.group = group;
  return s;
}

template <std::size_t N>
class MapBuilder {
 public:
  constexpr MapBuilder() {
    for (std::size_t i = 0; i < N; ++i) Put(i, i, Hidden());
  }
  // Bytes first..last form one parameter led by `first`.
  constexpr MapBuilder& Set(std::size_t first, std::size_t last, ParameterSpec param) {
    for (std::size_t i = first; i <= last; ++i) Put(i, first, param);
    return *this;
  }
  constexpr MapBuilder& Set(std::size_t offset, ParameterSpec param) { return Set(offset, offset, param); }
  // A further byte of the parameter led by `lead`, with its own range and initial value.
  constexpr MapBuilder& Join(std::size_t offset, std::size_t lead, ParameterSpec param) {
    Put(offset, lead, param);
    return *this;
  }
  // Initial values of consecutive bytes from `first`.
  constexpr MapBuilder& Initials(std::size_t first, std::initializer_list<std::uint8_t> values) {
    std::size_t i = first;
    for (auto v : values) m_specs[i++].initial = v;
    return *this;
  }
  // Initial name text of a name field at `first`.
  constexpr MapBuilder& NameInitials(std::size_t first, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) m_specs[first + i].initial = static_cast<std::uint8_t>(text[i]);
    return *this;
  }
  constexpr std::array<ParameterSpec, N> Build() const { return m_specs; }

 private:
  constexpr void Put(std::size_t offset, std::size_t lead, ParameterSpec param) {
    param.offset = static_cast<std::uint8_t>(offset);
    param.lead = static_cast<std::uint8_t>(lead);
    m_specs[offset] = param;
  }
  std::array<ParameterSpec, N> m_specs{};
};

}  // namespace patchora::map_builder
