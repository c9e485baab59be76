// The platform's actions: a command with caption, enabled and checked state, hint, visibility and
// image index that several controls show at once, each through its action link. Changing the
// action changes every linked control; clicking a linked control runs the action.
#pragma once

#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

class TActionLink;

class TAction : public TObject {
public:
    TAction() = default;
    ~TAction() override;
    TAction(const TAction&) = delete;
    TAction& operator=(const TAction&) = delete;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);

    // Runs OnExecute; false when the action is disabled or has no handler.
    bool Execute();
    TNotifyEvent OnExecute;

private:
    friend class TActionLink;
    template <class F>
    void ForLinks(F&& Fn);
    std::vector<TActionLink*> FLinks;
    QString FCaption;
    QString FHint;
    bool FEnabled = true;
    bool FChecked = false;
    bool FVisible = true;
    int32_t FImageIndex = -1;
};

// Carries an action's changes to one control. Subclasses apply them; the defaults do nothing.
class TActionLink : public TObject {
public:
    TActionLink() = default;
    ~TActionLink() override { SetAction(nullptr); }
    TActionLink(const TActionLink&) = delete;
    TActionLink& operator=(const TActionLink&) = delete;

    TAction* Action() const { return FAction; }
    void SetAction(TAction* Value);
    bool Execute() { return FAction && FAction->Execute(); }

    virtual bool IsCheckedLinked() const { return FAction != nullptr; }
    virtual bool IsImageIndexLinked() const { return FAction != nullptr; }
    virtual void SetCaption(const QString&) {}
    virtual void SetEnabled(bool) {}
    virtual void SetChecked(bool) {}
    virtual void SetHint(const QString&) {}
    virtual void SetVisible(bool) {}
    virtual void SetImageIndex(int32_t) {}

private:
    friend class TAction;
    TAction* FAction = nullptr;
};
