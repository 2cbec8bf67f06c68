#pragma once
// The bank grids' and the tone selector's choices for the application frame: the choices of
// model/BankChoice made with the frame's state, its requests and its preset kit builder.
#include <string>

#include "app/AppState.h"
#include "model/BankChoice.h"
#include "params/PartMap.h"

namespace patchora {

void SelectPerformanceRow(AppState& state, int row);
void SelectToneRow(AppState& state, int row);
void SelectDrumRow(AppState& state, int row);

// See ChooseToneMode, ChooseKitMode and ChoosePresetTone.
void SetPartToneMode(AppState& state);
void ChoosePartDrumKit(AppState& state, int kit);
void ChooseOrganizerTone(AppState& state, int running);

// See ChoosePerformanceBank.
void SelectPerformanceBankData(AppState& state, int bank, bool send);

// See RenameUserRecord of model/BankChoice.
bool RenameUserRecord(AppState& state, RenameTarget target, int row, const std::string& text);

}  // namespace patchora
