/*
 * Drives a caret through small formatted texts and checks what it does to the text and to its own
 * place. Each test builds a text with ArialText, puts a TMyFormCaretPos on it, sends moves,
 * characters or clipboard data, and then compares the paragraph strings from Paras, the caret's
 * paragraph and character index, or the bytes the text writes. Those bytes serve as the strictest
 * comparison: undo and refused pastes must give back exactly the same ones. A variable counts as a
 * single character throughout and shows as ¤. The caret edits the text it was built on, so the
 * steps inside a test depend on each other and cannot be reordered.
 */
#include "text/formatted/MyFormCaret.h"

#include "common/StreamBytes.h"
#include "text/formatted/FormTextTestSupport.h"

#include <gtest/gtest.h>

namespace {

using formtexttest::ArialText;
using formtexttest::Paras;

// Sends the string one character at a time through ProcessChar, so insert or overwrite mode, a
// selection and the undo steps all take effect as they would for single keys.
void Type(TMyFormCaretPos& Caret, const QString& S)
{
    for (const QChar ch : S)
        Caret.ProcessChar(ch, true);
}

} // namespace

// A place on the border of two parts has two spellings, the end of the left part and the start of
// the right one. ResolvePos picks one by its last argument, while the comparisons treat both as
// the same place.
TEST(FormTextCaret, PositionsResolveAroundVariables)
{
    auto t = ArialText(QStringLiteral("ab«Name»cd"));
    TMyFormTextPos pos(t.get());
    pos.UpdateCurrentPos();
    // Two letters, one for the whole variable, and two letters: 2 + 1 + 2 = 5.
    ASSERT_EQ(t->GetPara(0)->CharCount(), 5);
    // Part 0, sub-part 0, character 2: directly behind the "b".
    pos.SetNewPos(0, 0, 2, false);
    int32_t k, j, c;
    pos.ResolvePos(k, j, c, false);
    EXPECT_EQ(k, 0); // the end of "ab"
    EXPECT_EQ(c, 2);
    pos.ResolvePos(k, j, c, true);
    EXPECT_EQ(k, 1); // the start of the variable
    EXPECT_EQ(c, 0);

    TMyFormTextPos other(t.get());
    other.UpdateCurrentPos();
    // The same place spelled from the other side, as character 0 of the variable.
    other.SetNewPos(1, 0, 0, true);
    EXPECT_TRUE(pos.IsEqual(&other)); // NextPart plays no part in comparisons
    // One character into "cd", so behind both the border and the variable.
    other.SetNewPos(2, 0, 1, false);
    EXPECT_TRUE(pos.IsLessThen(&other));
    EXPECT_TRUE(other.IsGreaterThen(&pos));
}

// The expected indexes follow from "Grüße aus Köln": "aus" starts at 6, "Köln" at 10, and the
// paragraph ends at 14. The umlauts count as one character each.
TEST(FormTextCaret, MovesByCharacterWordLineAndParagraph)
{
    auto t = ArialText(QStringLiteral("Grüße aus Köln\rZweite Zeile"));
    TMyFormCaretPos caret(t.get());
    int selChanges = 0;
    caret.OnSelChange = [&](TObject*) { ++selChanges; };
    caret.MoveTextStart();
    caret.MoveLeft(); // stays at the text start
    EXPECT_EQ(caret.ParaCharIdx(), 0);
    caret.MoveWordRight();
    EXPECT_EQ(caret.ParaCharIdx(), 6); // in front of "aus"
    // From 6 to 10 in front of "Köln", then to 14, since no further word follows in this
    // paragraph.
    caret.MoveWordRight();
    caret.MoveWordRight();
    EXPECT_EQ(caret.ParaCharIdx(), 14);
    caret.MoveRight(); // across the paragraph end
    EXPECT_EQ(caret.ParaIdx(), 1);
    EXPECT_EQ(caret.ParaCharIdx(), 0);
    caret.MoveLeft();
    EXPECT_EQ(caret.ParaIdx(), 0);
    EXPECT_EQ(caret.ParaCharIdx(), 14);
    // Back from the paragraph end to the start of "Köln".
    caret.MoveWordLeft();
    EXPECT_EQ(caret.ParaCharIdx(), 10);
    caret.MoveLineStart();
    EXPECT_EQ(caret.ParaCharIdx(), 0);
    caret.MoveLineEnd();
    EXPECT_EQ(caret.ParaCharIdx(), 14);
    caret.MoveTextEnd();
    caret.MoveRight(); // stays at the end and still reports
    EXPECT_EQ(caret.ParaIdx(), 1);
    EXPECT_EQ(caret.ParaCharIdx(), 12);
    // Twelve moves were made up to here, among them two that could not go anywhere.
    EXPECT_GT(selChanges, 10);

    caret.MoveTextStart();
    // Both paragraphs are short enough for one line, so a line move is also a paragraph move here.
    caret.MoveDown();
    EXPECT_EQ(caret.ParaIdx(), 1);
    caret.MoveUp();
    EXPECT_EQ(caret.ParaIdx(), 0);
    EXPECT_EQ(caret.ParaCharIdx(), 0);
}

// The narrow width of 150 forces one paragraph onto several lines. The break position depends on
// font metrics, so the test reads it from the caret instead of fixing a number.
TEST(FormTextCaret, LineMovesFollowTheWrap)
{
    auto t = ArialText(QStringLiteral("eins zwei drei vier fuenf sechs sieben acht"), 150);
    ASSERT_GT(t->GetPara(0)->Lines()->Count(), 1);
    TMyFormCaretPos caret(t.get());
    caret.MoveTextStart();
    caret.MoveLineEnd();
    // This one index stands for two places, the end of the first line and the start of the second.
    // The caret has to know which line it is on.
    const int32_t end = caret.ParaCharIdx();
    EXPECT_GT(end, 0);
    EXPECT_LT(end, t->GetPara(0)->CharCount());
    // The caret index counts the characters in front of it, so end - 1 is the last character of
    // the first line.
    EXPECT_EQ(TMyFormTextPos::CountedText(t->GetPara(0))[end - 1], u' '); // behind the wrapping space
    // Stepping right brings the caret onto the second line, and that line's start has the same
    // index the first line's end had.
    caret.MoveRight();
    caret.MoveLineStart();
    EXPECT_EQ(caret.ParaCharIdx(), end);
    caret.MoveDown();
    caret.MoveDown();
    caret.MoveUp();
    caret.MoveUp();
    EXPECT_EQ(caret.ParaCharIdx(), end); // the column is kept: back at the second line's start
    caret.MoveUp();
    EXPECT_EQ(caret.ParaCharIdx(), 0);
}

// One text is carried through all steps, so each expected string builds on the one before.
// QChar(8) is the backspace character.
TEST(FormTextCaret, TypingDeletingAndSplitting)
{
    auto t = ArialText(QStringLiteral("x y z"));
    TMyFormCaretPos caret(t.get());
    int changes = 0;
    caret.OnChange = [&](TObject*) { ++changes; };
    caret.MoveTextStart();
    caret.SetInsertMode(false);
    Type(caret, QStringLiteral("a"));
    EXPECT_EQ(Paras(t.get()), QStringLiteral("a y z")); // overwrite replaces x
    EXPECT_EQ(caret.ParaCharIdx(), 1);
    caret.MoveTextEnd();
    Type(caret, QStringLiteral("!"));
    EXPECT_EQ(Paras(t.get()), QStringLiteral("a y z!")); // overwrite at the end appends
    caret.SetInsertMode(true);

    caret.MoveTextStart();
    // The caret goes to index 2, in front of "y". After "Öl " it stands at 5, and the two
    // backspaces take the space and the "l", which leaves it at 3.
    caret.MoveWordRight();
    Type(caret, QStringLiteral("Öl "));
    EXPECT_EQ(Paras(t.get()), QStringLiteral("a Öl y z!"));
    caret.ProcessChar(QChar(8), true);
    caret.ProcessChar(QChar(8), true);
    EXPECT_EQ(Paras(t.get()), QStringLiteral("a Öy z!"));
    caret.MoveRight(); // behind y: Delete removes the space
    caret.DeleteChar();
    EXPECT_EQ(Paras(t.get()), QStringLiteral("a Öyz!"));
    caret.InsertParagraph();
    EXPECT_EQ(Paras(t.get()), QStringLiteral("a Öy|z!"));
    EXPECT_EQ(caret.ParaIdx(), 1);
    // Backspace at the start of a paragraph removes the break in front of it. The caret lands
    // where the paragraphs meet, behind the four characters of "a Öy".
    caret.ProcessChar(QChar(8), true); // joins the paragraphs again
    EXPECT_EQ(Paras(t.get()), QStringLiteral("a Öyz!"));
    EXPECT_EQ(caret.ParaCharIdx(), 4);
    caret.MoveTextEnd();
    caret.DeleteChar(); // at the text end: nothing happens
    // Backspace at the text start has nothing to remove and must leave the text alone, like Delete
    // at the end.
    caret.MoveTextStart();
    caret.ProcessChar(QChar(8), true);
    EXPECT_EQ(Paras(t.get()), QStringLiteral("a Öyz!"));
    EXPECT_GT(changes, 0);
}

// A variable is passed by one caret step and removed by one Delete, and text typed at its edges
// must become ordinary text beside it, not part of it.
TEST(FormTextCaret, TypingAroundVariables)
{
    auto t = ArialText(QStringLiteral("ab«Name»"));
    TMyFormCaretPos caret(t.get());
    caret.MoveTextStart();
    caret.MoveRight();
    caret.MoveRight();
    caret.MoveRight(); // behind the variable
    Type(caret, QStringLiteral("c"));
    EXPECT_EQ(Paras(t.get()), QStringLiteral("ab¤c"));
    caret.MoveTextStart();
    caret.MoveRight();
    caret.MoveRight(); // in front of the variable
    caret.DeleteChar();
    EXPECT_EQ(Paras(t.get()), QStringLiteral("abc"));

    auto v = ArialText(QStringLiteral("«Name»x"));
    TMyFormCaretPos front(v.get());
    front.MoveTextStart();
    // No text part lies in front of this variable, so the typed letter needs a place of its own
    // there.
    Type(front, QStringLiteral("Z"));
    EXPECT_EQ(Paras(v.get()), QStringLiteral("Z¤x"));
    // The caret is still behind the "Z", directly in front of the variable.
    front.SetInsertMode(false);
    Type(front, QStringLiteral("Y"));
    EXPECT_EQ(Paras(v.get()), QStringLiteral("ZYx")); // overwrite replaces the variable
}

// Sends 3000 random keys and checks after each that the caret still lies inside the text. At the
// end the text must survive being written and read back.
TEST(FormTextCaret, RandomKeysKeepTheTextConsistent)
{
    auto t = ArialText(QStringLiteral("Start «Name» Ende\rZweite"));
    TMyFormCaretPos caret(t.get());
    caret.MoveTextStart();
    // A fixed seed gives the same keys in every run, so a failure can be repeated.
    uint32_t seed = 12345;
    // The shift drops the low bits, which repeat after short periods in this kind of generator.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const QString printable = QStringLiteral("abc äöüß-¦\r ");
    for (int i = 0; i < 3000; ++i) {
        // Cases 9 to 11 fall to the default, so about a quarter of the steps type a character. The
        // carriage return in the list goes through ProcessChar too, besides the direct
        // InsertParagraph calls.
        switch (next() % 12) {
        case 0: caret.MoveLeft(); break;
        case 1: caret.MoveRight(); break;
        case 2: caret.MoveUp(); break;
        case 3: caret.MoveDown(); break;
        case 4: caret.MoveWordLeft(); break;
        case 5: caret.MoveLineEnd(); break;
        case 6: caret.ProcessChar(QChar(8), true); break;
        case 7: caret.DeleteChar(); break;
        case 8: caret.InsertParagraph(); break;
        default: caret.ProcessChar(printable[int(next() % printable.size())], true); break;
        }
        ASSERT_GE(t->ParaCount(), 1);
        ASSERT_LT(caret.ParaIdx(), t->ParaCount());
        // Equality is allowed, because the caret may stand behind the last character.
        ASSERT_LE(caret.ParaCharIdx(), t->GetPara(caret.ParaIdx())->CharCount());
    }
    // Writing, reading and writing again must give identical bytes, which shows that editing left
    // nothing the format cannot carry.
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { t->Write(w); });
    TMyFormText back;
    TBytesReader r(bytes);
    ASSERT_TRUE(back.Read(r.get()));
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), bytes);
    EXPECT_EQ(Paras(&back), Paras(t.get()));
}

TEST(FormTextCaret, UndoRestoresTheBytesBeforeEachEdit)
{
    auto t = ArialText(QStringLiteral("Anfang «Name»\rEnde"));
    TMyFormCaretPos caret(t.get());
    caret.MoveTextStart();
    caret.MoveWordRight();
    auto bytes = [&] { return WrittenBytes([&](TWriter* w) { t->Write(w); }); };
    std::vector<QByteArray> before;
    std::vector<int32_t> places;
    // Records the bytes and the caret index before running an edit. The two vectors grow together,
    // and the loop below pops them from the back as undo runs from the newest edit to the oldest.
    const auto edit = [&](const std::function<void()>& Do) {
        before.push_back(bytes());
        places.push_back(caret.ParaCharIdx());
        Do();
    };
    edit([&] { caret.ProcessChar(u'ä', true); });
    edit([&] { caret.InsertParagraph(); });
    edit([&] { caret.ProcessChar(QChar(8), true); });
    // The caret stands behind the "ä" and in front of the variable, so this step deletes the
    // variable and undo has to bring it back whole.
    edit([&] { caret.DeleteChar(); });
    // A string inserted in one call is one undo step, although it has four characters.
    edit([&] { caret.InsertText(QStringLiteral("xy z")); });
    while (!before.empty()) {
        ASSERT_TRUE(caret.CallUndo());
        EXPECT_EQ(bytes().toHex(), before.back().toHex());
        EXPECT_EQ(caret.ParaCharIdx(), places.back());
        before.pop_back();
        places.pop_back();
    }
    // Five edits made five steps, and all of them are used up.
    EXPECT_FALSE(caret.CallUndo());

    // Only the newest fifty steps are kept.
    const QByteArray start = bytes();
    // One character more than the limit. Each is a step of its own, so the oldest step drops out
    // and its character can no longer be undone.
    for (int i = 0; i < 51; ++i)
        caret.ProcessChar(u'a', true);
    int undone = 0;
    while (caret.CallUndo())
        ++undone;
    EXPECT_EQ(undone, 50);
    EXPECT_NE(bytes(), start); // the first typed character stays
    EXPECT_EQ(TMyFormTextPos::CountedText(t->GetPara(0)).count(u'a'), 1 + 1); // "Anfang" has one
}

namespace {

// Selects from character From of paragraph FromPara to To of ToPara.
void Select(TMyFormCaretPos& Caret, int32_t FromPara, int32_t From, int32_t ToPara, int32_t To)
{
    // Always walks from the text start. Line end plus one step right crosses a paragraph only if
    // that paragraph fits on one line, so the texts used with Select must not wrap.
    auto place = [&](int32_t Para, int32_t Index) {
        Caret.MoveTextStart();
        for (int32_t p = 0; p < Para; ++p) {
            Caret.MoveLineEnd();
            Caret.MoveRight();
        }
        for (int32_t i = 0; i < Index; ++i)
            Caret.MoveRight();
    };
    place(FromPara, From);
    // The first call fixes the start of the selection, the second extends it to the caret. The
    // order matters, since the caret is moved in between.
    Caret.UpdateSelection(false);
    place(ToPara, To);
    Caret.UpdateSelection(true);
}

} // namespace

TEST(FormTextRange, SelectedTextAndDeletion)
{
    auto t = ArialText(QStringLiteral("eins zwei\rmitte\rdrei vier"));
    TMyFormCaretPos caret(t.get());
    // From in front of "zwei" to behind "drei", so the range covers the end of one paragraph, a
    // whole one and the start of a third.
    Select(caret, 0, 5, 2, 4);
    EXPECT_EQ(caret.SelRange()->SelText(), QStringLiteral("zwei\r\nmitte\r\ndrei"));
    const QByteArray before = WrittenBytes([&](TWriter* w) { t->Write(w); });
    Type(caret, QStringLiteral("X")); // typing replaces the selection
    EXPECT_EQ(Paras(t.get()), QStringLiteral("eins X vier"));
    EXPECT_TRUE(caret.SelRange()->IsEmpty());
    // Two calls take back both the removal of the selection and the typed letter. Their results
    // are not checked, only the bytes after both.
    caret.CallUndo();
    caret.CallUndo();
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { t->Write(w); }).toHex(), before.toHex());
}

TEST(FormTextRange, ClipboardCarriesAttributesAndPlainText)
{
    auto source = ArialText(QStringLiteral("ab «Name» cd\rzweite Zeile"));
    source->GetPara(0)->GetPart(0)->SetBold(bsTrue);
    source->FormatText();
    TMyFormCaretPos from(source.get());
    // Takes "b ", the variable and " cd" from the first paragraph and the six characters of
    // "zweite" from the second.
    Select(from, 0, 1, 1, 6);
    from.SelRange()->CopyToClipboard();

    auto target = ArialText(QStringLiteral("x y z"));
    TMyFormCaretPos to(target.get());
    to.MoveTextStart();
    to.MoveWordRight();
    to.MoveWordRight(); // in front of z
    // The first copied paragraph joins "x y ", and the "z" behind the caret moves behind "zweite".
    // The caret ends at 6, between the two.
    ASSERT_TRUE(to.SelRange()->PasteFromClipboard());
    EXPECT_EQ(Paras(target.get()), QStringLiteral("x y b ¤ cd|zweitez")); // no paragraph break added
    EXPECT_EQ(to.ParaIdx(), 1);
    EXPECT_EQ(to.ParaCharIdx(), 6);
    EXPECT_EQ(target->GetPara(0)->GetPart(1)->Bold(), bsTrue); // the pasted "b" stays bold
    bool hasVariable = false;
    for (int32_t k = 0; k < target->GetPara(0)->PartsCount(); ++k)
        hasVariable = hasVariable || target->GetPara(0)->GetPart(k)->Kind() == 1;
    EXPECT_TRUE(hasVariable);

    // Parts of one paragraph paste without an added space behind them.
    auto one = ArialText(QStringLiteral("ab «Name»cd"));
    TMyFormCaretPos oneCaret(one.get());
    Select(oneCaret, 0, 1, 0, 4);
    EXPECT_EQ(oneCaret.SelRange()->SelText(), QStringLiteral("b ¤"));
    // Hands the bytes over directly, without going through the clipboard.
    const QByteArray data = oneCaret.SelRange()->ClipboardData();
    auto into = ArialText(QStringLiteral("XY"));
    TMyFormCaretPos intoCaret(into.get());
    intoCaret.MoveTextStart();
    intoCaret.MoveRight();
    ASSERT_TRUE(intoCaret.SelRange()->InsertClipboardData(data));
    EXPECT_EQ(Paras(into.get()), QStringLiteral("Xb ¤Y"));
    EXPECT_EQ(intoCaret.ParaCharIdx(), 4);
}

// Plain text brings its own line breaks, and damaged data must be refused as a whole.
TEST(FormTextRange, PlainAndDamagedClipboardData)
{
    auto t = ArialText(QStringLiteral("x y z"));
    TMyFormCaretPos caret(t.get());
    caret.MoveTextStart();
    caret.MoveWordRight();
    caret.MoveRight(); // between y and z
    // The caret stands at index 3, in front of the space, so " z" ends up behind the inserted "c
    // d".
    caret.SelRange()->InsertPlainText(QStringLiteral("a b\r\nc d"));
    EXPECT_EQ(Paras(t.get()), QStringLiteral("x ya b|c d z"));
    EXPECT_EQ(caret.ParaIdx(), 1);
    EXPECT_EQ(caret.ParaCharIdx(), 3);

    const QByteArray before = WrittenBytes([&](TWriter* w) { t->Write(w); });
    // With a range selected, refused data must not cost the user the selected text: the data has
    // to be checked before anything is deleted.
    Select(caret, 0, 1, 1, 2);
    QByteArray data = caret.SelRange()->ClipboardData();
    for (const QByteArray& bad : {data.left(data.size() / 2), QByteArray("\x07garbage"), QByteArray()})
        EXPECT_FALSE(caret.SelRange()->InsertClipboardData(bad));
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { t->Write(w); }).toHex(), before.toHex());
}
