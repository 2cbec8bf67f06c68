/*
 * Lets the user compare the edit buffer with a reference state. SoundReference takes a copy of
 * each edit-buffer block of the right size, then updates that copy only on byte changes that come
 * from outside; changes from any other source leave it alone. SoundAB auditions the reference
 * bytes for the chosen blocks and remembers each heard block with those bytes. It returns to the
 * held state on request, or as soon as any byte change touches a heard block.
 */
#include "library/SoundAB.h"

#include <algorithm>

#include "core/BlockSizes.h"
#include "library/SoundMutation.h"
#include "params/ParameterMap.h"

namespace patchora {

namespace {

// The blocks of the edit buffer whose stored state A/B compares with.
std::vector<BlockRef> EditBufferBlocks() {
  std::vector<BlockRef> blocks{BlockRef{BlockKind::PerformanceCommon, 0, 0}};
  for (int p = 0; p < kPartCount; ++p) {
    blocks.push_back(BlockRef{BlockKind::Part, p, 0});
    blocks.push_back(BlockRef{BlockKind::PartTone, p, 0});
  }
  for (int kit = 0; kit < kTemporaryDrumKits; ++kit)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) blocks.push_back(BlockRef{BlockKind::TempDrumBlock, kit, b});
  return blocks;
}

bool IsEditBuffer(const BlockRef& block) {
  return block.kind == BlockKind::PerformanceCommon || block.kind == BlockKind::Part ||
         block.kind == BlockKind::PartTone || block.kind == BlockKind::TempDrumBlock;
}

}  // namespace

SoundReference::SoundReference(EditModel& model) : m_model(model) {
  for (const BlockRef& block : EditBufferBlocks())
    if (model.Block(block).size() == BlockSize(block)) Set(block, model.Block(block));
  m_watch = model.Observe([this](const Change& change) {
    if (change.kind != Change::Kind::Bytes || change.source != ChangeSource::Outside || !IsEditBuffer(change.block))
      return;
    const ByteString& held = m_model.Block(change.block);
    if (held.size() == BlockSize(change.block)) Set(change.block, held);
  });
}

const ByteString* SoundReference::Of(const BlockRef& block) const {
  const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.block == block; });
  return it == m_entries.end() ? nullptr : &it->bytes;
}

void SoundReference::Set(const BlockRef& block, ByteString bytes) {
  const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.block == block; });
  if (it != m_entries.end())
    it->bytes = std::move(bytes);
  else
    m_entries.push_back(Entry{block, std::move(bytes)});
}

SoundAB::SoundAB(EditModel& model, const SoundReference& reference) : m_model(model), m_reference(reference) {
  m_watch = model.Observe([this](const Change& change) {
    if (change.kind != Change::Kind::Bytes || !InB()) return;
    const bool heard = std::any_of(m_blocks.begin(), m_blocks.end(), [&](const Heard& h) { return change.Touches(h.block); });
    if (heard) ToA();
  });
}

bool SoundAB::ToB(const std::vector<BlockRef>& blocks) {
  if (InB()) return true;
  std::vector<Heard> heard;
  for (const BlockRef& block : blocks) {
    const ByteString* stored = m_reference.Of(block);
    const ByteString& held = m_model.Block(block);
    // A block is skipped when it has no reference, when the sizes differ or when the bytes are
    // equal. For the rest, only the patches that differ are auditioned.
    if (stored == nullptr || stored->size() != held.size() || *stored == held) continue;
    // When an audition fails, the blocks already heard go into m_blocks so that ToA auditions them
    // back before false is returned.
    if (!m_model.Audition(block, ChangedPatches(MapKindOf(block), held, *stored))) {
      m_blocks = std::move(heard);
      ToA();
      return false;
    }
    heard.push_back(Heard{block, *stored});
  }
  // When no block differs, nothing switches and false is returned.
  if (heard.empty()) return false;
  m_blocks = std::move(heard);
  if (m_onSwitch) m_onSwitch(true);
  return true;
}

void SoundAB::ToA() {
  if (!InB()) return;
  // The heard list is taken out first. Each block is then auditioned from its stored bytes back to
  // what the model holds, and skipped when its size has changed since.
  const std::vector<Heard> heard = std::move(m_blocks);
  m_blocks.clear();
  for (const Heard& h : heard) {
    const ByteString& held = m_model.Block(h.block);
    if (held.size() == h.bytes.size()) m_model.Audition(h.block, ChangedPatches(MapKindOf(h.block), h.bytes, held));
  }
  if (m_onSwitch) m_onSwitch(false);
}

bool SoundAB::Toggle(const std::vector<BlockRef>& blocks) {
  if (InB()) {
    ToA();
    return true;
  }
  return ToB(blocks);
}

}  // namespace patchora
