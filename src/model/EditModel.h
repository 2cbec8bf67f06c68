#pragma once
// The editing model: the one way the instrument image changes while the program runs.
// A user edit is validated through the parameter maps, stored, sent to the instrument as one
// message per value (a name as twelve, a two-byte value as one) and kept as an undo step; a
// block from the instrument, a file or a library is stored without sending and drops the undo
// steps that wrote it; a user action that puts data into the edit buffer (a grid choice, a file
// or a library entry loaded) keeps the blocks it replaced as one undo step; a selection is
// stored. Every change is told to the observers with the bytes it wrote and who made it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "core/Instrument.h"
#include "core/MessageOutput.h"
#include "model/Change.h"
#include "model/UndoHistory.h"

namespace patchora {

// One parameter of one block.
struct ParamRef {
  BlockRef block;
  std::size_t offset = 0;
  friend bool operator==(const ParamRef&, const ParamRef&) = default;
};

// Bytes written at an offset and sent as one message.
struct BytePatch {
  std::size_t offset = 0;
  ByteString bytes;
};

// A whole block to write.
struct BlockWrite {
  BlockRef block;
  ByteString data;
};

// Ends an observation when it goes.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : m_cancel(std::move(other.m_cancel)) { other.m_cancel = nullptr; }
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Cancel(); }
  void Cancel();

 private:
  std::function<void()> m_cancel;
};

class EditModel {
 public:
  EditModel(Instrument& inst, MessageOutput& out);
  EditModel(const EditModel&) = delete;
  EditModel& operator=(const EditModel&) = delete;
  ~EditModel();

  const Instrument& instrument() const { return m_inst; }
  // A number no other model of this run has had: views keep state of their own for each
  // model under it (an address may come back for a later model).
  std::uint64_t serial() const { return m_serial; }
  // The image itself, for the trusted bulk paths the composition root wires up (the receiver,
  // the bank files read at start-up, the preset kits built in place) and for test fixtures.
  // Writing through it bypasses the observers and the undo history: a bulk path tells the
  // observers with Touch; everything else writes through the functions below. Windows and
  // the application frame read the image as `const Instrument&` and never call this.
  Instrument& image() { return m_inst; }
  MessageOutput& output() { return m_out; }

  // ---- reading
  // The stored value of the parameter (tempo 20-250 and fine tune -100..100 as one value);
  // empty when the block is not whole.
  std::optional<int> Value(const ParamRef& ref) const;
  // The text a view shows for it, names of tones, performances and kits resolved.
  std::string Text(const ParamRef& ref) const;
  // The whole block (empty when not held).
  const ByteString& Block(const BlockRef& block) const;

  // ---- user edits: validated, stored, sent, kept for undo
  // Sets the parameter that owns `ref.offset` to `value`: the stored byte, or the tempo
  // (20-250) or fine tune (-100..100) for the two-byte parameters, which go out as one
  // message with both bytes. Refused (false, nothing stored or sent) when the block is not
  // whole or the value is not valid for the parameter. Setting the stored value again is
  // accepted and sends nothing.
  bool Set(const ParamRef& ref, int value, Origin origin);
  // As Set, but the message goes out also when the image holds the value already: every move
  // of the pop-up slider, a choice menu's entry chosen again. An unchanged value is no undo step.
  bool SetAlways(const ParamRef& ref, int value, Origin origin);
  // Writes one stored byte; a byte of a two-byte value goes out with its partner.
  bool SetByte(const ParamRef& ref, std::uint8_t value, Origin origin, bool always = false);
  // The 12-character name field of the block: cleaned to printable characters, padded, sent
  // as twelve one-byte messages in character order.
  bool SetName(const BlockRef& block, std::string_view text, Origin origin);
  // Several messages' worth of bytes in one block, validated together, sent in order, one step.
  bool Apply(const BlockRef& block, const std::vector<BytePatch>& patches, Origin origin, std::string_view what);
  // The same for a choice that is not an edit of the sound (a performance, tone or kit chosen
  // from a grid): stored and sent even when the image holds them already (the instrument may
  // not), but no undo step; earlier steps on these bytes are dropped.
  bool ApplyWithoutUndo(const BlockRef& block, const std::vector<BytePatch>& patches, Origin origin);
  // A choice told to the instrument (the current performance, the tone or drum kit a part
  // plays): stored and sent even when the image holds it already (the instrument may not),
  // and kept as an undo step (or as part of the open one).
  bool ApplyChoice(const BlockRef& block, const std::vector<BytePatch>& patches, Origin origin, std::string_view what);
  // A whole block (a paste, a reset, a library entry sent to the edit buffer): stored and sent
  // as one message. Refused when its length is not the block's or a byte is above 7Fh.
  bool ReplaceBlock(const BlockRef& block, const ByteString& data, Origin origin, std::string_view what);
  // A value whose change makes the instrument set the bytes after it by itself (an MFX type
  // and the start values of its parameters): `bytes` are validated and stored from `lead`
  // on, but only the first of them goes out; an undo or redo sends them all as one message,
  // so the instrument ends up with the bytes the image holds.
  bool SetWithFollowers(const ParamRef& lead, const ByteString& bytes, Origin origin, std::string_view what);
  // Whole blocks the user writes into the instrument's memory whose messages the caller sends
  // itself, paced as the instrument writes its memory (a user location written from the edit
  // buffer), or not at all (records pasted into a user bank): stored and kept as one undo
  // step named `what` (or as part of the open one), nothing sent here. The observers are
  // told each block as set from outside, since no message went with it. Its undo and redo
  // send the blocks they put back. Refused (false, nothing stored) when a block is outside
  // the map, a length is not the block's or a byte is above 7Fh. A block that was not whole
  // before has nothing to go back to: it stays as written.
  bool WriteUnsent(const std::vector<BlockWrite>& writes, Origin origin, std::string_view what);
  // A block the image does not hold whole (never received) that a user edit is about to write
  // into becomes `data` (its initial record holding what the window shows): stored, nothing
  // sent, told to the observers as set from outside. It joins the open step or makes one
  // named `what`; with nothing before it to go back to, an undo leaves it as filled. Refused
  // (false, nothing stored) when the block is whole already (a whole block changes only
  // through the edits above), is outside the map, or the length or a byte above 7Fh does not
  // fit.
  bool FillBlock(const BlockRef& block, const ByteString& data, Origin origin, std::string_view what);

  // ---- messages that write no image byte
  // A universal SysEx message (F0 7E or F0 7F ... F7: the General MIDI modes, master volume)
  // sent as it is; refused (false, nothing sent) for any other message.
  bool SendUniversal(const ByteString& message);

  // ---- heard, not stored: another state of a block played on the instrument (A/B)
  // Sends the patches as parameter messages, in order, without storing them: the image keeps
  // what it holds, nothing is undone and no observer is told. Sending the image's own bytes
  // for the same offsets puts the instrument back. Refused (false, nothing sent) when the
  // block is not whole or a patched byte would not be valid.
  bool Audition(const BlockRef& block, const std::vector<BytePatch>& patches);

  // ---- from outside: stored, not sent, no undo; drops the undo steps that wrote these bytes
  // (bytes the image holds already drop nothing: an undo overwrites nothing new). Inside a
  // user load (below) bytes of the edit buffer are kept for undo instead.
  bool StoreBlock(const BlockRef& block, const ByteString& data, Origin origin);
  bool StoreBytes(const BlockLocation& where, const ByteString& bytes, Origin origin);
  // Tells the observers that a block changed that was written by a trusted bulk path (start-up
  // fill, a preset kit built in place): no undo step, nothing sent.
  void Touch(const BlockRef& block, Origin origin);
  // An empty or short block becomes its initial record from the parameter map, stored as a
  // block from outside (nothing sent), so that views and commands always have a whole block
  // to show and to write into. True when it was filled; false when it was whole already or
  // is outside the map.
  bool EnsureBlock(const BlockRef& block, Origin origin);
  // The user performances that hold no common take the names of the preset performances of
  // the same number (a grid shows such a record by its name alone); records with a common keep
  // the name it holds. Nothing is sent and nothing is undone; each renamed record is told as
  // a change of its common from outside.
  void NameEmptyUserPerformances(Origin origin);

  // ---- user loads: a grid choice, a file or a library entry put into the edit buffer
  // Between BeginLoad and EndLoad (nesting is counted) everything written is one undo step
  // named `what`: the edit buffer's blocks and bytes (performance common, parts, part tones,
  // temporary drum kits) given through StoreBlock or StoreBytes - by the receiver from a file,
  // or a grid's record that the instrument loads itself when told the choice - are stored
  // unsent as before, but kept with the bytes they replaced instead of dropping the steps;
  // edits and choices made meanwhile join the step. Its undo puts the old bytes back and
  // sends them, its redo sends the new ones, so the instrument and the image agree again. A
  // block that was not whole before has nothing to go back to and stays as loaded.
  void BeginLoad(std::string_view what);
  void EndLoad();
  // A block or bytes of the edit buffer that the instrument takes by itself (a grid's record
  // it loads when told the choice, a part's reference it sets, a buffer library entry it was
  // sent): stored unsent as part of the user load named `what` (opened here when none is
  // open), so that its undo puts the old bytes back and sends them. Outside the edit buffer
  // it is stored as from outside. False when the block or the length does not fit.
  bool LoadBlock(const BlockRef& block, const ByteString& data, Origin origin, std::string_view what);
  bool LoadBytes(const BlockLocation& where, const ByteString& bytes, Origin origin, std::string_view what);

  // ---- selections
  void Select(Selection which, int value, Origin origin);
  int Selected(Selection which) const;

  // ---- undo: a drag, a rename, a paste or a reset is one step
  // Edits between BeginStep and EndStep form one step named `what` (nesting is counted).
  void BeginStep(std::string_view what);
  void EndStep();
  bool CanUndo() const { return m_history.CanUndo(); }
  bool CanRedo() const { return m_history.CanRedo(); }
  const std::string& UndoText() const { return m_history.UndoText(); }
  const std::string& RedoText() const { return m_history.RedoText(); }
  std::size_t UndoCount() const { return m_history.UndoCount(); }
  // The oldest steps let go because the history reached its memory limit (0 until it does).
  std::size_t UndoStepsLetGo() const { return m_history.StepsLetGo(); }
  // Puts the newest step's old bytes back into the image and sends them, message by message
  // as the edit sent them; a part's tone or kit reference goes out before whole blocks (it
  // makes the instrument load the part's tone or the kit, which the blocks then overwrite).
  // Returns what was undone (empty when nothing was).
  std::string Undo();
  std::string Redo();

  // ---- observing
  Subscription Observe(std::function<void(const Change&)> observer);

 private:
  bool SetValue(const ParamRef& ref, int value, Origin origin, bool always);
  bool Commit(const BlockRef& block, const std::vector<BytePatch>& patches, Origin origin, const std::string& what,
              bool record = true, bool always = false, bool leadOnly = false);
  void ReplaySide(const UndoStep& step, bool undo);
  // Inside a user load: keeps bytes of an edit-buffer block written from outside for undo.
  bool RecordLoaded(const BlockLocation& where, const ByteString& before, const ByteString& after);
  void Notify(const Change& change);
  std::string StepName(const BlockRef& block, std::size_t offset) const;

  Instrument& m_inst;
  MessageOutput& m_out;
  std::uint64_t m_serial;
  UndoHistory m_history;
  int m_stepDepth = 0;
  int m_loadDepth = 0;
  std::string m_stepName;
  int m_editorMode = 0;
  struct Observer {
    int id;  // 0: the observation ended while a notice was being told
    std::function<void(const Change&)> call;
  };
  // The observers in the order they began. While a notice is told the list of `live` ones
  // keeps its places (an observer may end its own observation or begin another while it is
  // told): an ending one is marked, a beginning one waits in `added`, and both are settled
  // once the outermost notice has been told. A notice costs one call per observer.
  struct ObserverList {
    std::vector<Observer> live;
    std::vector<Observer> added;
    int telling = 0;
    bool ended = false;
  };
  std::shared_ptr<ObserverList> m_observers;
  int m_nextObserver = 1;
};

// Holds a user load of `model` open while it lives (see EditModel::BeginLoad).
class LoadStep {
 public:
  LoadStep(EditModel& model, std::string_view what) : m_model(model) { m_model.BeginLoad(what); }
  ~LoadStep() { m_model.EndLoad(); }
  LoadStep(const LoadStep&) = delete;
  LoadStep& operator=(const LoadStep&) = delete;

 private:
  EditModel& m_model;
};

}  // namespace patchora
