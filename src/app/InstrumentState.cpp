// Sends verified by reading back what was sent, and what the instrument was last known to
// hold, kept in the data folder after each whole receive and each verified send.
#include <chrono>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "dialogs/MessageWindow.h"
#include "files/LastKnownState.h"
#include "midi/KnownStateRecording.h"
#include "midi/Receiver.h"
#include "transfer/MidiSetupWindow.h"

namespace patchora {

void Application::WireVerification() {
  m_knownState = std::make_unique<LastKnownState>(std::filesystem::path(m_state.dataFolder.toStdString()));
  m_verification.receiver = m_receiver.get();
  // The setting of the MIDI setup (Patchora.ini), on until the window has read it.
  m_verification.enabled = [this] { return m_setup == nullptr || m_setup->setup().Settings().VerifySends; };
  m_verification.verified = [this](const VerifyOutcome& outcome) {
    KeepKnownState([&](LastKnownState& state) { RecordVerified(state, outcome, std::chrono::system_clock::now()); });
  };
  m_state.verification = &m_verification;
  m_receiver->SetReceiveCompletedHandler([this](TransferKind kind) {
    KeepKnownState([&](LastKnownState& state) {
      RecordReceived(state, m_state.image(), kind, std::chrono::system_clock::now());
    });
  });
}

void Application::LoadKnownState() {
  if (auto trouble = m_knownState->Load()) {
    m_startUpMessages << QString::fromStdString(*trouble);
    ShowMessage(m_startUpMessages.last(), true, m_main.get());
  }
}

void Application::KeepKnownState(const std::function<void(LastKnownState&)>& record) {
  record(*m_knownState);
  // A data folder the program may not write keeps nothing; the state is still known for this run.
  if (!m_readOnly) m_knownState->Save();
}

}  // namespace patchora
