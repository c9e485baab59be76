// Check boxes and radio buttons of the dialogs: the platform's buttons with a hint the owner can
// rewrite when it is shown (OnGetHintStr) and a background in the control's own colour; the
// multi-line variants wrap long captions. The radio button ignores checking from code while its
// form is being shown; the multi-line check box clicks only for the user and can refuse him.
#pragma once

#include "platform/vcl/Controls.h"
#include "ui/controls/ControlPaint.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <functional>

// HintStr holds the hint the control would show; the handler may replace it (empty shows none).
using TOnGetHintStr = std::function<void(TObject* Sender, QString& HintStr)>;

// The part the check boxes and radio buttons share: hint, own colour, caption and the click.
template <class QtButton>
class TMyButtonBase : public TWinControlBase<QtButton> {
public:
    explicit TMyButtonBase(QWidget* AOwner = nullptr) : TWinControlBase<QtButton>(AOwner)
    {
        QObject::connect(this, &QAbstractButton::clicked, this, [this] { this->Guarded([this] { DoClick(); }); });
    }

    QString Caption() const { return this->text(); }
    void SetCaption(const QString& Value) { this->setText(Value); }
    // clNone leaves the parent's background.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value)
    {
        if (FColor == Value)
            return;
        FColor = Value;
        this->setAutoFillBackground(Value != clNone);
        QPalette pal = this->palette();
        pal.setColor(QPalette::Window, QColorOf(Value));
        this->setPalette(pal);
        this->update();
    }

    TOnGetHintStr OnGetHintStr;

    // The hint the control shows now: its Hint, as OnGetHintStr leaves it.
    QString HintText()
    {
        QString hint = this->toolTip();
        if (OnGetHintStr)
            OnGetHintStr(this, hint);
        return hint;
    }

protected:
    // The user's click (mouse or space key), after the state changed.
    virtual void DoClick()
    {
        if (this->OnClick)
            this->OnClick(this);
    }
    // Clicks come from the button's own signal, which also covers the keyboard.
    void Click() override {}
    bool event(QEvent* Event) override;

private:
    TColor FColor = clNone;
};

class TMyCheckBox : public TMyButtonBase<QCheckBox> {
public:
    explicit TMyCheckBox(QWidget* AOwner = nullptr) : TMyButtonBase<QCheckBox>(AOwner) {}

    bool Checked() const { return isChecked(); }
    // As the platform's check box: a change from code clicks too.
    void SetChecked(bool Value);
    bool AllowGrayed() const { return isTristate(); }
    void SetAllowGrayed(bool Value) { setTristate(Value); }
};

class TMyRadioButton : public TMyButtonBase<QRadioButton> {
public:
    explicit TMyRadioButton(QWidget* AOwner = nullptr);

    bool Checked() const { return isChecked(); }
    // Ignored while the button's form runs its show handling.
    void SetChecked(bool Value);
};

// A check box whose caption wraps; a change from code does not click, and with DontUncheck the
// user can change nothing (neither mouse nor space key).
class TMultilineCheckBox : public TMyButtonBase<QCheckBox> {
public:
    explicit TMultilineCheckBox(QWidget* AOwner = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool Value) { setChecked(Value); }
    bool DontUncheck() const { return FDontUncheck; }
    void SetDontUncheck(bool Value) { FDontUncheck = Value; }

    QSize sizeHint() const override;

protected:
    bool hitButton(const QPoint& Pos) const override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    bool FDontUncheck = false;
};

class TMultilineRadioButton : public TMyButtonBase<QRadioButton> {
public:
    explicit TMultilineRadioButton(QWidget* AOwner = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool Value) { setChecked(Value); }

    QSize sizeHint() const override;

protected:
    bool hitButton(const QPoint& Pos) const override { return rect().contains(Pos); }
    void paintEvent(QPaintEvent* Event) override;
};

// A group box of radio buttons, one per line of Items; ItemIndex the checked one (-1 none).
class TMyRadioGroup : public TWinControlBase<QGroupBox> {
public:
    explicit TMyRadioGroup(QWidget* AOwner = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString& Value) { setTitle(Value); }
    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& Value);
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t Value);
    int32_t Columns() const { return FColumns; }
    void SetColumns(int32_t Value);
    TMyRadioButton* Buttons(int32_t Index) const { return FButtons.value(Index); }

private:
    void Arrange();
    QStringList FItems;
    QList<TMyRadioButton*> FButtons;
    int32_t FColumns = 1;
};

// True while Form runs the handling of its show event (the form "being shown").
bool FormIsShowing(const QWidget* Form);
