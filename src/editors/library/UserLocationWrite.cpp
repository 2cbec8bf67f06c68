/*
 * Glue between the write windows and the model's user-memory write. ConfirmReplacing asks before
 * named records are overwritten, and ReplaceQuestionBox builds that question. WriteUserLocations
 * lets the model write, hands each written record to the file callback and fills a SendQueue.
 * SendWithSimpleSendWindow then sends that queue. Callers use them in that order: confirm, write,
 * send.
 */
#include "editors/library/UserLocationWrite.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

#include "transfer/QueueSendWindow.h"

namespace patchora {

// The caller takes ownership of the returned box. An empty question from ReplaceQuestion means no
// named record is hit, so no box is built.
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
  // If there is no askBeforeReplacing callback, it counts as "don't ask", so the writes go ahead
  // without a question.
  if (!state.frame.askBeforeReplacing || !state.frame.askBeforeReplacing()) return true;
  const std::unique_ptr<QMessageBox> box(ReplaceQuestionBox(state, writes, parent));
  if (!box) return true;
  box->exec();
  // Cancel, Escape or closing the box leaves a button that is not AcceptRole, so the writes are
  // refused.
  if (box->buttonRole(box->clickedButton()) != QMessageBox::AcceptRole) return false;
  // "Don't ask again" is stored only when Replace was chosen. A ticked box followed by Cancel
  // changes nothing.
  if (box->checkBox()->isChecked() && state.frame.setAskBeforeReplacing) state.frame.setAskBeforeReplacing(false);
  return true;
}

// The writeUserRecord and showStatus callbacks are optional. The model's write runs either way,
// and an empty result from it makes this return false.
bool WriteUserLocations(AppState& state, const std::vector<UserLocationWrite>& writes, SendQueue& queue, Origin origin) {
  std::vector<UserLocationWritten> written = WriteUserLocations(state.model, writes, origin);
  for (UserLocationWritten& location : written) {
    if (state.files.writeUserRecord) state.files.writeUserRecord(location.kind, location.location);
    // Each message is moved into the queue, tagged with its user location.
    for (ByteString& entry : location.messages) queue.Push(std::move(entry), location.location);
  }
  if (!written.empty() && state.frame.showStatus) state.frame.showStatus(QString::fromStdString(WrittenText(written)));
  return !written.empty();
}

void SendWithSimpleSendWindow(AppState& state, SendQueue queue, QWidget* parent) {
  // Without a clock, or with nothing queued, no send window is made.
  if (state.clock == nullptr || queue.Empty()) return;
  auto* sender = new QueueSendWindow(std::move(queue), *state.clock, state.Output(), kTransmitTick, parent);
  sender->SetVerification(state.verification);
  sender->Start({});
}

}  // namespace patchora
