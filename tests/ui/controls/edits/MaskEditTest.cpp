// The filtered mask edit driven by events: typing in both modes, leaving with validation, completion,
// the Cancel button, Escape, hints, and input it must survive.
#include "ui/controls/edits/MyExtMaskEdit.h"
#include "EditTestSupport.h"

#include <QDialog>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// The placeholder that class mode shows in unfilled positions. In mask mode the tests give the
// blank as the last part of the mask, "_".
const QChar Shelf(DefaultMaskBlank);

// A form with the edit under test and a button to leave it towards; errors of handlers are collected.
struct Form : TEditForm<TMyExtMaskEdit, QDialog> {
    // The beep log is shared by all edits, so each new form starts it afresh and the counts in a
    // test begin at 0.
    Form() { ResetBeepLog(); }
};

} // namespace

// The shown text includes the hyphen and the blanks, while Text leaves the hyphen out because the
// middle part of the mask is 0. MaxLength counts all six positions of the mask.
TEST(MaskEdit, MaskModeTypesIntoPositionsAndConvertsCase)
{
    Form F;
    F.Edit->SetMaskType(mtMaske);
    F.Edit->SetEditMask(QStringLiteral("AA-000;0;_"));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("__-___"));
    EXPECT_EQ(F.Edit->MaxLength(), 6);
    F.Enter();
    // Five characters fill six positions: after "b" the caret steps over the hyphen, so "1" lands
    // behind it.
    TypeText(F.Edit, QStringLiteral("ab123"));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("AB-123"));
    EXPECT_EQ(F.Edit->Text(), QStringLiteral("AB123"));
    // A refused character beeps and changes nothing.
    SendKey(F.Edit, Qt::Key_Home);
    // Home has put the caret on the first letter position, which does not take "?", so the "A"
    // there stays.
    TypeText(F.Edit, QStringLiteral("?"));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("AB-123"));
    EXPECT_EQ(BeepLog().Count, 1);
    F.Leave();
    EXPECT_TRUE(F.Errors.isEmpty());
    EXPECT_TRUE(F.Next->hasFocus());
}

// With a minimum length of 5 an empty value shows five placeholders. They belong to the shown text
// only; Text stays empty.
TEST(MaskEdit, ClassModeOverwritesTheTemplate)
{
    Form F;
    F.Edit->SetMaskType(mtZiffern);
    F.Edit->SetMinLength(5);
    F.Edit->SetMaxLength(5);
    F.Edit->SetText(QString());
    EXPECT_EQ(F.Edit->EditText(), QString(5, Shelf));
    EXPECT_EQ(F.Edit->Text(), QString());
    F.Enter();
    // "x" is refused with one beep and does not move the caret, so "2" goes into the second
    // position.
    TypeText(F.Edit, QStringLiteral("1x2"));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("12") + QString(3, Shelf));
    EXPECT_EQ(F.Edit->Text(), QStringLiteral("12"));
    EXPECT_EQ(BeepLog().Count, 1);
    // Backspace inside the template leaves a placeholder, the template keeps its width.
    SendKey(F.Edit, Qt::Key_Backspace);
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("1") + QString(4, Shelf));
    // End goes to the end of the text.
    SendKey(F.Edit, Qt::Key_End);
    // The end is that of the shown text, behind the last placeholder, not behind the last digit
    // typed.
    EXPECT_EQ(F.Edit->SelStart(), 5);

    Form H;
    // This class turns letters to lower case, so "F" becomes "f"; "g" is not a hexadecimal digit
    // and is refused.
    H.Edit->SetMaskType(mtHexaDezimal);
    H.Enter();
    TypeText(H.Edit, QStringLiteral("F0g"));
    EXPECT_EQ(H.Edit->Text(), QStringLiteral("f0"));
}

TEST(MaskEdit, ClassModePasteAndDeleteKeepTheTemplate)
{
    Form F;
    F.Edit->SetMaskType(mtZiffern);
    F.Edit->SetMinLength(5);
    F.Edit->SetMaxLength(6);
    F.Enter();
    F.Edit->SelectAll();
    // With a length limit refused characters hold their place as placeholders.
    PasteText(F.Edit, QStringLiteral("a1b2"));
    // The four pasted characters give placeholder, 1, placeholder, 2, and the minimum length of 5
    // adds one more placeholder at the end. The maximum of 6 does not widen the template.
    EXPECT_EQ(F.Edit->EditText(), Shelf + QStringLiteral("1") + Shelf + QStringLiteral("2") + Shelf);
    F.Edit->SelectAll();
    // Deleting everything leaves the empty template, not an empty text.
    SendKey(F.Edit, Qt::Key_Delete);
    EXPECT_EQ(F.Edit->EditText(), QString(5, Shelf));
    // Without one they are dropped.
    Form G;
    G.Edit->SetMaskType(mtGrossBst);
    G.Enter();
    PasteText(G.Edit, QStringLiteral("ab 1c"));
    EXPECT_EQ(G.Edit->EditText(), QStringLiteral("ABC"));
    // Now the blank is kept and only the digit is dropped.
    G.Edit->SetBlanksAllowed(true);
    G.Edit->SelectAll();
    PasteText(G.Edit, QStringLiteral("ab 1c"));
    EXPECT_EQ(G.Edit->EditText(), QStringLiteral("AB C"));
}

// In "00--00" the positions 2 and 3 are hyphens. From 3 the caret has to move on to 4, the next
// input position, which is then selected so that typing overwrites it.
TEST(MaskEdit, ClickPutsTheCaretOnAnInputPosition)
{
    Form F;
    F.Edit->SetMaskType(mtMaske);
    F.Edit->SetEditMask(QStringLiteral("00--00;0;_"));
    F.Enter();
    QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(1, 5), QPointF(1, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The caret is set directly, because the pixel that would hit position 3 depends on the font.
    F.Edit->setCursorPosition(3); // as a click between the two hyphens leaves it
    QCoreApplication::sendEvent(F.Edit, &Release);
    EXPECT_EQ(F.Edit->SelStart(), 4);
    EXPECT_EQ(F.Edit->SelLength(), 1);
}

TEST(MaskEdit, MaskTypeChangeKeepsOnlyWhatTheClassTakes)
{
    TMyExtMaskEdit E;
    E.SetText(QStringLiteral("aB1-cd"));
    E.SetMaxLength(4);
    // The limit of 4 takes effect before the class does: "aB1-cd" is cut to "aB1-", and of that
    // only the letters remain, in upper case. Filtering first would have left "ABCD".
    E.SetMaskType(mtAlphabetGross);
    EXPECT_EQ(E.EditText(), QStringLiteral("AB"));
    EXPECT_EQ(E.MaskBlank(), Shelf);
    // Into mask mode the value is formatted into the mask.
    E.SetEditMask(QStringLiteral("BB-B;1;_"));
    // "AB" fills the first two positions and the third letter stays open. As the middle part of
    // the mask is 1, Text keeps the hyphen, and the open position reads as a space.
    E.SetMaskType(mtMaske);
    EXPECT_EQ(E.EditText(), QStringLiteral("AB-_"));
    EXPECT_EQ(E.Text(), QStringLiteral("AB- "));
}

// While designing, SetText itself throws on a text that does not fit, here a letter in a digit
// position. The edit must go on taking valid texts after that.
TEST(MaskEdit, DesignTimeRefusesTextsThatDoNotFit)
{
    TMyExtMaskEdit E;
    E.SetMaskType(mtMaske);
    E.SetEditMask(QStringLiteral("000;0;_"));
    E.SetDesigning(true);
    try {
        E.SetText(QStringLiteral("1a"));
        ADD_FAILURE() << "no error";
    } catch (const EDBEditError& Err) {
        EXPECT_EQ(Err.Message(), QStringLiteral("Ungültiger Eingabewert"));
    }
    E.SetText(QStringLiteral("123"));
    EXPECT_EQ(E.Text(), QStringLiteral("123"));
}

// Leaving with an open position brings the focus back and puts the caret on that position: "12" in
// a mask of three digits gives position 2, counted from 0.
TEST(MaskEdit, LeavingIncompleteKeepsFocusAndReports)
{
    Form F;
    F.Edit->SetMaskType(mtMaske);
    F.Edit->SetEditMask(QStringLiteral("000;0;_"));
    F.Enter();
    TypeText(F.Edit, QStringLiteral("12"));
    F.Leave();
    ASSERT_EQ(F.Errors.size(), 1);
    EXPECT_EQ(F.Errors[0],
              QStringLiteral("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig"));
    EXPECT_TRUE(F.Edit->hasFocus());
    EXPECT_EQ(F.Edit->SelStart(), 2);

    // With a handler no error is raised: the handler gets the 1-based position.
    Form G;
    // Positions are reported from 1, so -1 stands for a handler that was not called. With "ab" and
    // a minimum length of 4 the first missing character is the third.
    int Reported = -1;
    G.Edit->OnError = [&](TMyExtMaskEdit*, int32_t Pos) { Reported = Pos; };
    G.Edit->SetMaskType(mtAlphaNum);
    G.Edit->SetMinLength(4);
    G.Enter();
    TypeText(G.Edit, QStringLiteral("ab"));
    G.Leave();
    EXPECT_EQ(Reported, 3);
    EXPECT_TRUE(G.Errors.isEmpty());
    EXPECT_TRUE(G.Edit->hasFocus());
}

// Typing and then erasing counts as empty, so the first leave passes without a report. A lone "1"
// is an unfinished value again and is reported at position 2.
TEST(MaskEdit, EmptyAllowedSkipsChecksUntilSomethingIsTyped)
{
    Form F;
    int Reported = -1;
    F.Edit->OnError = [&](TMyExtMaskEdit*, int32_t Pos) { Reported = Pos; };
    F.Edit->SetEmptyAllowed(true);
    F.Edit->SetMaskType(mtMaske);
    F.Edit->SetEditMask(QStringLiteral("00-00;0;_"));
    F.Enter();
    TypeText(F.Edit, QStringLiteral("1"));
    SendKey(F.Edit, Qt::Key_Backspace);
    F.Leave();
    EXPECT_EQ(Reported, -1);
    EXPECT_TRUE(F.Next->hasFocus());
    F.Enter();
    TypeText(F.Edit, QStringLiteral("1"));
    F.Leave();
    EXPECT_EQ(Reported, 2);
}

TEST(MaskEdit, CompletionOnLeaving)
{
    Form F;
    // AutoComplete fills the open digit positions with zeros, so "7" becomes "700" and the value
    // is complete.
    F.Edit->SetAutoComplete(true);
    F.Edit->SetMaskType(mtMaske);
    F.Edit->SetEditMask(QStringLiteral("000"));
    F.Enter();
    TypeText(F.Edit, QStringLiteral("7"));
    F.Leave();
    EXPECT_EQ(F.Edit->Text(), QStringLiteral("700"));

    // OnComplete gets the shown text of an incomplete value and may rewrite it.
    Form G;
    // This form leaves AutoComplete unset: the handler alone is enough. Its text "999" completes
    // the value, so the focus may move on.
    G.Edit->OnComplete = [](TMyExtMaskEdit*, int32_t Pos, QString& T) { T = QStringLiteral("999"); };
    G.Edit->SetMaskType(mtMaske);
    G.Edit->SetEditMask(QStringLiteral("000"));
    G.Enter();
    TypeText(G.Edit, QStringLiteral("1"));
    G.Leave();
    EXPECT_EQ(G.Edit->Text(), QStringLiteral("999"));
    EXPECT_TRUE(G.Next->hasFocus());
}

// The value "1" is incomplete and would normally hold the focus. On the way to the Cancel button
// neither the check nor OnExit runs, so the user can always get out.
TEST(MaskEdit, LeavingTowardsCancelSkipsEverything)
{
    Form F;
    auto* Cancel = new QPushButton(QStringLiteral("Abbrechen"), &F.Window);
    // A child added to a window that is already visible stays hidden until it is shown, and a
    // hidden button cannot take the focus.
    Cancel->show();
    F.Edit->SetCancelButton(Cancel);
    F.Edit->SetMaskType(mtMaske);
    F.Edit->SetEditMask(QStringLiteral("000;0;_"));
    int Exits = 0;
    F.Edit->OnExit = [&](TObject*) { ++Exits; };
    F.Enter();
    TypeText(F.Edit, QStringLiteral("1"));
    Cancel->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(Cancel->hasFocus());
    EXPECT_EQ(Exits, 0);
    EXPECT_TRUE(F.Errors.isEmpty());
    // The button's Tag property holds the address of the edit as an integer.
    EXPECT_EQ(Cancel->property("Tag").value<qintptr>(), qintptr(F.Edit));
}

// The first Escape is used up by the edit because the text was changed; only the second one
// reaches the window, a QDialog, which closes on it.
TEST(MaskEdit, EscapeRestoresTheEntryTextAndKeepsTheDialogOpen)
{
    Form F;
    F.Edit->SetMaskType(mtMaske);
    F.Edit->SetEditMask(QStringLiteral("000;0;_"));
    F.Edit->SetText(QStringLiteral("123"));
    F.Enter();
    // Typing overwrites from the first position, so the "3" of the entry text stays and the value
    // is "453".
    TypeText(F.Edit, QStringLiteral("45"));
    EXPECT_EQ(F.Edit->Text(), QStringLiteral("453"));
    SendKey(F.Edit, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(F.Edit->Text(), QStringLiteral("123"));
    EXPECT_TRUE(F.Window.isVisible());
    // Unmodified, Escape goes on to the dialog.
    SendKey(F.Edit, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(F.Window.isVisible());
}

TEST(MaskEdit, HintFollowsTheCaret)
{
    Form F;
    QStringList Hints;
    F.Edit->OnShowAllowed = [&](TMyExtMaskEdit*, const QString& H) { Hints << H; };
    F.Edit->SetMaskType(mtMaske);
    F.Edit->SetEditMask(QStringLiteral("0-G;0;_"));
    F.Enter();
    ASSERT_FALSE(Hints.isEmpty());
    // The caret is on the first position, which takes digits. After "1" it skips the hyphen and
    // stands on "G", so the hint changes to capital letters.
    EXPECT_EQ(Hints.back(), QStringLiteral("Nur Ziffern"));
    TypeText(F.Edit, QStringLiteral("1"));
    EXPECT_EQ(Hints.back(), QStringLiteral("Nur Großbuchstaben"));
    F.Leave();
    // Leaving clears the hint with an empty string. The value is incomplete, so the focus may come
    // back and show a hint again; the test therefore looks for the empty one anywhere in the list.
    EXPECT_TRUE(Hints.contains(QString()));

    // Allowing blanks extends the hint, except for the class that takes all characters anyway.
    EXPECT_EQ(MaskTypeHint(mtZiffern, true), QStringLiteral("Nur Ziffern oder Leerzeichen"));
    EXPECT_EQ(MaskTypeHint(mtAlleZeichen, true), QStringLiteral("Alle Zeichen"));
}

TEST(MaskEdit, SurvivesAnyTypedOrPastedInput)
{
    // More than 100000 units, with a surrogate pair and control characters between the two long
    // runs.
    const QString Long =
        QString(50000, QChar(0x4E2D)) + QString::fromUtf8("\xF0\x9F\x98\x80\n\t\x01") + QString(50000, 'x');
    // Includes U+0663, a digit to Unicode but not one of 0 to 9, and the control characters DEL
    // and carriage return.
    const QString Odd = QString::fromUtf8("ä\xF0\x9F\x98\x80\u0663Ω\x7F\r");
    for (const TMyExtMaskType T : {mtAlleZeichen, mtZiffern, mtGrossBst, mtHexaDezimal, mtMaske}) {
        SCOPED_TRACE(int(T));
        Form F;
        F.Edit->SetEditMask(QStringLiteral("AA-000;0;_"));
        F.Edit->SetMaskType(T);
        F.Edit->SetMinLength(3);
        // The class for all characters gets 0 instead of the limit of 8 and is left out of the
        // size checks below.
        F.Edit->SetMaxLength(T == mtAlleZeichen ? 0 : 8);
        F.Enter();
        PasteText(F.Edit, Long);
        TypeText(F.Edit, Odd);
        SendKey(F.Edit, Qt::Key_Backspace);
        SendKey(F.Edit, Qt::Key_Delete);
        // These shortcuts can change the text by other ways than typing: deleting a word, deleting
        // to the end, cutting and undoing. The size has to hold after them too.
        SendKey(F.Edit, Qt::Key_Backspace, Qt::ControlModifier);
        SendKey(F.Edit, Qt::Key_K, Qt::ControlModifier);
        SendKey(F.Edit, Qt::Key_X, Qt::ControlModifier);
        SendKey(F.Edit, Qt::Key_Z, Qt::ControlModifier);
        if (T == mtMaske) {
            // The mask has six positions, and no input may add or remove one, whatever the length
            // limits say.
            EXPECT_EQ(F.Edit->EditText().size(), 6);
        } else if (T != mtAlleZeichen) {
            EXPECT_LE(F.Edit->EditText().size(), 8);
        }
        // No half of a surrogate pair is left behind.
        const QString E = F.Edit->EditText();
        // A high surrogate at the very end, or one not followed by its low half, means that a cut
        // went through the middle of a character.
        for (qsizetype I = 0; I < E.size(); ++I)
            if (E.at(I).isHighSurrogate()) {
                EXPECT_TRUE(I + 1 < E.size() && E.at(I + 1).isLowSurrogate());
            }
        // The value may well be incomplete here. Any error goes to the form's list and is not
        // looked at; leaving just has to work.
        F.Leave();
    }
}
