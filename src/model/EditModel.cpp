/*
 * Holds every change to the Instrument image: bytes are stored, sent to the instrument when the
 * user made them, recorded in an undo history and announced to observers as a Change. User edits
 * funnel into Commit, which checks a patched copy, stores it, sends one message per patch and
 * records undo patches; outside data goes through StoreBlock and StoreBytes, which send nothing
 * and either join an open load step or drop the history over the bytes. BeginStep/EndStep and
 * BeginLoad/EndLoad nest by depth counters; every record made while a step is open joins the one
 * named at the outermost begin. Undo and Redo replay and send a step's patches, ordered by
 * SendRank.
 */
#include "model/EditModel.h"

#include <algorithm>
#include <atomic>

#include "core/Names.h"
#include "core/Send.h"
#include "core/SysexCodec.h"
#include "params/ParameterMap.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {

// Returned by Block for a block the image has no storage for, so the reference stays valid.
const ByteString kNoBlock;

// Each model gets a distinct serial from a counter shared by the whole process, starting at 1.
std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// The lead offset of the first Name parameter; a kind without one gives the block size, which
// SetName takes as "no name field".
std::size_t NameOffsetOf(MapKind kind) {
  for (const auto& param : ParameterMapOf(kind))
    if (param.rule == TextRule::Name) return param.lead;
  return MapBlockSize(kind);
}

// The blocks of the edit buffer, the instrument's temporary area a user load replaces.
bool IsEditBufferBlock(const BlockRef& block) {
  switch (block.kind) {
    case BlockKind::PerformanceCommon:
    case BlockKind::Part:
    case BlockKind::PartTone:
    case BlockKind::TempDrumBlock: return true;
    default: return false;
  }
}

// The held bytes at `where`, as many as `count`; empty when the block does not hold them.
ByteString HeldBytes(const Instrument& inst, const BlockLocation& where, std::size_t count) {
  const ByteString* data = BlockData(inst, where.block);
  // A block held only in part gives empty bytes, whose size then differs from the new data, so
  // callers record no undo for it.
  if (data == nullptr || data->size() != BlockSize(where.block) || where.offset + count > data->size()) return {};
  const auto begin = data->begin() + static_cast<std::ptrdiff_t>(where.offset);
  return ByteString(begin, begin + static_cast<std::ptrdiff_t>(count));
}

// When an undo or redo sends an entry among the others of its step (see ReplaySide).
int SendRank(const UndoEntry& entry) {
  // Rank 0 for entries with no whole-block patch (e.g. reference bytes), 1 for whole blocks such
  // as parts, 2 for whole part tones and temporary kit blocks.
  const bool whole = std::any_of(entry.patches.begin(), entry.patches.end(),
                                 [&](const UndoPatch& p) { return p.after.size() == BlockSize(entry.block); });
  if (!whole) return 0;
  return entry.block.kind == BlockKind::PartTone || entry.block.kind == BlockKind::TempDrumBlock ? 2 : 1;
}

}  // namespace

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    // The target's own subscription ends before it takes over the other's.
    Cancel();
    m_cancel = std::move(other.m_cancel);
    other.m_cancel = nullptr;
  }
  return *this;
}

void Subscription::Cancel() {
  if (m_cancel) m_cancel();
  m_cancel = nullptr;
}

EditModel::EditModel(Instrument& inst, MessageOutput& out)
    : m_inst(inst), m_out(out), m_serial(NextSerial()), m_observers(std::make_shared<ObserverList>()) {}

EditModel::~EditModel() = default;

// ---- reading

std::optional<int> EditModel::Value(const ParamRef& ref) const {
  const ByteString* data = BlockData(m_inst, ref.block);
  if (data == nullptr || !IsValidBlock(ref.block)) return std::nullopt;
  return StoredValue(MapKindOf(ref.block), *data, ref.offset);
}

std::string EditModel::Text(const ParamRef& ref) const {
  const ByteString* data = BlockData(m_inst, ref.block);
  // Unlike Value, Text needs the whole block and gives empty text otherwise.
  if (data == nullptr || !IsValidBlock(ref.block) || data->size() != BlockSize(ref.block)) return {};
  return ShownText(MapKindOf(ref.block), *data, ref.offset, &m_inst);
}

const ByteString& EditModel::Block(const BlockRef& block) const {
  const ByteString* data = BlockData(m_inst, block);
  return data != nullptr ? *data : kNoBlock;
}

// ---- user edits

bool EditModel::Set(const ParamRef& ref, int value, Origin origin) { return SetValue(ref, value, origin, false); }

bool EditModel::SetAlways(const ParamRef& ref, int value, Origin origin) { return SetValue(ref, value, origin, true); }

bool EditModel::SetValue(const ParamRef& ref, int value, Origin origin, bool always) {
  const ByteString* data = BlockData(m_inst, ref.block);
  if (data == nullptr || !IsValidBlock(ref.block) || data->size() != BlockSize(ref.block) ||
      ref.offset >= data->size())
    return false;
  const ParameterSpec& param = ParameterMapOf(MapKindOf(ref.block))[ref.offset];
  if (IsTwoByte(param)) {
    const auto bytes = TwoByteBytes(param, value);
    if (!bytes) return false;
    // A two-byte value goes out as one patch at its lead offset; TwoByteBytes gives nothing for a
    // value it cannot encode.
    return Commit(ref.block, {{param.lead, *bytes}}, origin, StepName(ref.block, param.lead), true, always);
  }
  if (value < 0 || value > kMaxDataByte) return false;
  return SetByte(ref, static_cast<std::uint8_t>(value), origin, always);
}

bool EditModel::SetByte(const ParamRef& ref, std::uint8_t value, Origin origin, bool always) {
  const ByteString* data = BlockData(m_inst, ref.block);
  if (data == nullptr || !IsValidBlock(ref.block) || data->size() != BlockSize(ref.block) ||
      ref.offset >= data->size())
    return false;
  const ParameterSpec& param = ParameterMapOf(MapKindOf(ref.block))[ref.offset];
  if (!IsTwoByte(param))
    return Commit(ref.block, {{ref.offset, {value}}}, origin, StepName(ref.block, ref.offset), true, always);
  // A byte of a two-byte value goes out together with its partner as one message at the first
  // byte's address, so the instrument never holds one new and one stale half of the value.
  ByteString pair{(*data)[param.lead], (*data)[param.lead + 1u]};
  // For an edit of the second byte, ref.offset - param.lead is 1, so only that half of the stored
  // pair is replaced.
  pair[ref.offset - param.lead] = value;
  return Commit(ref.block, {{param.lead, pair}}, origin, StepName(ref.block, param.lead), true, always);
}

bool EditModel::SetName(const BlockRef& block, std::string_view text, Origin origin) {
  if (!IsValidBlock(block)) return false;
  const MapKind kind = MapKindOf(block);
  const std::size_t nameOffset = NameOffsetOf(kind);
  if (nameOffset >= MapBlockSize(kind)) return false;
  // One patch per character, so Commit sends one message per character and records them as one
  // "Rename" step.
  const std::string name = CleanName(text, kNameLength);
  std::vector<BytePatch> patches;
  for (std::size_t i = 0; i < name.size(); ++i)
    patches.push_back({nameOffset + i, {static_cast<std::uint8_t>(name[i])}});
  return Commit(block, patches, origin, "Rename");
}

bool EditModel::Apply(const BlockRef& block, const std::vector<BytePatch>& patches, Origin origin,
                      std::string_view what) {
  return Commit(block, patches, origin, std::string(what));
}

bool EditModel::ApplyWithoutUndo(const BlockRef& block, const std::vector<BytePatch>& patches, Origin origin) {
  // Always sent, even unchanged; not recorded, so history over these bytes is dropped instead.
  return Commit(block, patches, origin, {}, false, true);
}

bool EditModel::ApplyChoice(const BlockRef& block, const std::vector<BytePatch>& patches, Origin origin,
                            std::string_view what) {
  // Always sent, even unchanged; recorded, but Commit skips patches whose bytes did not change.
  return Commit(block, patches, origin, std::string(what), true, true);
}

bool EditModel::ReplaceBlock(const BlockRef& block, const ByteString& data, Origin origin, std::string_view what) {
  ByteString* stored = BlockData(m_inst, block);
  if (stored == nullptr || !IsValidBlock(block) || data.size() != BlockSize(block)) return false;
  if (std::any_of(data.begin(), data.end(), [](std::uint8_t b) { return b > kMaxDataByte; })) return false;
  // A whole block is always sent, even when the image already holds it: the user asked for it.
  // A block that was never held has nothing to go back to: its paste cannot be undone.
  const bool undoable = stored->size() == data.size();
  const ByteString before = undoable ? *stored : ByteString{};
  if (!patchora::StoreBlock(m_inst, block, data)) return false;
  SendSysex(m_out, BuildDt1(m_inst.DeviceId, AddressOf(block), data));
  if (undoable) {
    // Inside an open step the block joins it under the step's name; otherwise it is its own step,
    // closed at once.
    const bool join = m_stepDepth > 0;
    m_history.Record(join ? m_stepName : std::string(what), block, UndoPatch{0, before, data}, true);
    if (!join) m_history.CloseStep();
  }
  Notify(Change{Change::Kind::Bytes, block, 0, data.size(), {}, 0, origin, ChangeSource::Edit});
  return true;
}

bool EditModel::SetWithFollowers(const ParamRef& lead, const ByteString& bytes, Origin origin, std::string_view what) {
  // The whole patch is stored and recorded, but only its first byte is sent; unchanged bytes send
  // nothing.
  return Commit(lead.block, {{lead.offset, bytes}}, origin, std::string(what), true, false, true);
}

bool EditModel::WriteUnsent(const std::vector<BlockWrite>& writes, Origin origin, std::string_view what) {
  // Every write is checked before any is stored, so a bad one leaves the image as it was.
  for (const BlockWrite& w : writes) {
    if (BlockData(m_inst, w.block) == nullptr || !IsValidBlock(w.block) || w.data.size() != BlockSize(w.block)) return false;
    if (std::any_of(w.data.begin(), w.data.end(), [](std::uint8_t b) { return b > kMaxDataByte; })) return false;
  }
  const bool join = m_stepDepth > 0;
  const std::string name = join ? m_stepName : std::string(what);
  for (const BlockWrite& w : writes) {
    const ByteString before = HeldBytes(m_inst, BlockLocation{w.block, 0}, w.data.size());
    if (!patchora::StoreBlock(m_inst, w.block, w.data)) return false;
    // Only blocks held whole before and actually changed are recorded; nothing is sent, and
    // observers hear of it as Outside after the step is closed.
    if (before.size() == w.data.size() && before != w.data) m_history.Record(name, w.block, UndoPatch{0, before, w.data}, true);
  }
  if (!join) m_history.CloseStep();
  for (const BlockWrite& w : writes)
    Notify(Change{Change::Kind::Bytes, w.block, 0, w.data.size(), {}, 0, origin, ChangeSource::Outside});
  return true;
}

bool EditModel::FillBlock(const BlockRef& block, const ByteString& data, Origin origin, std::string_view what) {
  const ByteString* held = BlockData(m_inst, block);
  // Refuses a block already held whole: it only fills one that is not.
  if (held == nullptr || held->size() == BlockSize(block)) return false;
  return WriteUnsent({{block, data}}, origin, what);
}

bool EditModel::Commit(const BlockRef& block, const std::vector<BytePatch>& patches, Origin origin,
                       const std::string& what, bool record, bool always, bool leadOnly) {
  ByteString* data = BlockData(m_inst, block);
  // Needs a whole block and at least one patch.
  if (data == nullptr || !IsValidBlock(block) || data->size() != BlockSize(block) || patches.empty()) return false;
  ByteString candidate = *data;
  // The notice spans every patch: patches of 2 bytes at 3 and 1 byte at 10 give first 3, last 11,
  // count 8.
  std::size_t first = candidate.size(), last = 0;
  for (const BytePatch& p : patches) {
    if (p.bytes.empty() || p.offset + p.bytes.size() > candidate.size()) return false;
    std::copy(p.bytes.begin(), p.bytes.end(), candidate.begin() + static_cast<std::ptrdiff_t>(p.offset));
    first = std::min(first, p.offset);
    last = std::max(last, p.offset + p.bytes.size());
  }
  const MapKind kind = MapKindOf(block);
  // Each written byte is checked against the copy with all patches applied, before the image is
  // touched.
  for (const BytePatch& p : patches)
    for (std::size_t i = 0; i < p.bytes.size(); ++i)
      if (!IsValidParameter(kind, candidate, p.offset + i)) return false;
  // An unchanged image with `always` false returns true without storing, sending, recording or
  // notifying.
  if (candidate == *data && !always) return true;  // nothing changes: nothing is sent

  // Before bytes come from the image, which is still unchanged here.
  std::vector<UndoPatch> undo;
  for (const BytePatch& p : patches) {
    const auto begin = data->begin() + static_cast<std::ptrdiff_t>(p.offset);
    undo.push_back(UndoPatch{p.offset, ByteString(begin, begin + static_cast<std::ptrdiff_t>(p.bytes.size())), p.bytes});
  }
  if (!patchora::StoreBlock(m_inst, block, candidate)) return false;
  for (const BytePatch& p : patches)
    SendParameter(m_out, m_inst.DeviceId, AddressOf(block, static_cast<std::uint8_t>(p.offset)),
                  leadOnly ? ByteString(p.bytes.begin(), p.bytes.begin() + 1) : p.bytes);
  if (record) {
    const bool join = m_stepDepth > 0;
    const std::string& name = join ? m_stepName : what;
    // A choice sent again unchanged (a row clicked twice) has nothing to undo.
    for (UndoPatch& u : undo)
      if (!always || u.before != u.after) m_history.Record(name, block, std::move(u), true);
    if (!join) m_history.CloseStep();
  } else {
    // An unrecorded write drops history over its bytes, so no earlier step puts old bytes back
    // over it.
    for (const UndoPatch& u : undo) m_history.DropBytes(block, u.offset, u.after.size());
  }
  Notify(Change{Change::Kind::Bytes, block, first, last - first, {}, 0, origin, ChangeSource::Edit});
  return true;
}

// Sends checked patches without storing, recording or notifying: the image keeps its bytes.
bool EditModel::Audition(const BlockRef& block, const std::vector<BytePatch>& patches) {
  const ByteString* data = BlockData(m_inst, block);
  if (data == nullptr || !IsValidBlock(block) || data->size() != BlockSize(block)) return false;
  ByteString candidate = *data;
  for (const BytePatch& p : patches) {
    if (p.bytes.empty() || p.offset + p.bytes.size() > candidate.size()) return false;
    std::copy(p.bytes.begin(), p.bytes.end(), candidate.begin() + static_cast<std::ptrdiff_t>(p.offset));
  }
  const MapKind kind = MapKindOf(block);
  for (const BytePatch& p : patches)
    for (std::size_t i = 0; i < p.bytes.size(); ++i)
      if (!IsValidParameter(kind, candidate, p.offset + i)) return false;
  for (const BytePatch& p : patches)
    SendParameter(m_out, m_inst.DeviceId, AddressOf(block, static_cast<std::uint8_t>(p.offset)), p.bytes);
  return true;
}

// ---- from outside

bool EditModel::SendUniversal(const ByteString& message) {
  // Only framed universal messages whose inner bytes all fit in a data byte are sent.
  if (message.size() < 3 || message.front() != kSysexStart || message.back() != kSysexEnd) return false;
  if (message[1] != kUniversalNonRealTime && message[1] != kUniversalRealTime) return false;
  for (std::size_t i = 1; i + 1 < message.size(); ++i)
    if (message[i] > kMaxDataByte) return false;
  return SendSysex(m_out, message);
}

bool EditModel::StoreBlock(const BlockRef& block, const ByteString& data, Origin origin) {
  const ByteString before = HeldBytes(m_inst, BlockLocation{block, 0}, data.size());
  if (!patchora::StoreBlock(m_inst, block, data)) return false;
  // Inside a load on an edit-buffer block the bytes join the step; otherwise changed bytes drop
  // the history over them. Nothing is sent.
  if (!RecordLoaded(BlockLocation{block, 0}, before, data) && before != data) m_history.DropBytes(block, 0, data.size());
  Notify(Change{Change::Kind::Bytes, block, 0, data.size(), {}, 0, origin, ChangeSource::Outside});
  return true;
}

bool EditModel::StoreBytes(const BlockLocation& where, const ByteString& bytes, Origin origin) {
  const ByteString before = HeldBytes(m_inst, where, bytes.size());
  if (!patchora::StoreBytes(m_inst, where, bytes)) return false;
  if (!RecordLoaded(where, before, bytes) && before != bytes) m_history.DropBytes(where.block, where.offset, bytes.size());
  Notify(Change{Change::Kind::Bytes, where.block, where.offset, bytes.size(), {}, 0, origin, ChangeSource::Outside});
  return true;
}

bool EditModel::RecordLoaded(const BlockLocation& where, const ByteString& before, const ByteString& after) {
  // True means the bytes were handled, recorded or unchanged, so callers drop no history. Needs
  // before bytes of the new size, i.e. a block held whole.
  if (m_loadDepth == 0 || !IsEditBufferBlock(where.block) || before.size() != after.size()) return false;
  // Bytes a load leaves as they were need no undo, but drop nothing either.
  if (before != after) m_history.Record(m_stepName, where.block, UndoPatch{where.offset, before, after}, true);
  return true;
}

void EditModel::Touch(const BlockRef& block, Origin origin) {
  const ByteString* data = BlockData(m_inst, block);
  if (data == nullptr) return;
  // Bytes changed behind the model's back: all history over the block is dropped and observers are
  // told the whole block changed.
  m_history.DropBytes(block, 0, BlockSize(block));
  Notify(Change{Change::Kind::Bytes, block, 0, BlockSize(block), {}, 0, origin, ChangeSource::Outside});
}

bool EditModel::EnsureBlock(const BlockRef& block, Origin origin) {
  const ByteString* data = BlockData(m_inst, block);
  if (data == nullptr || !IsValidBlock(block)) return false;
  ByteString whole = *data;
  // The block is completed by patchora::EnsureBlock and stored as outside data, nothing sent.
  if (!patchora::EnsureBlock(MapKindOf(block), whole)) return false;
  return StoreBlock(block, whole, origin);
}

void EditModel::NameEmptyUserPerformances(Origin origin) {
  auto& user = m_inst.PerformanceBanks[0];
  const auto& preset = m_inst.PerformanceBanks[1];
  for (int i = 0; i < kBankSize; ++i) {
    PerformanceRecord& record = user[static_cast<std::size_t>(i)];
    const std::string& name = preset[static_cast<std::size_t>(i)].Name;
    // A user record with a whole common, or already named like the preset at its row, is left
    // alone; otherwise only its name changes, no bytes.
    if (record.Common.size() == BlockSize({BlockKind::UserPerformanceCommon, i, 0}) || record.Name == name) continue;
    record.Name = name;
    Notify(Change{Change::Kind::Bytes, BlockRef{BlockKind::UserPerformanceCommon, i, 0}, 0, kNameLength, {}, 0, origin,
                  ChangeSource::Outside});
  }
}

// ---- user loads

void EditModel::BeginLoad(std::string_view what) {
  ++m_loadDepth;
  BeginStep(what);
}

void EditModel::EndLoad() {
  // An EndLoad without a BeginLoad does nothing.
  if (m_loadDepth == 0) return;
  --m_loadDepth;
  EndStep();
}

bool EditModel::LoadBlock(const BlockRef& block, const ByteString& data, Origin origin, std::string_view what) {
  const LoadStep step(*this, what);
  return StoreBlock(block, data, origin);
}

bool EditModel::LoadBytes(const BlockLocation& where, const ByteString& bytes, Origin origin, std::string_view what) {
  const LoadStep step(*this, what);
  return StoreBytes(where, bytes, origin);
}

// ---- selections

void EditModel::Select(Selection which, int value, Origin origin) {
  // Stored without a range check; EditorMode lives in the model, the rest in the instrument's
  // selections.
  Selections& s = m_inst.Current;
  switch (which) {
    case Selection::CurrentPart: s.CurrentPart = value; break;
    case Selection::CurrentDrumKit: s.CurrentDrumKit = value; break;
    case Selection::CurrentDrumBlock: s.CurrentDrumBlock = value; break;
    case Selection::CurrentPerformanceBank: s.CurrentPerformanceBank = value; break;
    case Selection::CurrentPerformanceNumber: s.CurrentPerformanceNumber = value; break;
    case Selection::CurrentToneBank: s.CurrentToneBank = value; break;
    case Selection::CurrentToneNumber: s.CurrentToneNumber = value; break;
    case Selection::EditorMode: m_editorMode = value; break;
  }
  Change change;
  change.kind = Change::Kind::Selection;
  change.selection = which;
  change.value = value;
  change.origin = origin;
  change.source = ChangeSource::Outside;
  Notify(change);
}

int EditModel::Selected(Selection which) const {
  const Selections& s = m_inst.Current;
  switch (which) {
    case Selection::CurrentPart: return s.CurrentPart;
    case Selection::CurrentDrumKit: return s.CurrentDrumKit;
    case Selection::CurrentDrumBlock: return s.CurrentDrumBlock;
    case Selection::CurrentPerformanceBank: return s.CurrentPerformanceBank;
    case Selection::CurrentPerformanceNumber: return s.CurrentPerformanceNumber;
    case Selection::CurrentToneBank: return s.CurrentToneBank;
    case Selection::CurrentToneNumber: return s.CurrentToneNumber;
    case Selection::EditorMode: return m_editorMode;
  }
  return 0;
}

// ---- undo

void EditModel::BeginStep(std::string_view what) {
  // Only the outermost begin names the step and closes the one before; inner names are ignored.
  if (m_stepDepth++ == 0) {
    m_stepName = std::string(what);
    m_history.CloseStep();
  }
}

void EditModel::EndStep() {
  if (m_stepDepth == 0) return;
  if (--m_stepDepth == 0) m_history.CloseStep();
}

std::string EditModel::Undo() {
  // Empty text when there is nothing to undo; otherwise the step's name.
  if (!m_history.CanUndo()) return {};
  const UndoStep step = m_history.TakeUndo();
  ReplaySide(step, true);
  return step.what;
}

std::string EditModel::Redo() {
  if (!m_history.CanRedo()) return {};
  const UndoStep step = m_history.TakeRedo();
  ReplaySide(step, false);
  return step.what;
}

void EditModel::ReplaySide(const UndoStep& step, bool undo) {
  const auto replayEntry = [&](const UndoEntry& entry) {
    ByteString* data = BlockData(m_inst, entry.block);
    // Entries on blocks no longer held whole are skipped.
    if (data == nullptr || data->size() != BlockSize(entry.block)) return;
    std::size_t first = data->size(), last = 0;
    const auto replayPatch = [&](const UndoPatch& p) {
      const ByteString& bytes = undo ? p.before : p.after;
      if (!patchora::StoreBytes(m_inst, BlockLocation{entry.block, p.offset}, bytes)) return;
      // A patch as large as the block goes out as one DT1 for the whole block; others as parameter
      // messages at their offset.
      if (bytes.size() == data->size())
        SendSysex(m_out, BuildDt1(m_inst.DeviceId, AddressOf(entry.block), bytes));
      else
        SendParameter(m_out, m_inst.DeviceId, AddressOf(entry.block, static_cast<std::uint8_t>(p.offset)), bytes);
      first = std::min(first, p.offset);
      last = std::max(last, p.offset + bytes.size());
    };
    // Undo applies patches in reverse so overlapping ones end with the oldest bytes.
    if (undo)
      std::for_each(entry.patches.rbegin(), entry.patches.rend(), replayPatch);
    else
      std::for_each(entry.patches.begin(), entry.patches.end(), replayPatch);
    if (last > first)
      Notify(Change{Change::Kind::Bytes, entry.block, first, last - first, {}, 0, nullptr,
                    undo ? ChangeSource::Undo : ChangeSource::Redo});
  };
  std::vector<const UndoEntry*> order;
  for (const UndoEntry& entry : step.entries) order.push_back(&entry);
  if (undo) std::reverse(order.begin(), order.end());
  // A part's tone or kit reference makes the instrument load the part's tone or the kit by
  // itself: references go out first, whole parts next, whole part tones and kit blocks last,
  // so the instrument ends with the blocks the image holds.
  std::stable_sort(order.begin(), order.end(),
                   [](const UndoEntry* a, const UndoEntry* b) { return SendRank(*a) < SendRank(*b); });
  for (const UndoEntry* entry : order) replayEntry(*entry);
}

// ---- observing

Subscription EditModel::Observe(std::function<void(const Change&)> observer) {
  const int id = m_nextObserver++;
  ObserverList& list = *m_observers;
  (list.telling > 0 ? list.added : list.live).push_back(Observer{id, std::move(observer)});
  // Weak, so cancelling after the model is gone does nothing.
  std::weak_ptr<ObserverList> held = m_observers;
  return Subscription([held, id] {
    const auto list = held.lock();
    if (!list) return;
    const auto same = [id](const Observer& o) { return o.id == id; };
    if (list->telling == 0) {
      std::erase_if(list->live, same);
      return;
    }
    // The observer may be the one being told: its call stays in place until the notice ends.
    for (std::vector<Observer>* observers : {&list->live, &list->added})
      if (const auto it = std::find_if(observers->begin(), observers->end(), same); it != observers->end()) {
        // Marked with id 0 rather than erased, since Notify walks the vectors by index.
        it->id = 0;
        list->ended = true;
      }
  });
}

void EditModel::Notify(const Change& change) {
  const std::shared_ptr<ObserverList> list = m_observers;
  // Observers that begin while this notice is told do not hear it; those that end before
  // their turn do not either.
  const std::size_t live = list->live.size();
  const std::size_t added = list->added.size();
  ++list->telling;
  for (std::size_t i = 0; i < live; ++i)
    if (list->live[i].id != 0) list->live[i].call(change);
  // Observers that began while an outer notice was told hear this inner one too.
  for (std::size_t i = 0; i < added; ++i) {
    if (list->added[i].id == 0) continue;
    // Copied because an observer subscribing now may reallocate `added`.
    const auto call = list->added[i].call;  // the list may grow while it runs
    call(change);
  }
  // A nested notice returns here; only the outermost removes ended observers and moves waiting
  // ones into `live`.
  if (--list->telling > 0) return;
  const auto ended = [](const Observer& o) { return o.id == 0; };
  if (list->ended) {
    std::erase_if(list->live, ended);
    std::erase_if(list->added, ended);
  }
  list->ended = false;
  for (Observer& o : list->added) list->live.push_back(std::move(o));
  list->added.clear();
}

std::string EditModel::StepName(const BlockRef& block, std::size_t offset) const {
  if (!IsValidBlock(block)) return {};
  // The parameter's label names the undo step.
  return ParameterLabel(MapKindOf(block), offset);
}

}  // namespace patchora
