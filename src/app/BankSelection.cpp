/*
 * Binds the bank and tone choices of model/BankChoice to the application's state, passing the
 * state itself, its model and, where a choice needs them, the part tone request or the preset drum
 * kit builder.
 */
#include "app/BankSelection.h"

namespace patchora {

namespace {

// The returned callback holds the state by reference, so the state must outlive it; it does
// nothing when no requestBufferData link is set.
RequestPartTone PartToneRequest(AppState& state) {
  return [&state](int part) {
    if (state.link.requestBufferData) state.link.requestBufferData(BufferRequest::PartTone, part);
  };
}

}  // namespace

void SelectPerformanceRow(AppState& state, int row) { ChoosePerformanceRow(state.model, row, &state); }

void SelectToneRow(AppState& state, int row) { ChooseToneRow(state.model, row, &state, PartToneRequest(state)); }

// Choosing a drum row may need a preset kit built, so the state's builder is passed in.
void SelectDrumRow(AppState& state, int row) { ChooseDrumRow(state.model, row, &state, state.files.buildPresetDrumKit); }

void SetPartToneMode(AppState& state) { ChooseToneMode(state.model, &state); }

void ChoosePartDrumKit(AppState& state, int kit) { ChooseKitMode(state.model, kit, &state); }

void ChooseOrganizerTone(AppState& state, int running) {
  ChoosePresetTone(state.model, running, &state, PartToneRequest(state));
}

void SelectPerformanceBankData(AppState& state, int bank, bool send) { ChoosePerformanceBank(state.model, bank, send, &state); }

bool RenameUserRecord(AppState& state, RenameTarget target, int row, const std::string& text) {
  return RenameUserRecord(state.model, target, row, text, &state);
}

}  // namespace patchora
