/*
 * Checks the message dialog, its balloon form and the text input dialog. Most tests set up a
 * TExtDialog, let BuildWindow make the window without running it, send keys or clicks and read the
 * window's result. Because nothing runs modally there, the check box is carried back by an
 * explicit EndShowing. The last two tests go through the Execute calls instead; these block, so a
 * zero timer queued beforehand answers from inside the modal loop. Placement of the balloon is
 * checked as plain arithmetic on rectangles.
 */
#include "ui/controls/ExtDialog.h"

#include "platform/rtl/Exceptions.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

namespace {

// A key as the user types it: to the widget that has the focus in the window, which passes on
// what it does not take.
void PressKey(QWidget* Window, int Key, const QString& Text = {})
{
    // A window without a focus widget gets the key itself.
    QWidget* target = Window->focusWidget() ? Window->focusWidget() : Window;
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QApplication::sendEvent(target, &press);
}

// In the order of the window's buttons, so that a comparison checks the order too.
QStringList Captions(const TExtDlgWindow& W)
{
    QStringList captions;
    for (TImgButton* b : W.Buttons())
        captions << b->Caption();
    return captions;
}

} // namespace

TEST(ExtDialog, ShowsCaptionLinesButtonsAndCheckBoxAndRemembersTheBox)
{
    TExtDialog d;
    d.Title = QStringLiteral("Datei speichern");
    d.Info = {QStringLiteral("Die Datei \"%s\" wurde geändert."), QStringLiteral("Änderungen speichern?")};
    d.SetBtnSystem({mbYes, mbNo, mbCancel});
    d.CheckBoxCaption = QStringLiteral("nicht mehr anzeigen");

    // FormatInfo fills the placeholders and joins the lines with line breaks; BuildWindow takes
    // the finished text.
    auto w = d.BuildWindow(d.FormatInfo({QStringLiteral("Etikett.tga")}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Datei speichern"));
    EXPECT_EQ(w->InfoText(), QStringLiteral("Die Datei \"Etikett.tga\" wurde geändert.\nÄnderungen speichern?"));
    EXPECT_EQ(Captions(*w), (QStringList{"&Ja", "&Nein", "Abbrechen"}));
    ASSERT_NE(w->CheckBox(), nullptr);
    EXPECT_EQ(w->CheckBox()->Caption(), QStringLiteral("nicht mehr anzeigen"));
    EXPECT_FALSE(w->CheckBox()->Checked());
    // The box lies between the text and the buttons.
    EXPECT_GE(w->CheckBox()->y(), w->InfoRect().top());
    EXPECT_LT(w->CheckBox()->geometry().bottom(), w->Buttons().first()->y());

    w->CheckBox()->click();
    PressKey(w.get(), Qt::Key_Escape);
    EXPECT_EQ(w->result(), mrCancel); // Cancel, not No
    // Copies the state of the box from the window into the dialog, where the next BuildWindow
    // picks it up.
    d.EndShowing(*w);
    EXPECT_TRUE(d.CheckBoxChecked);

    // The next showing starts as the user left the box.
    auto again = d.BuildWindow(d.FormatInfo({QStringLiteral("x")}));
    EXPECT_TRUE(again->CheckBox()->Checked());
    // Building a window does not count as showing it.
    EXPECT_FALSE(d.IsVisible());
}

TEST(ExtDialog, EscapeAnswersNoWithoutCancelAndCancelWithoutAnyCancelButton)
{
    TExtDialog yesNo;
    yesNo.SetBtnSystem({mbYes, mbNo});
    auto w = yesNo.BuildWindow(QStringLiteral("Weiter?"));
    // Escape looks for a Cancel button first, then for No. With Retry and Ignore there is neither,
    // and the result is still mrCancel.
    PressKey(w.get(), Qt::Key_Escape);
    EXPECT_EQ(w->result(), mrNo);

    TExtDialog retry;
    retry.SetBtnSystem({mbRetry, mbIgnore});
    auto r = retry.BuildWindow(QStringLiteral("Fehler"));
    PressKey(r.get(), Qt::Key_Escape);
    EXPECT_EQ(r->result(), mrCancel);
}

TEST(ExtDialog, EnterPressesTheDefaultButtonAndBtnDefaultMovesIt)
{
    TExtDialog d;
    d.SetBtnSystem({mbYes, mbNo});
    // Buttons count from 1, so 2 is the second, "&Nein". It gets the focus as well as the Enter
    // key.
    d.SetBtnDefault(2);
    auto w = d.BuildWindow(QStringLiteral("Löschen?"));
    ASSERT_NE(w->DefaultButton(), nullptr);
    EXPECT_EQ(w->DefaultButton()->Caption(), QStringLiteral("&Nein"));
    EXPECT_EQ(w->focusWidget(), w->DefaultButton());
    EXPECT_FALSE(w->DefaultButton()->Glyph().Images == nullptr); // keeps the glyph of its kind
    PressKey(w.get(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->result(), mrNo);
}

TEST(ExtDialog, ButtonSetAndDefaultAreKeptValid)
{
    TExtDialog d;
    d.SetBtnSystem({});
    EXPECT_EQ(d.BtnSystem(), TBtnSystemSet{mbOK}); // never without a button

    // While loading, the empty set is stored as given. Ending the loading does not replace it; the
    // window supplies the OK button instead.
    d.SetLoading(true);
    d.SetBtnSystem({});
    EXPECT_TRUE(d.BtnSystem().Empty()); // as stored while a form is read
    d.SetLoading(false);
    auto w = d.BuildWindow(QStringLiteral("Hinweis"));
    EXPECT_EQ(Captions(*w), QStringList{"OK"}); // a window with no button shows one OK
    w->Buttons().first()->click();
    EXPECT_EQ(w->result(), mrOk);

    struct Case {
        int32_t Given, Expected;
    };
    d.SetBtnSystem({mbOK, mbCancel});
    // The default is clamped to the range from 1 to the number of buttons: with two buttons, 0 and
    // -3 become 1, and 5 becomes 2.
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{2, 2}, Case{5, 2}}) {
        d.SetBtnDefault(c.Given);
        EXPECT_EQ(d.BtnDefault(), c.Expected) << c.Given;
    }
    d.SetBtnDefault(2);
    d.SetBtnSystem({mbOK});
    EXPECT_EQ(d.BtnDefault(), 1); // lowered with the set
}

TEST(ExtDialog, OwnButtonsWithoutModalResultAnswerTheirPosition)
{
    TExtDialog d;
    // There are no own buttons yet, so this leaves OK in the set; the call has to be repeated
    // after they were added.
    d.SetBtnSystem({});
    d.AddButton(QStringLiteral("Eins"), true, -1, -1);
    d.AddButton(QStringLiteral("Zwei"), true, -1, -1);
    d.AddButton(QStringLiteral("Drei"), true, -1, -1);
    d.SetBtnSystem({}); // now allowed: there are own buttons
    EXPECT_TRUE(d.BtnSystem().Empty());
    for (int i = 0; i < 3; ++i) {
        // The result belongs to a window, so a new one is built for each button pressed.
        auto w = d.BuildWindow(QStringLiteral("Wählen"));
        ASSERT_EQ(w->Buttons().size(), 3);
        w->Buttons()[i]->click();
        // The answer counts from 1: the first button gives 1, the third gives 3.
        EXPECT_EQ(w->result(), i + 1);
    }
}

TEST(ExtDialog, PlaceholdersThatDoNotFitRaiseBeforeAnyWindow)
{
    TExtDialog d;
    d.Info = {QStringLiteral("%d Etiketten")};
    // The formatted text ends with a line break even for a single line.
    EXPECT_EQ(d.FormatInfo({12}), QStringLiteral("12 Etiketten\n"));
    // A text for %d cannot be converted. The exception comes out of the formatting, before a
    // window exists.
    EXPECT_THROW(d.FormatInfo({QStringLiteral("zwölf")}), EConvertError);
    EXPECT_FALSE(d.IsVisible());
}

TEST(ExtDialog, ButtonRowStartsAt15OrIsCentredUnderWideText)
{
    TExtDialog narrow;
    narrow.SetBtnSystem({mbYes, mbNo, mbCancel});
    auto w = narrow.BuildWindow(QStringLiteral("Ok?"));
    EXPECT_EQ(w->Buttons().first()->x(), 15);
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge; then
    // follows the same margin of 15 as on the left.
    EXPECT_EQ(w->width(), w->Buttons().last()->geometry().right() + 1 + 15);
    // Same size: every button as wide as the widest.
    EXPECT_EQ(w->Buttons()[0]->width(), w->Buttons()[2]->width());

    TExtDialog wide;
    auto v = wide.BuildWindow(QString(60, u'W'));
    const QRect b = v->Buttons().first()->geometry();
    // Compares the free columns left and right of the button; an odd remainder may differ by 1.
    EXPECT_NEAR(b.left(), v->width() - 1 - b.right(), 1);
}

TEST(ExtDialog, TextWrapsAtHalfTheScreenAndTypesGiveCaptionAndSymbol)
{
    TExtDialog d;
    d.DialogType = mtWarning;
    // Long enough to need more than three lines at half the screen width. It has blanks, so it can
    // be broken between words.
    QString words;
    for (int i = 0; i < 80; ++i)
        words += QStringLiteral("Etikett ");
    auto w = d.BuildWindow(words);
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    EXPECT_LE(w->InfoRect().width(), half);
    EXPECT_GT(w->InfoRect().height(), 3 * QFontMetrics(d.Font()).height());
    // No Title was set, so the caption comes from the dialog type.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Warnung!"));
    ASSERT_NE(w->SymbolBox(), nullptr);
    EXPECT_EQ(w->SymbolBox()->size(), QSize(32, 32));
    EXPECT_GE(w->InfoRect().left(), w->SymbolBox()->geometry().right());

    TExtDialog plain;
    EXPECT_EQ(plain.BuildWindow(QStringLiteral("x"))->SymbolBox(), nullptr);
    EXPECT_EQ(plain.BuildWindow(QStringLiteral("x"))->windowTitle(), QStringLiteral("Information:"));
}

TEST(ExtDialog, SymbolHigherThanTextCentresTheText)
{
    TExtDialog d;
    d.NewStyle = true;
    d.SymbolIndex = 23;
    d.SymbolSize = ss64x64;
    auto w = d.BuildWindow(QStringLiteral("kurz"));
    // The symbol is higher than the one line of text and decides the layout: the text is centred
    // on it, and the buttons start 8 + 6 pixels below its lower edge.
    const QRect s = w->SymbolBox()->geometry();
    EXPECT_EQ(s.top(), 8);
    EXPECT_NEAR(w->InfoRect().center().y(), s.center().y(), 1);
    EXPECT_EQ(w->Buttons().first()->y(), s.bottom() + 1 + 8 + 6);
}

TEST(ExtDialog, BalloonPopsAboveNearTheBottomAndTakesTheStemOffset)
{
    // The work area is passed in, so these figures do not depend on the screen of the machine.
    const QRect work(0, 0, 1000, 700);
    const QSize size(200, 80);
    // The control spans y 100 to 120, so the balloon starts 4 pixels lower at 124. With offset 0
    // the stem points at the middle, 100 + 120 / 2 = 160.
    const TBalloonPlace below = PlaceMessageBalloon(QRect(100, 100, 120, 20), size, 0, work);
    EXPECT_FALSE(below.PopAbove);
    EXPECT_EQ(below.Window.top(), 124);
    EXPECT_EQ(below.Window.left() + below.Stem.x(), 160); // the control's middle

    // Below the control the balloon would span 674 to 754 and leave the work area at 700, so it
    // goes above. A negative offset counts from the right edge: 220 - 10 = 210.
    const TBalloonPlace above = PlaceMessageBalloon(QRect(100, 650, 120, 20), size, -10, work);
    EXPECT_TRUE(above.PopAbove);
    EXPECT_EQ(above.Window.bottom() + 1, 646);            // 4 pixels above the control
    EXPECT_EQ(above.Window.left() + above.Stem.x(), 210); // 10 left of the right edge
    EXPECT_EQ(above.Stem.y(), size.height());             // the stem at the bottom

    QWidget host;
    host.setGeometry(100, 100, 300, 200);
    TExtDialog d;
    d.Title = QStringLiteral("Hinweis");
    auto b = d.BuildBalloon(QStringLiteral("Text"), &host, 0);
    EXPECT_TRUE(b->IsBalloon());
    EXPECT_TRUE(b->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_GT(b->InfoRect().top(), QFontMetrics(d.Font()).height()); // under the title band
}

TEST(InputTextDlg, OkOnlyWithTextAndCancelKeepsTheValue)
{
    auto f = CreateInputTextDlg(QStringLiteral("Neuer Name"), QStringLiteral("Name:"), QString(), false, 0, 20);
    EXPECT_FALSE(f->BtnOK()->isEnabled());
    // Blanks alone count as no text.
    f->Edit()->setText(QStringLiteral("   "));
    EXPECT_FALSE(f->BtnOK()->isEnabled());
    f->Edit()->setText(QStringLiteral("Adressen"));
    EXPECT_TRUE(f->BtnOK()->isEnabled());
    EXPECT_EQ(f->Edit()->maxLength(), 20);
    EXPECT_GE(f->width(), 2 * 110 + 30);
    PressKey(f.get(), Qt::Key_Escape);
    EXPECT_EQ(f->result(), mrCancel);

    // The switch turns the caption from OK into "&Ja", but the result stays mrOk. The given value
    // is selected, so typing replaces it.
    auto y = CreateInputTextDlg(QStringLiteral("Frage"), QStringLiteral("Wert?"), QStringLiteral("a"), true, 0, 0);
    EXPECT_EQ(y->BtnOK()->Caption(), QStringLiteral("&Ja"));
    EXPECT_EQ(y->Edit()->selectedText(), QStringLiteral("a"));
    y->BtnOK()->click();
    EXPECT_EQ(y->result(), mrOk);
}

TEST(ExtDialog, ExecuteBeepsRunsModallyAndReadsTheBoxBack)
{
    struct Case {
        TMsgDlgType Type;
        uint32_t Beep;
    };
    for (const Case c :
         {Case{mtWarning, MB_ICONEXCLAMATION}, Case{mtError, MB_ICONHAND}, Case{mtInformation, MB_ICONASTERISK},
          Case{mtConfirmation, MB_ICONQUESTION}, Case{mtCustom, 0xFFFFFFFF}}) {
        TExtDialog d;
        d.DialogType = c.Type;
        d.Info = {QStringLiteral("%d Etiketten gedruckt")};
        d.CheckBoxCaption = QStringLiteral("nicht mehr anzeigen");
        // The log outlives a single dialog; without the reset the count of 1 would fail from the
        // second case on.
        ResetBeepLog();
        bool visibleWhileShown = false;
        QString shown;
        // Queued before the dialog opens and run by its modal loop. The captured locals stay valid
        // because ExecuteParams returns only after the window has closed.
        QTimer::singleShot(0, [&] {
            auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            visibleWhileShown = d.IsVisible();
            shown = w->InfoText();
            // Ticks the box, then lets Enter press the default button. Here nobody calls
            // EndShowing: ExecuteParams reads the box back itself.
            w->CheckBox()->click();
            PressKey(w, Qt::Key_Return, QStringLiteral("\r"));
        });
        EXPECT_EQ(d.ExecuteParams({12}), mrOk);
        EXPECT_TRUE(visibleWhileShown);
        EXPECT_FALSE(d.IsVisible());
        EXPECT_EQ(shown, QStringLiteral("12 Etiketten gedruckt"));
        EXPECT_TRUE(d.CheckBoxChecked);
        EXPECT_EQ(BeepLog().Count, 1);
        EXPECT_EQ(BeepLog().LastKind, c.Beep);
    }
    // Without the unit's switch the dialog's own Sound decides.
    TExtDialog quiet;
    // Both switches are off, so no beep may be logged.
    quiet.ModulSound = false;
    quiet.Sound = false;
    ResetBeepLog();
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            PressKey(w, Qt::Key_Escape);
    });
    EXPECT_EQ(quiet.Execute(), mrCancel); // OK alone: Escape closes the window
    EXPECT_EQ(BeepLog().Count, 0);
}

TEST(ExtDialog, ShownBesideAScreenPointOrAboveItNearTheBottom)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* Name;
        QPoint At;
        bool Left, Above;
    };
    // The first point has room to the right and below. The second lies 5 pixels from the bottom
    // right corner, so the window has to flip in both directions.
    const Case cases[] = {{"room right and below", work.topLeft() + QPoint(100, 100), false, false},
                          {"at the bottom right", work.bottomRight() - QPoint(5, 5), true, true}};
    for (const Case& c : cases) {
        TExtDialog d;
        d.Info = {QStringLiteral("Hinweis")};
        QRect shown;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                // Taken while the window is open, since it is gone once ExecuteParams returns.
                shown = w->frameGeometry(); // the window with its frame
                PressKey(w, Qt::Key_Escape);
            }
        });
        // The last argument counts only when the window goes above the point: its lower edge then
        // lies 10 + 4 pixels higher than the point. Below it, the distance is just 4.
        d.ExecuteParams(c.At.x(), c.At.y(), {}, 10);
        // A null rectangle would mean that the timer found no modal window, and the comparisons
        // below would be meaningless.
        ASSERT_FALSE(shown.isNull()) << c.Name;
        if (c.Left)
            EXPECT_EQ(shown.right() + 1, c.At.x() - 4) << c.Name;
        else
            EXPECT_EQ(shown.left(), c.At.x() + 4) << c.Name;
        if (c.Above)
            EXPECT_EQ(shown.bottom() + 1, c.At.y() - 10 - 4) << c.Name;
        else
            EXPECT_EQ(shown.top(), c.At.y() + 4) << c.Name;
    }
}
