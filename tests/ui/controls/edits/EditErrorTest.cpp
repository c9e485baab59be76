// The error edit: when checks run, where marks go, and how typed and pasted characters are filtered.
#include "ui/controls/edits/MyEdit.h"
#include "EditTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A shown window whose edit counts its checks in Checks and marks its first character in each of
// them. The edit has the focus when the constructor returns, so tests can type at once.
struct TErrorForm {
    QWidget Window;
    TErrorEdit* Edit = new TErrorEdit(&Window);
    QPushButton* Next = new QPushButton(&Window);
    int Checks = 0;

    TErrorForm()
    {
        Edit->resize(200, 24);
        Next->move(0, 40);
        Edit->OnGetErrors = [this](TErrorEdit*, const QString&, TIntegerDynArray& E) {
            ++Checks;
            E = {1, 1};
        };
        // The window has to be shown and active before the focus is set, or the edit would not
        // really hold it.
        Window.show();
        QApplication::setActiveWindow(&Window);
        QCoreApplication::processEvents();
        Edit->SetFocus();
    }
};

} // namespace

// Each typed character puts the check off again, so three characters give no check until the timer
// fires, and then a single one.
TEST(EditErrors, DelayedCheckRunsOnceAfterTheLastChange)
{
    TErrorForm F;
    F.Edit->SetCheckDelay(1000);
    TypeText(F.Edit, QStringLiteral("abc"));
    EXPECT_EQ(F.Checks, 0);
    EXPECT_TRUE(F.Edit->CheckTimer()->Active());
    EXPECT_EQ(F.Edit->CheckTimer()->Interval(), 1000u);
    // Tick fires the timer by hand, so the test need not wait for the 1000 ms to pass.
    F.Edit->CheckTimer()->Tick();
    EXPECT_EQ(F.Checks, 1);
    EXPECT_FALSE(F.Edit->CheckTimer()->Active());
    // Leaving before the pause ends checks at once.
    TypeText(F.Edit, QStringLiteral("d"));
    F.Next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(F.Checks, 2);
    EXPECT_FALSE(F.Edit->CheckTimer()->Active());
}

// With no delay set, each typed character is checked at once: three characters, three checks.
// SetText neither checks nor clears the marks; only the explicit CheckErrors brings the count to
// 4.
TEST(EditErrors, ImmediateCheckAndSetText)
{
    TErrorForm F;
    TypeText(F.Edit, QStringLiteral("abc"));
    EXPECT_EQ(F.Checks, 3);
    F.Edit->SetText(QStringLiteral("neu"));
    EXPECT_EQ(F.Checks, 3);
    EXPECT_EQ(F.Edit->Errors(), (TIntegerDynArray{1, 1})); // the marks of the previous text stay
    F.Edit->CheckErrors();
    EXPECT_EQ(F.Checks, 4);
}

TEST(EditErrors, MarksUnderlineTheRanges)
{
    TErrorEdit E;
    E.resize(200, 24);
    E.SetText(QStringLiteral("abcdef"));
    // The array holds pairs of 1-based position and length. In "abcdef", 3,2 marks "cd"; 5,4 runs
    // past the end and is cut to "ef"; position 0 lies before the text and 9 behind it, so two
    // marks remain.
    E.OnGetErrors = [](TErrorEdit*, const QString&, TIntegerDynArray& Errors) { Errors = {3, 2, 5, 4, 0, 1, 9, 1}; };
    E.CheckErrors();
    const QList<QRect> R = E.ErrorMarkRects();
    ASSERT_EQ(R.size(), 2); // pairs outside the text are left out
    const QFontMetrics FM(E.font());
    EXPECT_NEAR(R[0].width(), FM.horizontalAdvance(QStringLiteral("cd")), 1);
    // The second mark starts where the first one ends, so their left edges are one width of "cd"
    // apart. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(R[1].left() - R[0].left(), FM.horizontalAdvance(QStringLiteral("cd")), 1);
    EXPECT_NEAR(R[1].width(), FM.horizontalAdvance(QStringLiteral("ef")), 1);
    // The marks take the bottom four pixel rows, 20 to 23, of the edit's height of 24.
    EXPECT_EQ(R[0].top(), 20);
    EXPECT_EQ(R[0].bottom(), 23);
    // The marks are drawn in red; a disabled edit has none.
    const QImage Shot = E.grab().toImage();
    // One pure red pixel within the first mark is enough, so the test does not depend on the shape
    // of the line.
    bool Red = false;
    for (int X = R[0].left(); X <= R[0].right() && !Red; ++X)
        for (int Y = 20; Y < 24; ++Y)
            Red = Red || Shot.pixelColor(X, Y) == QColor(255, 0, 0);
    EXPECT_TRUE(Red);
    E.setEnabled(false);
    EXPECT_TRUE(E.ErrorMarkRects().isEmpty());
}

TEST(EditErrors, AllowedCharsReplaceTypedAndPastedCharacters)
{
    TErrorForm F;
    F.Edit->SetAllowedChars(QStringLiteral("0123456789"));
    F.Edit->SetReplaceChar(QLatin1Char('-'));
    // The replacement need not be an allowed character itself: "-" is not among the digits and
    // still goes in.
    TypeText(F.Edit, QStringLiteral("a"));
    EXPECT_EQ(F.Edit->text(), QStringLiteral("-"));
    F.Edit->SetText(QString());
    int Pastes = 0;
    F.Edit->OnPaste = [&](TObject*) { ++Pastes; };
    PasteText(F.Edit, QStringLiteral("1a2"));
    EXPECT_EQ(F.Edit->text(), QStringLiteral("1-2"));
    EXPECT_EQ(Pastes, 1);
    // Control characters are kept out, not turned into the replacement.
    F.Edit->SetText(QString());
    PasteText(F.Edit, QStringLiteral("1\n2\t3\r\n"));
    EXPECT_EQ(F.Edit->text(), QStringLiteral("123"));
    SendKey(F.Edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    SendKey(F.Edit, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(F.Edit->text(), QStringLiteral("123"));
    // Backspace carries a control character as its text too, but must still delete: "123" becomes
    // "12".
    SendKey(F.Edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(F.Edit->text(), QStringLiteral("12"));
    // A character beyond the basic plane is replaced once.
    TypeText(F.Edit, QString());
    // The character takes two UTF-16 units. Filtering unit by unit would give two hyphens.
    SendKey(F.Edit, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(F.Edit->text(), QStringLiteral("12-"));
}

// Only letters change: "bc-1" is pasted as "BC-1". The umlaut shows that the conversion goes
// beyond ASCII.
TEST(EditErrors, CharCaseConvertsTypedAndPastedText)
{
    TErrorForm F;
    F.Edit->SetCharCase(ecUpperCase);
    TypeText(F.Edit, QStringLiteral("ä"));
    PasteText(F.Edit, QStringLiteral("bc-1"));
    EXPECT_EQ(F.Edit->text(), QStringLiteral("ÄBC-1"));
    int Cuts = 0;
    F.Edit->OnCut = [&](TObject*) { ++Cuts; };
    F.Edit->selectAll();
    // The cut has to go through the key, as OnCut is expected to report it exactly once.
    SendKey(F.Edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(F.Edit->text(), QString());
    EXPECT_EQ(Cuts, 1);
    // Without restrictions a character beyond the basic plane is taken whole.
    SendKey(F.Edit, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(F.Edit->text(), QString::fromUtf8("\xF0\x9F\x98\x80"));
}
