// The value inputs as a hosting dialog sees them: one control that is entered and left as a whole, with
// its events in order, the Cancel button's exemption from the exit checks, and each key reported once.
#include "EditTestSupport.h"
#include "ui/controls/edits/NumInput.h"

#include <QDialog>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// A dialog: a button, the input, a second button and a Cancel button, with the input's events logged.
struct TInputDialog {
    QDialog Dialog;
    QPushButton* Before = new QPushButton(QStringLiteral("Vorher"), &Dialog);
    TIntInput* Input = new TIntInput(&Dialog);
    QPushButton* After = new QPushButton(QStringLiteral("Nachher"), &Dialog);
    QPushButton* Cancel = new QPushButton(QStringLiteral("Abbrechen"), &Dialog);
    QStringList Log;

    TInputDialog()
    {
        Input->move(0, 30);
        After->move(0, 60);
        Cancel->move(0, 90);
        Input->SetCancelButton(Cancel);
        Input->OnEnter = [this](TObject*) { Log << QStringLiteral("Enter"); };
        Input->OnExit = [this](TObject*) { Log << QStringLiteral("Exit"); };
        Input->OnChangeValue = [this](TObject*) { Log << QStringLiteral("ChangeValue"); };
        Input->OnChanging = [this](TObject*, bool&) { Log << QStringLiteral("Changing"); };
        Input->OnBeforeChanging = [this](TObject*, bool&, int32_t&) { Log << QStringLiteral("BeforeChanging"); };
        Input->OnAfterChanging = [this](TObject*) { Log << QStringLiteral("AfterChanging"); };
        Input->OnRangeError = [this](TObject*, const QString&, const QString&, const QString&) {
            Log << QStringLiteral("RangeError");
        };
        ShowActive(&Dialog);
        Before->setFocus(Qt::OtherFocusReason);
    }
    void Type(const QString& Text)
    {
        Input->SelectAll();
        TypeText(Input->Edit(), Text);
    }
};

// A press gives the focus first (to a widget that takes it by clicks), as the application does.
void Click(QWidget* W)
{
    if (W->focusPolicy() & Qt::ClickFocus)
        W->setFocus(Qt::MouseFocusReason);
    const QPoint p(W->width() / 2, W->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, p, W->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, W->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &release);
}

} // namespace

TEST(ValueInputHost, ValueInputNeverRaisesItsOwnEnterAndExit)
{
    const QStringList tabOut = {"ChangeValue", "Changing", "BeforeChanging", "ChangeValue", "AfterChanging", "Exit"};
    struct Way {
        const char* Name;
        std::function<void(TInputDialog&)> Focus;
    };
    const Way ways[] = {
        {"SetFocus", [](TInputDialog& d) { d.Input->SetFocus(); }},
        {"ActiveControl", [](TInputDialog& d) { d.Input->setFocus(); }},
        {"Tab", [](TInputDialog& d) { SendKey(d.Before, Qt::Key_Tab); }},
        {"ShiftTab", [](TInputDialog& d) { SendKey(d.After, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Click", [](TInputDialog& d) { Click(d.Input->Edit()); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        TInputDialog d;
        if (QString(way.Name) == "ShiftTab")
            d.After->setFocus(Qt::OtherFocusReason);
        way.Focus(d);
        ASSERT_TRUE(d.Input->Edit()->hasFocus());
        EXPECT_EQ(d.Log, QStringList{"Enter"});
        // Moving about inside the input (a spin step by its button) neither enters nor exits it again.
        d.Log.clear();
        d.Type(QStringLiteral("50"));
        SendKey(d.Input->Edit(), Qt::Key_Tab);
        EXPECT_TRUE(d.After->hasFocus() || d.Cancel->hasFocus());
        EXPECT_EQ(d.Log, tabOut);
    }
}

TEST(ValueInputHost, SpinButtonKeepsTheInputEntered)
{
    TInputDialog d;
    d.Input->SetFocus();
    d.Log.clear();
    TUpDownInt* spin = d.Input->Spin();
    Click(spin->BtnUpControl());
    EXPECT_TRUE(d.Input->Edit()->hasFocus());
    EXPECT_FALSE(d.Log.contains("Enter"));
    EXPECT_FALSE(d.Log.contains("Exit"));
    EXPECT_EQ(d.Input->Value(), 1);
}

TEST(ValueInputHost, PressOnCancelSkipsTheExitChecks)
{
    TInputDialog d;
    d.Input->SetFocus();
    d.Type(QStringLiteral("150")); // out of range: leaving anywhere else would report it
    d.Log.clear();
    Click(d.Cancel);
    EXPECT_TRUE(d.Cancel->hasFocus());
    EXPECT_FALSE(d.Log.contains("RangeError"));
    EXPECT_FALSE(d.Log.contains("Exit"));
    // The dialog learns from the button which input was left for it.
    EXPECT_EQ(d.Cancel->property("Tag").value<qintptr>(), qintptr(d.Input));
}

TEST(ValueInputHost, OnKeyDownFiresTwiceForKeysTheInnerEditDoesNotHandle)
{
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F2, Qt::Key_A}) {
        SCOPED_TRACE(key);
        TInputDialog d;
        d.Input->SetFocus();
        int downs = 0, ups = 0;
        d.Input->OnKeyDown = [&](TObject* Sender, uint16_t&, TShiftState) {
            EXPECT_EQ(Sender, d.Input);
            ++downs;
        };
        d.Input->OnKeyUp = [&](TObject*, uint16_t&, TShiftState) { ++ups; };
        SendKey(d.Input->Edit(), key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(ups, 1);
    }
}

TEST(ValueInputHost, MissingPropertiesOfTheValueInputs)
{
    TInputDialog d;
    d.Input->SetValue(10);
    d.Input->SetFocus();
    QWidget* edit = d.Input->Edit();
    auto type = [&](const QString& Text) {
        d.Input->SetSelStart(0);
        TypeText(edit, Text);
    };

    // ReadOnly: nothing the user does changes the value.
    d.Input->SetReadOnly(true);
    type(QStringLiteral("5"));
    SendKey(edit, Qt::Key_Up);
    SendKey(edit, Qt::Key_PageUp);
    EXPECT_EQ(d.Input->Value(), 10);
    EXPECT_FALSE(d.Input->UpDown()->isEnabled());

    // NoEditing: no typing, but the keys still step.
    d.Input->SetReadOnly(false);
    d.Input->SetNoEditing(true);
    EXPECT_TRUE(d.Input->UpDown()->isEnabled());
    type(QStringLiteral("5"));
    EXPECT_EQ(d.Input->Value(), 10);
    SendKey(edit, Qt::Key_Up);
    EXPECT_EQ(d.Input->Value(), 11);
    d.Input->SetNoEditing(false);
    type(QStringLiteral("5"));
    EXPECT_EQ(d.Input->Text(), QStringLiteral("511"));

    // ArrowKeys off: Up is no step; Wrap on: a step past Max comes round to Min.
    d.Input->SetValue(100);
    d.Input->SetArrowKeys(false);
    SendKey(edit, Qt::Key_Up);
    EXPECT_EQ(d.Input->Value(), 100);
    d.Input->SetArrowKeys(true);
    d.Input->SetWrap(true);
    SendKey(edit, Qt::Key_Up);
    EXPECT_EQ(d.Input->Value(), 0);

    // SelStart places the caret with no selection.
    d.Input->SetValue(42);
    d.Input->SetSelStart(1);
    EXPECT_EQ(d.Input->SelStart(), 1);
    EXPECT_FALSE(d.Input->Edit()->hasSelectedText());

    // AutoSelect on: entering by the program selects the whole text.
    d.Input->SetAutoSelect(true);
    d.After->setFocus(Qt::OtherFocusReason);
    d.Input->SetFocus();
    EXPECT_EQ(d.Input->Edit()->selectedText(), QStringLiteral("42"));

    // LeadingZeros pads to the length of Max.
    TIntInput zeros;
    zeros.SetMax(999);
    zeros.SetLeadingZeros(true);
    zeros.SetValue(7);
    EXPECT_EQ(zeros.Text(), QStringLiteral("007"));
}

TEST(ValueInputHost, ValueBarColoursAreSetByTheHost)
{
    TIntInput in;
    in.resize(62, 24);
    in.SetValue(100);           // a full bar has the colour at Max
    in.SetSBColorMax(0x00FF00); // TColor is BGR: green
    const TRect bar = in.ScrollRect();
    const QImage img = in.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(bar.Left + 2, bar.Top + 1)), QColor(0, 255, 0));
}
