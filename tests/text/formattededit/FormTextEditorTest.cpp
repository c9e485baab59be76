/*
 * Drives a shown TMyFormTextEdit with synthetic Qt key, mouse and input-method events and checks
 * what they leave behind: counted text, written bytes, caret, selection, undo stack, menu and
 * scroll bars. The events go straight to the widget with sendEvent, so their handlers have run
 * when a helper returns and the next line can check the result. TEditorForm builds the window,
 * editor and source text for a test, and its PointOf turns a character position into the point a
 * mouse event needs. The clipboard outlives a single editor, so a test that expects certain
 * contents puts them there first.
 */
#include "text/formattededit/MyFormTextEdit.h"

#include "text/formatted/FormTextTestSupport.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/ExtClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using namespace formtexttest;

// Sends press and release in turn. Text is what the key would type, so moves and shortcuts leave
// it empty. sendEvent does not take ownership, which is why the events can live on the stack.
void Key(QWidget* W, int K, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = QString())
{
    QKeyEvent press(QEvent::KeyPress, K, Mods, Text);
    QCoreApplication::sendEvent(W, &press);
    QKeyEvent release(QEvent::KeyRelease, K, Mods, Text);
    QCoreApplication::sendEvent(W, &release);
}

// Sends one keystroke for each character.
void Type(QWidget* W, const QString& S)
{
    for (const QChar c : S) {
        // Qt's key codes for A to Z equal the capital ASCII letters, so "q" goes out as 0x51,
        // Qt::Key_Q. Characters such as "ü" or "1" get key code 0, and the editor has just the
        // event's text to go by.
        const int k = c == u' ' ? int(Qt::Key_Space) : c.isLetter() && c.unicode() < 128 ? c.toUpper().unicode() : 0;
        Key(W, k, Qt::NoModifier, QString(c));
    }
}

// A dead key and the letter after it, as the input method hands them over.
void DeadKey(QWidget* W, const QString& Accent, const QString& Result)
{
    // The first event shows the accent as preedit text and commits nothing. The second has an
    // empty preedit, which ends the composition, and commits the finished letter.
    QInputMethodEvent preedit(Accent, {});
    QCoreApplication::sendEvent(W, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(Result);
    QCoreApplication::sendEvent(W, &commit);
}

// Button is the one that changed, Buttons those held after the event. A left drag is therefore
// press (Left, Left), move (NoButton, Left), release (Left, NoButton); a move without Left in
// Buttons would not count as a drag.
void Mouse(QWidget* W, QEvent::Type Type, const QPoint& P, Qt::MouseButton Button, Qt::MouseButtons Buttons,
           Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    QMouseEvent e(Type, QPointF(P), W->mapToGlobal(QPointF(P)), Button, Buttons, Mods);
    QCoreApplication::sendEvent(W, &e);
}

// A shown window holding an editor with the focus, on an empty text in Arial 10.
struct TEditorForm {
    // Members are destroyed in reverse order, so Window goes before Source and the text outlives
    // the window the editor was put in.
    TMyFormText Source{QStringLiteral("Arial"), 10, false, false};
    QWidget Window;
    TMyFormTextEdit* Edit = new TMyFormTextEdit(&Window);

    // Width and Height are the size of the editing area in tenths of a millimetre (800 is 80 mm),
    // while the bounds of the widget are pixels. An area larger than the widget is what gives the
    // scroll bars something to do.
    explicit TEditorForm(const QString& Plain = QString(), float Width = 800, float Height = 300)
    {
        Window.resize(420, 320);
        Edit->SetBounds(0, 0, 400, 300);
        Source.SetText(Plain, btjustLeft);
        Edit->SetEditSize(Width, Height);
        Edit->SetFormText(&Source);
        Window.show();
        QApplication::setActiveWindow(&Window);
        Window.activateWindow();
        Edit->SetFocus();
        // Showing, activating and focusing post events; they are worked off here so that the
        // editor has the focus before a test sends its first key.
        QCoreApplication::processEvents();
    }
    // The tests read the text through the editor, so they do not depend on whether Source sees the
    // edits.
    TMyFormText* Text() const { return Edit->FormText(); }
    TMyFormCaretPos* Caret() const { return Edit->CaretPos(); }
    // The client point of character Index of paragraph Para, a little inside it.
    QPoint PointOf(int32_t Para, int32_t Index) const
    {
        // The position counts characters within a paragraph, but StartPos wants a place within the
        // paragraph's parts, so ResolvePos converts it first.
        TMyFormTextPos pos(Text());
        pos.SetPos(Para, Index);
        int32_t k, j, c;
        pos.ResolvePos(k, j, c, false);
        const TGPPointF p = Text()->GetPara(Para)->StartPos(k, j, c);
        // The small offset puts the point inside the character instead of on its edge, where a hit
        // could fall to the neighbour or to the line above.
        const QPoint b(TenthMMToCaretPixels(p.X) + 1, TenthMMToCaretPixels(p.Y) + 4);
        // BitmapPoint(0, 0) is the bitmap point under the client's corner; taking it off turns
        // bitmap into client coordinates. With the corner over (0, 30), bitmap y 50 becomes client
        // y 20. The result holds just for the current scroll position, so ask again after
        // scrolling.
        return b - Edit->BitmapPoint(0, 0);
    }
};

} // namespace

// Runs one long editing session and keeps the written bytes after each recorded step, then walks
// the undo stack back and forth over these states. Each part starts from the caret, selection and
// text the part before it left, so steps cannot be moved or dropped alone.
TEST(FormTextEditor, ScriptedEditLeavesTextAttributesAndUndoBytes)
{
    TEditorForm f;
    TMyFormTextEdit* e = f.Edit;
    ASSERT_TRUE(e->hasFocus());
    // states[0] is the empty text, so states[n] is the text after n steps. The script makes 25
    // steps, which must stay within the 50 the stack keeps, or undo could not get back to
    // states[0].
    std::vector<QByteArray> states{Bytes(f.Text())};
    // Every action below records exactly one undo step; the state after it is kept.
    const auto step = [&] { states.push_back(Bytes(f.Text())); };
    for (const QChar c : QStringLiteral("Grüße aus K")) {
        Type(e, QString(c));
        step();
    }
    // Accent and letter together make one undo step: the preedit must not be recorded by itself.
    DeadKey(e, QStringLiteral("¨"), QStringLiteral("ö"));
    step();
    for (const QChar c : QStringLiteral("ln")) {
        Type(e, QString(c));
        step();
    }
    Key(e, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    step();
    for (const QChar c : QStringLiteral("Zeile")) {
        Type(e, QString(c));
        step();
    }
    EXPECT_EQ(Paras(f.Text()), QStringLiteral("Grüße aus Köln|Zeile"));

    // Word and line moves; Shift selects.
    Key(e, Qt::Key_Home, Qt::ControlModifier);
    // A word move takes the blank along: "Grüße " is 6 characters, so the caret lands before
    // "aus".
    Key(e, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(f.Caret()->ParaCharIdx(), 6);
    Key(e, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(e->SelText(), QStringLiteral("aus "));
    e->RangeTextAttributes()->ApplyBold(bsTrue);
    step();
    e->RangeTextAttributes()->ApplyFontSize(14);
    step();
    EXPECT_EQ(e->RangeTextAttributes()->Bold(), bsTrue);
    EXPECT_EQ(e->RangeTextAttributes()->FontSize(), 14.0f);
    // The selection covered characters 6 to 9 of the 14 in "Grüße aus Köln". Checking the
    // characters on both sides as well shows that the attributes did not spread beyond it.
    for (int32_t i = 0; i < 14; ++i) {
        const TMyFormTextPart* part = PartAt(f.Text(), 0, i);
        EXPECT_EQ(part->AktBold(), i >= 6 && i < 10) << i;
        EXPECT_EQ(part->AktFontSize(), i >= 6 && i < 10 ? 14.0f : 10.0f) << i;
    }
    // A move without Shift also drops the selection.
    Key(e, Qt::Key_End);
    EXPECT_EQ(f.Caret()->ParaCharIdx(), 14);
    EXPECT_TRUE(e->CaretPos()->SelRange()->IsEmpty());
    Key(e, Qt::Key_Down);
    EXPECT_EQ(f.Caret()->ParaIdx(), 1);

    // Selecting "Grüße" with the mouse, cutting it and pasting it behind "Zeile".
    e->PrepareBitmap();
    Mouse(e, QEvent::MouseButtonPress, f.PointOf(0, 0), Qt::LeftButton, Qt::LeftButton);
    Mouse(e, QEvent::MouseMove, f.PointOf(0, 3), Qt::NoButton, Qt::LeftButton);
    Mouse(e, QEvent::MouseMove, f.PointOf(0, 5), Qt::NoButton, Qt::LeftButton);
    Mouse(e, QEvent::MouseButtonRelease, f.PointOf(0, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(e->SelText(), QStringLiteral("Grüße"));
    Mouse(e, QEvent::MouseButtonPress, f.PointOf(0, 9), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(e, QEvent::MouseButtonRelease, f.PointOf(0, 9), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(e->SelText(), QStringLiteral("Grüße aus")); // Shift+click extends from the anchor
    // The moving end goes back from 9 to 5 while the anchor stays at 0, which leaves "Grüße"
    // selected for the cut.
    Key(e, Qt::Key_Left, Qt::ShiftModifier);
    Key(e, Qt::Key_Left, Qt::ShiftModifier);
    Key(e, Qt::Key_Left, Qt::ShiftModifier);
    Key(e, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(e->SelText(), QStringLiteral("Grüße"));
    Key(e, Qt::Key_X, Qt::ControlModifier);
    step();
    EXPECT_EQ(Paras(f.Text()), QStringLiteral(" aus Köln|Zeile"));
    EXPECT_EQ(ExtClipboard()->AsText(), QStringLiteral("Grüße"));
    Key(e, Qt::Key_End, Qt::ControlModifier);
    Key(e, Qt::Key_V, Qt::ControlModifier);
    step();
    EXPECT_EQ(Paras(f.Text()), QStringLiteral(" aus Köln|ZeileGrüße"));
    // The caret ends behind the pasted text: 5 characters of "Zeile" and 5 of "Grüße".
    EXPECT_EQ(f.Caret()->ParaCharIdx(), 10);

    // A variable at the caret, with the caret behind it.
    for (int i = 0; i < 5; ++i)
        Key(e, Qt::Key_Left);
    // The five moves left brought the caret from 10 to 5, between the two words. The variable
    // counts as a single character, shown as "¤", however long its name is, so the caret goes to
    // 6.
    e->InsertVariable(QStringLiteral("Name"));
    step();
    EXPECT_EQ(Paras(f.Text()), QStringLiteral(" aus Köln|Zeile¤Grüße"));
    EXPECT_EQ(PartAt(f.Text(), 1, 0)->Kind(), 0);
    const TMyFormTextParagraph* p1 = f.Text()->GetPara(1);
    ASSERT_GE(p1->PartsCount(), 2);
    EXPECT_EQ(f.Caret()->ParaCharIdx(), 6);
    // At 6 the caret touches both the variable and "Grüße"; its part is the one before it. The
    // cast below relies on kind 1 being a variable.
    EXPECT_EQ(f.Caret()->TextPart()->Kind(), 1);
    EXPECT_EQ(static_cast<const TMyFormTextVariable*>(f.Caret()->TextPart())->VarName(), QStringLiteral("Name"));
    // One state more than steps: 26 states, 25 steps. An action that recorded two steps or none
    // would show here.
    EXPECT_EQ(f.Caret()->UndoStack()->Count(), int32_t(states.size()) - 1);

    // Undo, step by step, gives each state before; redo each state after.
    for (size_t i = states.size() - 1; i > 0; --i) {
        // The comparison stops at the first mismatch, since each later state builds on it. Hex
        // makes the differing bytes readable in the failure message.
        Key(e, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(Bytes(f.Text()).toHex(), states[i - 1].toHex()) << "undo to state " << i - 1;
    }
    EXPECT_FALSE(f.Caret()->CanUndo());
    for (size_t i = 1; i < states.size(); ++i) {
        Key(e, Qt::Key_Y, Qt::ControlModifier);
        ASSERT_EQ(Bytes(f.Text()).toHex(), states[i].toHex()) << "redo to state " << i;
    }
    EXPECT_FALSE(f.Caret()->CanRedo());
    // Redo brings back the caret too, here to its place behind the variable.
    EXPECT_EQ(f.Caret()->ParaCharIdx(), 6);
    Key(e, Qt::Key_Z, Qt::ControlModifier);
    Key(e, Qt::Key_Z, Qt::ControlModifier);
    Key(e, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // the other redo key
    // Two undos and one redo from state 25 lead to state 24, the one before the last.
    EXPECT_EQ(Bytes(f.Text()).toHex(), states[states.size() - 2].toHex());
    Type(e, QStringLiteral("x")); // a new edit ends the redo chain
    EXPECT_FALSE(f.Caret()->CanRedo());

    // The 51st step drops the oldest.
    for (int i = 0; i < 60; ++i)
        Type(e, QStringLiteral("a"));
    // 24 steps were left after the redo and "x" made 25, so 60 more would make 85 without the
    // limit.
    EXPECT_EQ(f.Caret()->UndoStack()->Count(), 50);
}

// Gives parts and paragraphs attributes directly, copies the whole text and pastes it into an
// empty editor. The written bytes must match, so an attribute lost on the way fails the test even
// if the plain text arrives.
TEST(FormTextEditor, ClipboardCarriesEveryAttributeToAnotherEditor)
{
    TEditorForm a(QStringLiteral("eins zwei «Kunde» drei\rzweiter Absatz"));
    TMyFormText* t = a.Text();
    TMyFormTextParagraph* para = t->GetPara(0);
    int32_t k = 0, j = 0, c = 2;
    // The position lies two characters into the first part. Parts 0 and 1 then get different
    // attributes, so the copy has to carry a change within a paragraph.
    para->InsertAfterPart(k, j, c);
    TMyFormTextPart* part = para->GetPart(0);
    part->SetFontName(QStringLiteral("Courier New"));
    part->SetFontSize(13);
    part->SetBold(bsTrue);
    part->SetItalic(bsTrue);
    // The colours all differ, so two of them exchanged on the way would be noticed as well as one
    // left out.
    part->SetFontColor(0xFF112233);
    part = para->GetPart(1);
    part->SetUppercase(true);
    part->SetSmallCaps(true);
    part->SetUnderline(mftuBoldDashed);
    part->SetUnderWord(true);
    part->SetUnderColor(0xFF445566);
    part->SetBackColor(0xFF778899);
    TMyFormTextParagraph* second = t->GetPara(1);
    second->Justification = btjustRight;
    second->IndentLeft = 25;
    second->LineDistance = mftldMindestens;
    second->MinLineHeight = 60;
    second->BackColor = 0xFFCCDDEE;
    // The changes above went past the editor, so the layout is brought up to date before the keys
    // are sent.
    t->FormatText();
    Key(a.Edit, Qt::Key_A, Qt::ControlModifier);
    Key(a.Edit, Qt::Key_C, Qt::ControlModifier);

    TEditorForm b;
    Key(b.Edit, Qt::Key_V, Qt::ControlModifier);
    // Equal bytes also mean that the empty paragraph of the new editor has not stayed before or
    // after the pasted ones, and that the first paragraph took over the copied attributes.
    EXPECT_EQ(Bytes(b.Text()).toHex(), Bytes(t).toHex());
    EXPECT_EQ(b.Caret()->ParaIdx(), 1);
    EXPECT_EQ(b.Caret()->ParaCharIdx(), t->GetPara(1)->CharCount());
}

// "\r\n" counts as one break and a lone "\n" as one too, so the text gives three paragraphs with
// no empty one between them. The caret ends behind the 9 characters of "vier fünf".
TEST(FormTextEditor, PlainTextPastesAsOnePartPerParagraph)
{
    TEditorForm f;
    ExtClipboard()->SetAsText(QStringLiteral("eins zwei\r\ndrei\nvier fünf"));
    Key(f.Edit, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(Paras(f.Text()), QStringLiteral("eins zwei|drei|vier fünf"));
    for (int32_t p = 0; p < f.Text()->ParaCount(); ++p)
        EXPECT_EQ(f.Text()->GetPara(p)->PartsCount(), 1) << p;
    EXPECT_EQ(f.Caret()->ParaIdx(), 2);
    EXPECT_EQ(f.Caret()->ParaCharIdx(), 9);
}

// The clipboard offers unreadable bytes in the editor's own format next to good plain text. The
// paste must change nothing: it does not fall back to "Klartext" and leaves no undo or redo step.
TEST(FormTextEditor, MalformedClipboardBytesAreRefused)
{
    TEditorForm f(QStringLiteral("bleibt so"));
    Key(f.Edit, Qt::Key_End);
    const QByteArray before = Bytes(f.Text());
    const uint16_t format = RegisterClipboardFormat(QStringLiteral("KLT: FormText"));
    // The lengths are passed explicitly, so the array holds exactly these bytes whatever their
    // values. The last case is a format that is present but has no data.
    for (const QByteArray& bad : {QByteArray("\x09\x01\x02garbage", 10), QByteArray("\x08\x08", 2), QByteArray()}) {
        TExtClipboard* clip = ExtClipboard();
        // Both formats are set between one Open and Close, so that the paste finds them side by
        // side.
        clip->Open();
        clip->Clear();
        clip->SetAsText(QStringLiteral("Klartext"));
        clip->SetBuffer(format, bad);
        clip->Close();
        Key(f.Edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Bytes(f.Text()).toHex(), before.toHex());
        EXPECT_FALSE(f.Caret()->CanUndo());
        EXPECT_FALSE(f.Caret()->CanRedo());
    }
}

// Mixes typing, deleting, moves, clipboard and undo at random and checks the caret's limits after
// each round. At the end the text must survive being written, read and written again.
TEST(FormTextEditor, TenThousandRandomKeystrokesKeepTheTextConsistent)
{
    TEditorForm f(QStringLiteral("Start «Name» Ende\rZweite Zeile"), 600, 200);
    TMyFormTextEdit* e = f.Edit;
    uint32_t seed = 4711;
    // The fixed seed makes each run choose the same keys, so the number in a failure message leads
    // back to the same step. The product wraps at 32 bits; the upper 16 are used because the low
    // bits of such a generator repeat quickly.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const QString printable = QStringLiteral("abcxyz äöüßÄ-¦1.");
    struct TNav {
        int Key;
        Qt::KeyboardModifiers Mods;
    };
    const TNav navs[] = {{Qt::Key_Left, {}},
                         {Qt::Key_Right, {}},
                         {Qt::Key_Up, {}},
                         {Qt::Key_Down, {}},
                         {Qt::Key_Home, {}},
                         {Qt::Key_End, {}},
                         {Qt::Key_Left, Qt::ControlModifier},
                         {Qt::Key_Right, Qt::ShiftModifier},
                         {Qt::Key_Up, Qt::ShiftModifier},
                         {Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier},
                         {Qt::Key_Home, Qt::ControlModifier},
                         {Qt::Key_Insert, {}},
                         {Qt::Key_Z, Qt::ControlModifier},
                         {Qt::Key_Y, Qt::ControlModifier},
                         {Qt::Key_C, Qt::ControlModifier},
                         {Qt::Key_X, Qt::ControlModifier},
                         {Qt::Key_V, Qt::ControlModifier},
                         {Qt::Key_Minus, Qt::ControlModifier},
                         {Qt::Key_Delete, {}},
                         {Qt::Key_Return, Qt::ShiftModifier}};
    for (int i = 0; i < 10000; ++i) {
        const uint32_t r = next() % 40;
        // Out of 40 values, 18 type a character, 3 delete backwards, and one each sends Return and
        // a dead key. Value 23 empties a text of more than 400 characters; in a shorter text it
        // joins 24 to 39 and picks from navs.
        if (r < 18) {
            Type(e, QString(printable[int(next() % printable.size())]));
        } else if (r < 21) {
            Key(e, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        } else if (r < 22) {
            Key(e, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        } else if (r < 23) {
            DeadKey(e, QStringLiteral("^"), QStringLiteral("ê"));
        } else if (r < 24 && f.Text()->AsString().size() > 400) {
            // Repeated select-all, copy and paste can multiply the text, so typing alone does not
            // bound its length.
            Key(e, Qt::Key_A, Qt::ControlModifier); // keeps the text short enough to stay quick
            Key(e, Qt::Key_Delete);
        } else {
            const TNav& n = navs[next() % std::size(navs)];
            Key(e, n.Key, n.Mods);
        }
        TMyFormText* t = f.Text();
        // The order matters: there must be a paragraph, then the caret must be in an existing one,
        // and just then may that index be used to fetch it. The caret may stand behind the last
        // character, hence LE.
        ASSERT_GE(t->ParaCount(), 1) << i;
        ASSERT_LT(f.Caret()->ParaIdx(), t->ParaCount()) << i;
        ASSERT_LE(f.Caret()->ParaCharIdx(), t->GetPara(f.Caret()->ParaIdx())->CharCount()) << i;
        if (i % 500 == 0)
            e->PrepareBitmap();
    }
    const QByteArray bytes = Bytes(f.Text());
    TMyFormText back;
    TBytesReader reader(bytes);
    ASSERT_TRUE(back.Read(reader.get()));
    // Reading must lose nothing that writing stores, so the second writing gives the same bytes.
    EXPECT_EQ(Bytes(&back), bytes);
    EXPECT_EQ(Paras(&back), Paras(f.Text()));
}

// The host's OnKeyDown sees the key code by reference after the editor had its turn: 0 stands for
// a key it used up. OnChange counts edits, not moves, selections or copies.
TEST(FormTextEditor, ConsumedKeysDoNotReachTheHost)
{
    TEditorForm f(QStringLiteral("abc"));
    std::vector<uint16_t> seen;
    f.Edit->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) { seen.push_back(Key); };
    int changes = 0;
    f.Edit->OnChange = [&](TObject*) { ++changes; };
    Key(f.Edit, Qt::Key_Left);
    Key(f.Edit, Qt::Key_A, Qt::ControlModifier);
    Key(f.Edit, Qt::Key_C, Qt::ControlModifier);
    Key(f.Edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Return arrives with its code although it also edits the text. It replaces the selected "abc"
    // by a paragraph break, and this counts as one change, not as a deletion and an insertion.
    EXPECT_EQ(seen, (std::vector<uint16_t>{0, 0, 0, VK_RETURN}));
    EXPECT_EQ(changes, 1);
    Type(f.Edit, QStringLiteral("q"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Paras(f.Text()), QStringLiteral("|q"));

    // Insert alone switches to overwriting; with Ctrl it copies, with Shift it pastes.
    Key(f.Edit, Qt::Key_Home, Qt::ControlModifier);
    Key(f.Edit, Qt::Key_Insert);
    EXPECT_FALSE(f.Caret()->InsertMode());
    // Down leads to the start of the second paragraph, before "q", so in overwrite mode "Z" takes
    // its place.
    Key(f.Edit, Qt::Key_Down);
    Type(f.Edit, QStringLiteral("Z"));
    EXPECT_EQ(Paras(f.Text()), QStringLiteral("|Z"));
    Key(f.Edit, Qt::Key_Left, Qt::ShiftModifier);
    // With both keys held, Ctrl wins over Shift: the selection is copied and stays, so that
    // Ctrl+Minus can then replace it by "¦".
    Key(f.Edit, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ExtClipboard()->AsText(), QStringLiteral("Z"));
    Key(f.Edit, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Paras(f.Text()), QStringLiteral("|¦"));
}

// The actions are fetched once and used by index to the end; 1 and 6 are separators. The menu is
// not opened here, so UpdatePopupItems is called by hand before the enabled states are read.
TEST(FormTextEditor, ContextMenuAndRightClick)
{
    TEditorForm f(QStringLiteral("eins zwei drei"));
    TMyFormTextEdit* e = f.Edit;
    ExtClipboard()->SetAsText(QStringLiteral("x"));
    e->UpdatePopupItems();
    const QList<QAction*> items = e->ContextMenu()->actions();
    ASSERT_EQ(items.size(), 8);
    QStringList captions;
    for (QAction* a : items)
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions.join(u','), QStringLiteral("Rückgängig,-,Ausschneiden,Kopieren,Einfügen,Löschen,-,"
                                                  "Alles auswählen"));
    EXPECT_FALSE(items[0]->isEnabled()); // nothing to undo
    EXPECT_FALSE(items[2]->isEnabled()); // empty selection: no cut
    EXPECT_FALSE(items[3]->isEnabled());
    EXPECT_TRUE(items[4]->isEnabled()); // text on the clipboard
    // Delete stays enabled without a selection, unlike cut and copy.
    EXPECT_TRUE(items[5]->isEnabled());

    e->PrepareBitmap();
    Mouse(e, QEvent::MouseButtonPress, f.PointOf(0, 5), Qt::LeftButton, Qt::LeftButton);
    Mouse(e, QEvent::MouseMove, f.PointOf(0, 9), Qt::NoButton, Qt::LeftButton);
    Mouse(e, QEvent::MouseButtonRelease, f.PointOf(0, 9), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(e->SelText(), QStringLiteral("zwei"));
    // A right click inside the selection keeps it for the menu; outside it places the caret.
    Mouse(e, QEvent::MouseButtonPress, f.PointOf(0, 7), Qt::RightButton, Qt::RightButton);
    Mouse(e, QEvent::MouseButtonRelease, f.PointOf(0, 7), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(e->SelText(), QStringLiteral("zwei"));
    e->UpdatePopupItems();
    EXPECT_TRUE(items[2]->isEnabled());
    EXPECT_TRUE(items[3]->isEnabled());
    items[2]->trigger(); // cut
    EXPECT_EQ(Paras(f.Text()), QStringLiteral("eins  drei"));
    // The action was disabled while there was nothing to undo, and triggering a disabled QAction
    // does nothing, so the states are refreshed first.
    e->UpdatePopupItems();
    EXPECT_TRUE(items[0]->isEnabled());
    items[0]->trigger(); // undo
    EXPECT_EQ(Paras(f.Text()), QStringLiteral("eins zwei drei"));
    Mouse(e, QEvent::MouseButtonPress, f.PointOf(0, 12), Qt::RightButton, Qt::RightButton);
    Mouse(e, QEvent::MouseButtonRelease, f.PointOf(0, 12), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(e->SelText().isEmpty());
    EXPECT_EQ(f.Caret()->ParaCharIdx(), 12);
    items[7]->trigger();
    EXPECT_EQ(e->SelText(), QStringLiteral("eins zwei drei"));
}

// Types more lines than fit, then one long line, and checks that the area grows with the text and
// that the view follows the caret in both directions.
TEST(FormTextEditor, GrowsDownwardsAndKeepsTheCaretInView)
{
    TEditorForm f(QString(), 1500, 200);
    TMyFormTextEdit* e = f.Edit;
    e->PrepareBitmap();
    const float startHeight = e->EditHeight();
    for (int i = 0; i < 40; ++i) {
        Type(e, QStringLiteral("Zeile"));
        Key(e, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        e->PrepareBitmap();
    }
    EXPECT_GT(e->EditHeight(), startHeight);
    EXPECT_GE(e->EditHeight(), f.Text()->TextHeight());
    // 254 tenths of a millimetre are an inch, and the bitmap is drawn at 1.5 times the screen's
    // size and rounded up. A height of 200 at 96 pixels per inch gives 113.4, so 114.
    EXPECT_EQ(e->BmpHeight(), int32_t(std::ceil(e->EditHeight() / 254.0f * TMyGraphics::ScreenPixelsPerInch() * 1.5f)));
    const QRect caret = e->CaretRect();
    const QRect view = e->ClientArea();
    EXPECT_GT(e->VertScrollBar()->Position(), 0);
    EXPECT_TRUE(view.contains(caret.topLeft())) << caret.y() << " in " << view.height();
    EXPECT_EQ(e->VertScrollBar()->Position(), e->VertScrollBar()->CalcRange()); // as far as the text goes

    // Back at the start the view returns to the top.
    Key(e, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(e->VertScrollBar()->Position(), 0);

    // Far to the right in a long line: the view jumps to put the caret 100 pixels from the right edge
    // whenever it comes within 20 pixels of it.
    TEditorForm wide(QString(), 3000, 200);
    // The area is 300 mm wide, so the text stays on one line and the view has to move sideways.
    Type(wide.Edit, QStringLiteral("ein langer Text ohne Umbruch der weit nach rechts reicht und weiter"));
    const int32_t hPos = wide.Edit->HorzScrollBar()->Position();
    EXPECT_GT(hPos, 0);
    const QRect c = wide.Edit->CaretRect();
    // QRect::right() is the last pixel inside, one less than left plus width: in a view 400 wide
    // starting at 0, a caret at 300 is 99 away.
    const int32_t fromRight = wide.Edit->ClientArea().right() - c.left();
    EXPECT_GE(fromRight, 20);
    EXPECT_LE(fromRight, 100);
}

// Without a source the editor is disabled and draws a message in red. The test looks for the
// colour, not the wording, and setting the source back enables the editor again.
TEST(FormTextEditor, NoSourceShowsTheMessageAndDisables)
{
    TEditorForm f(QStringLiteral("text"));
    f.Edit->SetNoSource(true);
    EXPECT_FALSE(f.Edit->isEnabled());
    QImage shot(f.Edit->size(), QImage::Format_ARGB32);
    f.Edit->render(&shot);
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            // Adds 1 for a clearly red pixel: (220, 40, 40) counts, a pale edge pixel such as
            // (255, 160, 160) does not.
            red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    EXPECT_GT(red, 50);
    f.Edit->SetNoSource(false);
    EXPECT_TRUE(f.Edit->isEnabled());
}

// CalcRange is the highest position, the full range less the visible height; positions outside 0
// to CalcRange are drawn back to the nearer end.
TEST(FormTextEditorScrollBar, PositionsStepsAndLimits)
{
    TEditorForm f(QString(), 3000, 3000);
    TMFTEScrollBar* v = f.Edit->VertScrollBar();
    ASSERT_GT(v->CalcRange(), 0);
    EXPECT_EQ(v->CalcRange(), v->Range() - f.Edit->ClientArea().height());
    v->SetPosition(v->CalcRange() + 500);
    EXPECT_EQ(v->Position(), v->CalcRange());
    v->SetPosition(-5);
    EXPECT_EQ(v->Position(), 0);
    v->ScrollMessage(scLineDown, 0);
    EXPECT_EQ(v->Position(), 8);
    v->ScrollMessage(scPageDown, 0);
    // A page is the visible height, added to the 8 pixels of the line step before it. The area has
    // to be tall enough for this sum to stay below the limit.
    EXPECT_EQ(v->Position(), 8 + f.Edit->ClientArea().height());
    v->ScrollMessage(scBottom, 0);
    EXPECT_EQ(v->Position(), v->CalcRange());
    // The platform's bar and Position must agree in both directions, so a value set on the widget
    // has to arrive here.
    v->Widget()->setValue(40); // the platform bar moved by the user
    EXPECT_EQ(v->Position(), 40);

    // A range below the visible extent leaves nothing to scroll.
    TEditorForm small(QString(), 100, 100);
    // The difference would be negative here, but the range stops at 0 and the bar is hidden.
    EXPECT_EQ(small.Edit->VertScrollBar()->CalcRange(), 0);
    EXPECT_FALSE(small.Edit->VertScrollBar()->Widget()->isVisible());

    // Smooth moves: 8 in 4 steps of 2, 27 in 4 steps of 6 and one of 3.
    EXPECT_EQ(TMFTEScrollBar::SmoothSteps(8, 4), (std::vector<int32_t>{2, 2, 2, 2}));
    // 27 / 4 is 6 in whole numbers; the rest of 3 becomes a fifth step, so that the steps add up
    // to the full distance. 8 divides evenly and needs none.
    EXPECT_EQ(TMFTEScrollBar::SmoothSteps(27, 4), (std::vector<int32_t>{6, 6, 6, 6, 3}));
    v->SetSmooth(true);
    // With no delay between the steps the move does not wait, and the position is at its goal when
    // ScrollMessage returns.
    v->SetDelay(0);
    v->SetPosition(0);
    v->ScrollMessage(scLineDown, 0);
    EXPECT_EQ(v->Position(), v->Increment());
}
