/*
 * Holds the state that linked controls share and passes each change on to them. A link enters
 * itself in the action's FLinks through SetAction, and the setters then walk that list, calling
 * the link's virtual methods.
 */
#include "platform/vcl/ActnList.h"

#include <algorithm>

TAction::~TAction()
{
    // Cleared links return early from SetAction(nullptr) in their destructors, so they never reach
    // into the destroyed action.
    for (TActionLink* link : FLinks)
        link->FAction = nullptr;
}

template <class F>
void TAction::ForLinks(F&& Fn)
{
    const auto links = FLinks; // a link may let go of the action meanwhile
    for (TActionLink* link : links)
        Fn(link);
}

void TAction::SetCaption(const QString& Value)
{
    // The new value is stored before the links are told, so a link that sets the same value back
    // ends here instead of looping.
    if (FCaption != Value) {
        FCaption = Value;
        ForLinks([&](TActionLink* L) { L->SetCaption(Value); });
    }
}

void TAction::SetEnabled(bool Value)
{
    if (FEnabled != Value) {
        FEnabled = Value;
        ForLinks([&](TActionLink* L) { L->SetEnabled(Value); });
    }
}

void TAction::SetChecked(bool Value)
{
    if (FChecked != Value) {
        FChecked = Value;
        ForLinks([&](TActionLink* L) {
            // A subclass can override this test to keep its control's own checked state.
            if (L->IsCheckedLinked())
                L->SetChecked(Value);
        });
    }
}

void TAction::SetHint(const QString& Value)
{
    if (FHint != Value) {
        FHint = Value;
        ForLinks([&](TActionLink* L) { L->SetHint(Value); });
    }
}

void TAction::SetVisible(bool Value)
{
    if (FVisible != Value) {
        FVisible = Value;
        ForLinks([&](TActionLink* L) { L->SetVisible(Value); });
    }
}

void TAction::SetImageIndex(int32_t Value)
{
    if (FImageIndex != Value) {
        FImageIndex = Value;
        ForLinks([&](TActionLink* L) {
            if (L->IsImageIndexLinked())
                L->SetImageIndex(Value);
        });
    }
}

bool TAction::Execute()
{
    if (!FEnabled || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}

void TActionLink::SetAction(TAction* Value)
{
    // Also keeps a link from entering FLinks twice.
    if (FAction == Value)
        return;
    if (FAction)
        FAction->FLinks.erase(std::remove(FAction->FLinks.begin(), FAction->FLinks.end(), this), FAction->FLinks.end());
    FAction = Value;
    // Linking copies nothing: the control hears only of later changes.
    if (Value)
        Value->FLinks.push_back(this);
}
