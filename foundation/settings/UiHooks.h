// The two services of the controls that the settings call, reached through hooks: one step of the shared
// progress line and the message dialog with format arguments. The settings sit below the controls and
// include none of them; the controls set the hooks when the library loads (ProgressLine.cpp,
// ExtDialog.cpp). Without a hook the calls do nothing.
#pragma once

#include <QVariantList>
#include <cstdint>
#include <functional>

class TExtDialog;

using TProgressStepHook = std::function<void()>;
using TDialogParamsHook = std::function<int32_t(TExtDialog* Dialog, const QVariantList& Args)>;

void SetProgressStepHook(TProgressStepHook Hook);
void SetDialogParamsHook(TDialogParamsHook Hook);

// Advances the program's shared progress line by one step.
void ProgressOneStep();
// Shows Dialog with its text filled from Args and returns the modal result; 0 without a hook or dialog.
int32_t ExecuteDialogParams(TExtDialog* Dialog, const QVariantList& Args);
