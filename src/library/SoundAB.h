#pragma once
// A/B: the instrument switched between the edited sound (A, what the image holds) and the
// stored sound it came from (B: the bytes last received, loaded or read for the edit buffer).
// B is only heard: the image, the undo history and the views keep the edit, so going back to A
// restores it exactly. Any change of the blocks while B sounds returns to A first.
#include <functional>
#include <vector>

#include "core/ByteString.h"
#include "core/SysexAddress.h"
#include "model/EditModel.h"

namespace patchora {

// The stored state of each edit-buffer block: taken from the image when it is made, and again
// whenever a block is stored from outside (received, loaded from a file or a library).
class SoundReference {
 public:
  explicit SoundReference(EditModel& model);
  // The stored bytes of the block; null when none are known.
  const ByteString* Of(const BlockRef& block) const;
  // A chosen stored state (a user or preset location) in place of the last received one.
  void Set(const BlockRef& block, ByteString bytes);

 private:
  struct Entry {
    BlockRef block;
    ByteString bytes;
  };
  EditModel& m_model;
  std::vector<Entry> m_entries;
  Subscription m_watch;
};

class SoundAB {
 public:
  SoundAB(EditModel& model, const SoundReference& reference);
  SoundAB(const SoundAB&) = delete;
  SoundAB& operator=(const SoundAB&) = delete;

  bool InB() const { return !m_blocks.empty(); }
  // Sends the stored sound of `blocks` where it differs from the image. False (and still A)
  // when no block has a stored state that differs, or one was refused.
  bool ToB(const std::vector<BlockRef>& blocks);
  // Sends the image's values where B differed; nothing when A sounds already.
  void ToA();
  // A when B sounds, B otherwise.
  bool Toggle(const std::vector<BlockRef>& blocks);
  // Told whenever the sound heard changes between A and B.
  void OnSwitch(std::function<void(bool inB)> call) { m_onSwitch = std::move(call); }

 private:
  struct Heard {
    BlockRef block;
    ByteString bytes;  // what the instrument holds while B sounds
  };
  EditModel& m_model;
  const SoundReference& m_reference;
  std::vector<Heard> m_blocks;
  std::function<void(bool)> m_onSwitch;
  Subscription m_watch;
};

}  // namespace patchora
