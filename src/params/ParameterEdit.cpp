/*
 * Applies edits to the instrument image and mirrors them to the device. Each entry point checks
 * the block through EditableBlock and builds its bytes. StoreAndSend then validates those bytes in
 * a copy of the block before StoreBytes writes them and SendBytes sends one message. Tempo and
 * fine tune are always written and sent as a pair at their lead offset. Names skip validation and
 * go out one character per message.
 */
#include "params/ParameterEdit.h"

#include "core/Instrument.h"
#include "core/Names.h"
#include "core/Send.h"
#include "params/ParameterMap.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {

// These are the lead offsets of the two-byte tempo in the performance common block and the
// two-byte fine tune in a part block.
constexpr std::size_t kTempoOffset = 65;
constexpr std::size_t kFineTuneOffset = 11;

bool IsTwoByteRule(TextRule rule) { return rule == TextRule::Tempo || rule == TextRule::FineTune; }

// The block when it exists and has its full length; nullptr otherwise.
ByteString* EditableBlock(Instrument& inst, const BlockRef& block) {
  ByteString* data = BlockData(inst, block);
  // The edit functions index the block by map offset, so a block of any other length is refused
  // instead of being read or written.
  if (data == nullptr || data->size() != BlockSize(block)) return nullptr;
  return data;
}

bool SendBytes(Instrument& inst, MessageOutput& out, const BlockRef& block, std::size_t offset,
               const ByteString& bytes) {
  return SendParameter(out, inst.DeviceId, AddressOf(block, static_cast<std::uint8_t>(offset)), bytes);
}

// Validates `candidate` (the block with the new bytes in place) at every offset written, then
// stores and sends the bytes as one message.
bool StoreAndSend(Instrument& inst, MessageOutput& out, const BlockRef& block, std::size_t offset,
                  const ByteString& bytes) {
  ByteString* data = EditableBlock(inst, block);
  if (data == nullptr || offset + bytes.size() > data->size()) return false;
  // Validation runs on a copy, so a refused byte leaves the stored block untouched. It also means
  // a two-byte lead is checked with both new bytes in place.
  ByteString candidate = *data;
  for (std::size_t i = 0; i < bytes.size(); ++i) candidate[offset + i] = bytes[i];
  const MapKind kind = MapKindOf(block);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!IsValidParameter(kind, candidate, offset + i)) return false;
  // Storing comes before sending. If StoreBytes fails nothing goes out, but a failed send leaves
  // the bytes stored and returns false.
  if (!StoreBytes(inst, BlockLocation{block, offset}, bytes)) return false;
  return SendBytes(inst, out, block, offset, bytes);
}

}  // namespace

bool EditParameter(Instrument& inst, MessageOutput& out, const BlockRef& block, std::size_t offset,
                   std::uint8_t value) {
  const ByteString* data = EditableBlock(inst, block);
  if (data == nullptr || offset >= data->size()) return false;
  const ParameterSpec& param = ParameterMapOf(MapKindOf(block))[offset];
  if (!IsTwoByteRule(param.rule)) return StoreAndSend(inst, out, block, offset, ByteString{value});
  // The partner byte comes from the stored block. For example, editing lead + 1 keeps the stored
  // high byte, replaces the low one, and sends both at param.lead.
  ByteString pair{(*data)[param.lead], (*data)[param.lead + 1u]};
  pair[offset - param.lead] = value;
  return StoreAndSend(inst, out, block, param.lead, pair);
}

bool EditTwoByteValue(Instrument& inst, MessageOutput& out, const BlockRef& block, std::size_t lead,
                      std::uint8_t high, std::uint8_t low) {
  const ByteString* data = EditableBlock(inst, block);
  if (data == nullptr || lead + 1 >= data->size()) return false;
  const ParameterSpec& param = ParameterMapOf(MapKindOf(block))[lead];
  // The pair is accepted only at the lead byte of a Tempo or FineTune parameter, so passing the
  // second byte's offset is refused.
  if (!IsTwoByteRule(param.rule) || param.lead != lead) return false;
  return StoreAndSend(inst, out, block, lead, ByteString{high, low});
}

bool EditTempo(Instrument& inst, MessageOutput& out, int tempo) {
  // The range is checked here, so TempoBytes only ever receives a tempo inside the accepted
  // limits.
  if (tempo < kTempoMin || tempo > kTempoMax) return false;
  const auto bytes = TempoBytes(tempo);
  return EditTwoByteValue(inst, out, BlockRef{BlockKind::PerformanceCommon}, kTempoOffset, bytes[0], bytes[1]);
}

bool EditFineTune(Instrument& inst, MessageOutput& out, int part, int fineTune) {
  if (fineTune < kFineTuneMin || fineTune > kFineTuneMax) return false;
  // Both bytes go out in one message at offset 0B, as the tempo does: sending only the low
  // byte would leave the instrument's high byte stale whenever the value crosses 0 cents.
  const auto bytes = FineTuneBytes(fineTune);
  return EditTwoByteValue(inst, out, BlockRef{BlockKind::Part, part}, kFineTuneOffset, bytes[0], bytes[1]);
}

bool EditName(Instrument& inst, MessageOutput& out, const BlockRef& block, std::string_view text) {
  if (EditableBlock(inst, block) == nullptr) return false;
  const auto map = ParameterMapOf(MapKindOf(block));
  std::size_t nameOffset = map.size();
  // Takes the lead of the first map entry whose rule is Name. When no entry matches, map.size()
  // remains and marks the field as missing.
  for (const auto& param : map)
    if (param.rule == TextRule::Name) {
      nameOffset = param.lead;
      break;
    }
  if (nameOffset == map.size()) return false;
  const std::string name = CleanName(text, kNameLength);
  const ByteString bytes(name.begin(), name.end());
  // The name bytes are stored without IsValidParameter, because CleanName has already fixed their
  // length and characters.
  if (!StoreBytes(inst, BlockLocation{block, nameOffset}, bytes)) return false;
  bool sent = true;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    sent = SendBytes(inst, out, block, nameOffset + i, ByteString{bytes[i]}) && sent;
  return sent;
}

}  // namespace patchora
