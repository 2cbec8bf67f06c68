#include "editors/library/UserLocationWrite.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <optional>

#include "core/BlockSizes.h"
#include "core/PartReference.h"
#include "core/SysexCodec.h"
#include "params/PartMap.h"
#include "transfer/QueueSendWindow.h"

namespace patchora {

QMessageBox* ReplaceQuestionBox(const AppState& state, const std::vector<UserLocationWrite>& writes, QWidget* parent) {
  const std::string question = ReplaceQuestion(state.image(), writes);
  if (question.empty()) return nullptr;
  auto* box = new QMessageBox(QMessageBox::Question, QString::fromStdString(std::string(kWriteToUserMemory)),
                              QString::fromStdString(question), QMessageBox::NoButton, parent);
  box->setObjectName(QStringLiteral("replaceQuestion"));
  QPushButton* replace = box->addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
  box->addButton(QMessageBox::Cancel);
  box->setDefaultButton(replace);
  box->setCheckBox(new QCheckBox(QStringLiteral("Don't ask again"), box));
  return box;
}

bool ConfirmReplacing(AppState& state, const std::vector<UserLocationWrite>& writes, QWidget* parent) {
  if (!state.frame.askBeforeReplacing || !state.frame.askBeforeReplacing()) return true;
  const std::unique_ptr<QMessageBox> box(ReplaceQuestionBox(state, writes, parent));
  if (!box) return true;
  box->exec();
  if (box->buttonRole(box->clickedButton()) != QMessageBox::AcceptRole) return false;
  if (box->checkBox()->isChecked() && state.frame.setAskBeforeReplacing) state.frame.setAskBeforeReplacing(false);
  return true;
}

namespace {

// A tone part whose tone was written to user location `location` plays it from there on: its
// reference (part bytes 0-2) names the location, so every view of the part shows where its
// tone now lives. Stored with the write's undo step; the message that tells the instrument,
// sent after the location's own messages (the instrument then loads the tone just written).
std::optional<ByteString> PointPartAt(EditModel& model, int part, int location, Origin origin) {
  const BlockRef block{BlockKind::Part, part, 0};
  ByteString data = model.Block(block);
  const std::optional<PartReferenceBytes> reference = PartReferenceOfTone(0, location);
  if (data.size() != kPartSize || data[kPartTypeOffset] != kTonePartType || !reference) return std::nullopt;
  const ByteString bytes{reference->group, reference->bank, reference->number};
  if (std::equal(bytes.begin(), bytes.end(), data.begin())) return std::nullopt;
  std::copy(bytes.begin(), bytes.end(), data.begin());
  if (!model.WriteUnsent({{block, data}}, origin, kWriteToUserMemory)) return std::nullopt;
  return BuildDt1(model.instrument().DeviceId, AddressOf(block), bytes);
}

}  // namespace

bool WriteUserLocations(AppState& state, const std::vector<UserLocationWrite>& writes, SendQueue& queue, Origin origin) {
  state.model.BeginStep(kWriteToUserMemory);
  std::vector<UserLocationWritten> written = WriteUserLocations(state.model, writes, origin);
  std::vector<ByteString> references;
  for (const UserLocationWrite& w : writes) {
    const bool done = std::any_of(written.begin(), written.end(), [&](const UserLocationWritten& x) {
      return x.kind == w.kind && x.location == w.location;
    });
    if (done && w.kind == UserLocationKind::Tone)
      if (auto message = PointPartAt(state.model, w.source, w.location, origin)) references.push_back(std::move(*message));
  }
  state.model.EndStep();
  for (UserLocationWritten& location : written) {
    if (state.files.writeUserRecord) state.files.writeUserRecord(location.kind, location.location);
    for (ByteString& entry : location.messages) queue.Push(std::move(entry), location.location);
  }
  for (ByteString& message : references) queue.Push(std::move(message));
  if (!written.empty() && state.frame.showStatus) state.frame.showStatus(QString::fromStdString(WrittenText(written)));
  return !written.empty();
}

void SendWithSimpleSendWindow(AppState& state, SendQueue queue, QWidget* parent) {
  if (state.clock == nullptr || queue.Empty()) return;
  auto* sender = new QueueSendWindow(std::move(queue), *state.clock, state.Output(), kTransmitTick, parent);
  sender->Start({});
}

}  // namespace patchora
