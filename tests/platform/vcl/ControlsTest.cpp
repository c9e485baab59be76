/*
 * Drives edit controls with synthetic focus, key and input-method events and checks what reaches
 * the handlers and what ends up in the text. Two small subclasses make the protected hooks
 * observable: one counts enters and exits and can refuse to lose focus, the other logs the
 * characters that KeyPress receives. Separate checks cover the timer, the shared beep log, the
 * modal result values and the key code mapping.
 */
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
// While Refuse is set, the edit takes the focus back from inside its own exit notification, as a
// form does when it rejects an entry.
class TRefusingEdit : public TCustomEditBase {
public:
    using TCustomEditBase::TCustomEditBase;
    bool Refuse = true;
    int Enters = 0, Exits = 0;

protected:
    void DoEnter() override { ++Enters; }
    void DoExit() override
    {
        ++Exits;
        if (Refuse)
            SetFocus();
    }
};

void ShowActive(QWidget* W)
{
    // Focus moves reach widgets of the active window, so the form is shown, activated and its
    // pending events handled before a test calls SetFocus.
    W->show();
    QApplication::setActiveWindow(W);
    QCoreApplication::processEvents();
}
} // namespace

TEST(VclControls, ExitRefusalKeepsFocusWithoutSecondEnter)
{
    QWidget Form;
    auto* E = new TRefusingEdit(&Form);
    auto* B = new QPushButton(&Form);
    ShowActive(&Form);
    E->SetFocus();
    EXPECT_EQ(E->Enters, 1);
    // The exit handler runs inside this call and pulls the focus back. Exits rises to 1, while
    // Enters stays at 1 because the edit counts as never left.
    B->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(E->hasFocus());
    EXPECT_EQ(E->Exits, 1);
    EXPECT_EQ(E->Enters, 1);
    E->Refuse = false;
    B->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(B->hasFocus());
    EXPECT_EQ(E->Exits, 2);
}

TEST(VclControls, KeyPressCanClearOrReplaceAndKeyDownCanSwallow)
{
    TCustomEditBase E;
    // The character is passed by reference: a null QChar drops it, another value replaces it.
    // Typing x, a, c therefore leaves "bc".
    E.OnKeyPress = [](TObject*, QChar& C) {
        if (C == QLatin1Char('x'))
            C = QChar();
        else if (C == QLatin1Char('a'))
            C = QLatin1Char('b');
    };
    TShiftState SeenShift;
    E.OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState Shift) {
        SeenShift = Shift;
        // Key code 0 swallows the key, so the "Q" sent below adds no text.
        if (Key == 'Q')
            Key = 0;
    };
    for (const char* T : {"x", "a", "c"}) {
        QKeyEvent K(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(T));
        QCoreApplication::sendEvent(&E, &K);
    }
    QKeyEvent Q(QEvent::KeyPress, Qt::Key_Q, Qt::ShiftModifier, QStringLiteral("Q"));
    QCoreApplication::sendEvent(&E, &Q);
    EXPECT_EQ(E.Text(), QStringLiteral("bc"));
    EXPECT_TRUE(SeenShift & ssShift);
    // "bc" has room for one more character: "1" goes in, "2" is refused.
    E.SetMaxLength(3);
    for (const char* T : {"1", "2"}) {
        QKeyEvent K(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(T));
        QCoreApplication::sendEvent(&E, &K);
    }
    EXPECT_EQ(E.Text(), QStringLiteral("bc1"));
    E.SetText(QStringLiteral("longer than three")); // text set by program is not cut
    EXPECT_EQ(E.Text(), QStringLiteral("longer than three"));
}

TEST(VclControls, TimerAndBeepAndModalResults)
{
    TTimer T;
    int Ticks = 0;
    T.SetInterval(50);
    T.SetOnTimer([&](TObject*) { ++Ticks; });
    EXPECT_TRUE(T.Active());
    // Called directly, so the count does not depend on the event loop or on the 50 ms interval.
    T.Tick();
    EXPECT_EQ(Ticks, 1);
    T.SetEnabled(false);
    EXPECT_FALSE(T.Active());
    // The log is shared, so earlier beeps must be cleared before counting.
    ResetBeepLog();
    MessageBeep(MB_ICONEXCLAMATION);
    Beep();
    EXPECT_EQ(BeepLog().Count, 2);
    EXPECT_EQ(BeepLog().LastKind, MB_OK);
    EXPECT_EQ(mrYesToAll, 10);
    EXPECT_EQ(mrClose, 11);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_PageUp), VK_PRIOR);
    EXPECT_EQ(QtKeyFromVirtualKey(VK_DOWN), int(Qt::Key_Down));
}

namespace {
// An edit that records the whole characters its KeyPress sees.
class TCharLogEdit : public TCustomEditBase {
public:
    using TCustomEditBase::TCustomEditBase;
    std::vector<char32_t> Seen;

protected:
    void KeyPress(QChar& Key) override
    {
        // Logged before the base class runs the handler, so Seen holds the character even where
        // the handler then refuses it.
        Seen.push_back(KeyPressChar(Key));
        TCustomEditBase::KeyPress(Key);
    }
};
} // namespace

TEST(VclControls, CharacterBeyondBasicPlanePassesKeyPressWhole)
{
    const char32_t Smile = 0x1F600;
    // U+1F600 takes two UTF-16 units, so one key event carries a string of length 2.
    const QString Pair = QString::fromUcs4(&Smile, 1);
    auto TypePair = [&](QWidget* W) {
        QKeyEvent K(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Pair);
        QCoreApplication::sendEvent(W, &K);
    };
    struct Case {
        const char* Name;
        std::function<void(QChar&)> Handler;
        int32_t MaxLength;
        QString Expected;
    };
    // A MaxLength of 0 sets no limit; 1 cannot hold two units, so nothing is inserted.
    const Case Cases[] = {
        {"left alone", nullptr, 0, Pair},
        {"refused", [](QChar& C) { C = C.isSurrogate() ? QChar() : C; }, 0, QString()},
        {"replaced", [](QChar& C) { C = C.isSurrogate() ? QLatin1Char('?') : C; }, 0, QStringLiteral("?")},
        {"kept as a lone half", [](QChar& C) { C = C.isSurrogate() ? QChar(0xDC00) : C; }, 0, QString()},
        {"no room for both halves", nullptr, 1, QString()},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TCharLogEdit E;
        E.SetMaxLength(C.MaxLength);
        if (C.Handler)
            E.OnKeyPress = [&](TObject*, QChar& K) { C.Handler(K); };
        TypePair(&E);
        EXPECT_EQ(E.Text(), C.Expected);
        EXPECT_EQ(E.Seen, std::vector<char32_t>{Smile});
    }

    // Committed input-method text passes character by character, each pair whole.
    TCharLogEdit E;
    QInputMethodEvent Commit;
    Commit.setCommitString(QStringLiteral("a") + Pair + QStringLiteral("b"));
    QCoreApplication::sendEvent(&E, &Commit);
    EXPECT_EQ(E.Text(), QStringLiteral("a") + Pair + QStringLiteral("b"));
    // Four UTF-16 units arrive as three KeyPress calls.
    EXPECT_EQ(E.Seen, (std::vector<char32_t>{'a', Smile, 'b'}));
}
