/*
 * Holds one callback per service; setting a hook replaces the previous one, and an empty function
 * turns the service off.
 */
#include "foundation/settings/UiHooks.h"

#include <utility>

namespace {

TProgressStepHook& ProgressStepHook()
{
    // Built on first use, so a setter that runs during another file's static initialization finds
    // a constructed hook.
    static TProgressStepHook hook;
    return hook;
}

TDialogParamsHook& DialogParamsHook()
{
    static TDialogParamsHook hook;
    return hook;
}

} // namespace

void SetProgressStepHook(TProgressStepHook Hook) { ProgressStepHook() = std::move(Hook); }

void SetDialogParamsHook(TDialogParamsHook Hook) { DialogParamsHook() = std::move(Hook); }

void ProgressOneStep()
{
    if (const auto& hook = ProgressStepHook())
        hook();
}

int32_t ExecuteDialogParams(TExtDialog* Dialog, const QVariantList& Args)
{
    const auto& hook = DialogParamsHook();
    return Dialog && hook ? hook(Dialog, Args) : 0;
}
