#include "ui/controls/richedit/MyRichEdit.h"

#include "common/Fixtures.h"
#include "common/GzipFixture.h"
#include "drawing/text/RtfReader.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/richedit/RichEditRtf.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QAbstractTextDocumentLayout>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextList>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &release);
}

void Type(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        Key(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// "Hallo Welt Ende" with "Welt" protected (positions 6 to 10).
struct TProtectedFixture {
    TMyRichEdit Edit;
    QList<QPair<int, int>> Attempts;

    TProtectedFixture()
    {
        Edit.show();
        Edit.setFocus();
        Edit.SetFormatedText(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 Hallo {\protect Welt}\protect0  Ende})");
        Edit.OnProtectChange = [this](TCustomRichEdit2*, int32_t s, int32_t e, bool&) { Attempts.append({s, e}); };
    }
    void Select(int start, int length)
    {
        Edit.SetSelStart(start);
        Edit.SetSelLength(length);
    }
};

} // namespace

TEST(MyRichEdit, FormatedTextRoundTripsAndEmptiesUndo)
{
    TMyRichEdit edit;
    edit.show();
    edit.setFocus();
    Type(&edit, "abc");
    ASSERT_TRUE(edit.document()->isUndoAvailable());
    const QByteArray rtf = R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs24 \b fett\b0  normal\par \qc Mitte})";
    edit.SetFormatedText(rtf);
    EXPECT_FALSE(edit.document()->isUndoAvailable());
    EXPECT_EQ(edit.toPlainText(), "fett normal\nMitte");
    const QByteArray saved = edit.SaveRtfToString();
    TMyRichEdit other;
    other.LoadRtfFromString(saved);
    EXPECT_EQ(other.FormatedText(), saved);
    EXPECT_EQ(other.toPlainText(), "fett normal\nMitte");

    // Ctrl+"-" inserts a soft hyphen instead of the key's character.
    edit.SetSelStart(2);
    Key(&edit, Qt::Key_Minus, Qt::ControlModifier, QStringLiteral("-"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("fe\u00ADtt normal\nMitte"));

    // A replacement that is RTF keeps its formatting.
    edit.SetSelStart(0);
    edit.SetSelLength(2);
    edit.SetSelText(QStringLiteral(R"({\rtf1 \i kursiv})"));
    EXPECT_TRUE(edit.toPlainText().startsWith(QStringLiteral("kursiv\u00ADtt"))) << edit.toPlainText().toStdString();
    edit.SetSelStart(1);
    edit.SetSelLength(1);
    EXPECT_EQ(edit.SelAttributes()->Style(), 1 << rfsItalic);

    // Text that is no RTF is taken as plain text.
    edit.SetFormatedText("nur Text");
    EXPECT_EQ(edit.toPlainText(), "nur Text");
}

TEST(MyRichEdit, ProtectedTextRefusesEveryEdit)
{
    TProtectedFixture f;
    const QString original = f.Edit.toPlainText();
    ASSERT_EQ(original, "Hallo Welt Ende");
    QApplication::clipboard()->setText(QStringLiteral("X"));

    f.Select(8, 0);
    Type(&f.Edit, "z");
    Key(&f.Edit, Qt::Key_Backspace);
    Key(&f.Edit, Qt::Key_Delete);
    Key(&f.Edit, Qt::Key_Return);
    Key(&f.Edit, Qt::Key_V, Qt::ControlModifier);
    f.Select(4, 4); // from unprotected into protected text
    Type(&f.Edit, "z");
    Key(&f.Edit, Qt::Key_X, Qt::ControlModifier);
    f.Edit.ClearSelection();
    f.Select(11, 0);
    Key(&f.Edit, Qt::Key_Backspace); // the space after the range is free ...
    Key(&f.Edit, Qt::Key_Backspace); // ... the protected "t" is not
    EXPECT_EQ(f.Edit.toPlainText(), "Hallo WeltEnde");
    EXPECT_EQ(f.Attempts.size(), 9);
    EXPECT_EQ(f.Attempts.front(), qMakePair(8, 8));
    EXPECT_EQ(f.Attempts.back(), qMakePair(9, 10));

    // Typing right after the range is allowed and makes no protected text.
    f.Select(10, 0);
    Type(&f.Edit, "!");
    EXPECT_EQ(f.Edit.toPlainText(), "Hallo Welt!Ende");
    f.Edit.SetSelStart(10);
    f.Edit.SetSelLength(1);
    EXPECT_FALSE(f.Edit.SelAttributes()->Protected());

    // A handler may allow the change.
    f.Edit.OnProtectChange = [](TCustomRichEdit2*, int32_t, int32_t, bool& allow) { allow = true; };
    f.Select(6, 4);
    Type(&f.Edit, "W");
    EXPECT_EQ(f.Edit.toPlainText(), "Hallo W!Ende");
}

TEST(MyRichEdit, UndoCannotChangeProtectedText)
{
    TProtectedFixture f;
    f.Select(0, 0);
    Type(&f.Edit, "A");
    f.Select(0, 1);
    f.Edit.SelAttributes()->SetProtected(true); // "A" becomes protected
    Key(&f.Edit, Qt::Key_Z, Qt::ControlModifier); // would take the protection away
    Key(&f.Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Edit.toPlainText(), "AHallo Welt Ende");
    f.Edit.SetSelStart(0);
    f.Edit.SetSelLength(1);
    EXPECT_TRUE(f.Edit.SelAttributes()->Protected());
    EXPECT_FALSE(f.Attempts.isEmpty());

    // An undo of unprotected text still works.
    f.Select(16, 0);
    Type(&f.Edit, "n");
    Key(&f.Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Edit.toPlainText(), "AHallo Welt Ende");
}

TEST(MyRichEdit, UnitsAndClientWidth)
{
    TMyRichEdit edit;
    edit.SetScreenLogPixels(96);
    const struct {
        TRichEditUnits Units;
        int32_t Units1440;
    } cases[] = {{reuMM, 96}, {reuPixel, 72}, {reuTwips, 1440}};
    for (const auto& k : cases) {
        edit.Units = k.Units;
        EXPECT_EQ(edit.TwipsToUnits(1440), k.Units1440);
        EXPECT_EQ(edit.UnitsToTwips(k.Units1440), 1440);
    }
    edit.Units = reuMM;
    edit.show();
    EXPECT_EQ(edit.ChangeClientWidth(50), 189); // 50 × 96 / 25.4 = 188.98, rounded up
    EXPECT_EQ(edit.viewport()->width(), 191);
    // The text keeps the width with a scroll bar beside it, and when the control is made narrower.
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.FitClientWidth();
    EXPECT_EQ(edit.viewport()->width(), 191);
    EXPECT_EQ(edit.document()->pageSize().width(), 191);
    edit.resize(100, edit.height());
    EXPECT_EQ(edit.document()->pageSize().width(), 191);
}

TEST(MyRichEdit, DefaultPopupFollowsTheState)
{
    TMyRichEdit edit;
    edit.show();
    QApplication::clipboard()->clear();
    edit.UpdateDefaultPopup();
    QStringList enabled;
    const auto read = [&] {
        enabled.clear();
        for (QAction* a : edit.DefaultPopup()->actions())
            if (!a->isSeparator())
                enabled << a->text() + (a->isEnabled() ? "+" : "-");
    };
    read();
    EXPECT_EQ(edit.DefaultPopup()->objectName(), "RichEditDefaultPopup");
    EXPECT_EQ(enabled, (QStringList{"&Rückgängig-", "&Ausschneiden-", "&Kopieren-", "&Einfügen-", "&Löschen-",
                                    "Alles &markieren-"}));
    edit.setFocus();
    Type(&edit, "ab");
    edit.SetSelStart(0);
    edit.SetSelLength(1);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    edit.UpdateDefaultPopup();
    read();
    EXPECT_EQ(enabled, (QStringList{"&Rückgängig+", "&Ausschneiden+", "&Kopieren+", "&Einfügen+", "&Löschen+",
                                    "Alles &markieren+"}));
    edit.DefaultPopup()->actions().at(5)->trigger(); // "&Löschen"
    EXPECT_EQ(edit.toPlainText(), "b");
}

TEST(MyRichEdit, LinesOfTheText)
{
    TMyRichEdit edit;
    TRichEditStrings* lines = edit.Lines();
    EXPECT_EQ(lines->Count(), 0);
    lines->Add(QStringLiteral("eins"));
    lines->Add(QStringLiteral("drei"));
    lines->Insert(1, QStringLiteral("zwei"));
    EXPECT_EQ(edit.toPlainText(), "eins\nzwei\ndrei\n"); // each line inserted with its break
    EXPECT_EQ(lines->Count(), 3);
    lines->Put(2, QStringLiteral("DREI"));
    lines->Put(7, QStringLiteral("nichts"));
    EXPECT_EQ(lines->Get(2), "DREI");
    lines->Delete(0);
    lines->Delete(1);
    EXPECT_EQ(edit.toPlainText(), "zwei\n");
    lines->SetText(QStringLiteral("x\ry"));
    lines->Delete(1); // the last line takes the break before it along
    EXPECT_EQ(edit.toPlainText(), "x");
    // A text ending in a line break does not count the empty last line.
    lines->SetText(QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(lines->Count(), 2);
    lines->Add(QStringLiteral("c"));
    EXPECT_EQ(lines->Text(), "a\r\nb\r\nc\r\n");
    EXPECT_THROW(lines->Insert(9, QStringLiteral("x")), EOutOfMemory);

    // Streams carry RTF, or plain text with PlainText; a stream that is no RTF is read as plain text.
    edit.SetFormatedText(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 \b fett\b0  Gr\'fc\'dfe})");
    TBytesStream rtf;
    lines->SaveToStream(&rtf);
    EXPECT_TRUE(rtf.Bytes().startsWith("{\\rtf1"));
    edit.SetPlainText(true);
    TBytesStream plain;
    lines->SaveToStream(&plain);
    EXPECT_EQ(plain.Bytes(), QByteArray("fett Gr\xFC\xDF" "e"));
    edit.SetPlainText(false);
    TBytesStream back(rtf.Bytes());
    edit.clear();
    lines->LoadFromStream(&back);
    EXPECT_EQ(edit.toPlainText(), "fett Grüße");
    TBytesStream kein(QByteArray("nur Text"));
    lines->LoadFromStream(&kein);
    EXPECT_EQ(edit.toPlainText(), "nur Text");
}

TEST(MyRichEdit, ResizeRequestsAndTheClipboardLeftBehind)
{
    auto* edit = new TMyRichEdit;
    edit->show();
    QList<TRect> requests;
    edit->OnResizeRequest = [&](TCustomRichEdit2*, const TRect& r) { requests.append(r); };
    edit->SetFormatedText(R"({\rtf1 eins\par zwei\par drei})");
    ASSERT_FALSE(requests.isEmpty());
    const int32_t hoch = requests.back().Bottom;
    edit->SetFormatedText(R"({\rtf1 eins})");
    EXPECT_LT(requests.back().Bottom, hoch);
    EXPECT_EQ(requests.back().Right, edit->viewport()->width());

    // The control goes while the clipboard holds its copy: the handler may keep or clear it.
    edit->setFocus();
    edit->selectAll();
    Key(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "eins");
    int32_t chars = -1;
    edit->OnSaveClipboard = [&](TCustomRichEdit2*, int32_t, int32_t n, bool& save) {
        chars = n;
        save = false;
    };
    delete edit;
    EXPECT_EQ(chars, 4);
    EXPECT_EQ(QApplication::clipboard()->text(), "");

    // Someone else's data by then is not asked about.
    TMyRichEdit* other = new TMyRichEdit;
    other->setPlainText(QStringLiteral("abc"));
    other->selectAll();
    other->CopyToClipboard();
    QApplication::clipboard()->setText(QStringLiteral("fremd"));
    bool asked = false;
    other->OnSaveClipboard = [&](TCustomRichEdit2*, int32_t, int32_t, bool&) { asked = true; };
    delete other;
    EXPECT_FALSE(asked);
}

namespace {

// A written text as its paragraphs read back: each as its format, its text and a mark per character
// ('b' bold, '-' not), joined by line feeds.
struct TFlatText {
    QStringList Formats;
    QString Text;
    QString Bold;

    static TFlatText Of(const QByteArray& Rtf)
    {
        TFlatText flat;
        const auto doc = ReadRtfDocument(Rtf);
        if (!doc)
            return flat;
        auto& paragraphs = doc->Paragraphs;
        if (paragraphs.size() > 1 && paragraphs.back()->Runs.size() <= 1 &&
            (paragraphs.back()->Runs.empty() || paragraphs.back()->Runs.front()->Text.isEmpty()))
            paragraphs.pop_back();
        for (const auto& para : paragraphs) {
            if (!flat.Formats.isEmpty()) {
                flat.Text += u'\n';
                flat.Bold += u'-';
            }
            flat.Formats << QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(para->BulletText.trimmed())
                                .arg(para->Align)
                                .arg(para->FirstIndent)
                                .arg(para->LeftIndent)
                                .arg(para->RightIndent);
            for (const auto& run : para->Runs) {
                flat.Text += run->Text;
                flat.Bold += QString(run->Text.size(), run->Flags & RtfFlag::Bold ? u'b' : u'-');
            }
        }
        return flat;
    }
};

// The position in the written text of the editor's position Pos: the blocks that go on with a paragraph
// before it add no line feed.
int FlatPosition(const QTextDocument* Doc, int Pos)
{
    int parts = 0;
    for (QTextBlock b = Doc->begin().next(); b.isValid() && b.position() <= Pos; b = b.next())
        parts += b.blockFormat().boolProperty(RichEditRtf::ParagraphContinuesProperty);
    return Pos - parts;
}

} // namespace

// A paragraph longer than one block takes is shown in parts; typing, a paragraph break, Backspace at a
// part's start, a selection across parts and a paragraph format set within a part all come back exact
// when written, and so does undo.
TEST(MyRichEdit, LongParagraphInPartsWritesBackExact)
{
    QByteArray words;
    for (int k = 0; words.size() < 3 * RichEditRtf::ParagraphPartChars; ++k)
        words += k % 7 == 0 ? "\\b Wort" + QByteArray::number(k) + "\\b0  " : "Wort" + QByteArray::number(k) + ' ';
    const QByteArray rtf = "{\\rtf1\\ansi\\pard\\qc\\fi200\\li400\\ri2000 " + words + "\\par\\pard Zwei\\par}";
    const TFlatText original = TFlatText::Of(rtf);
    ASSERT_EQ(original.Formats.size(), 2);

    enum TEdit { Letter, Enter, Backspace, TypeOverSelection, Justify, Numbers };
    struct TCase {
        const char* Name;
        TEdit Edit;
        int Offset; // from the start of the second block
    };
    const TCase cases[] = {
        {"letter in a part", Letter, 37},     {"letter at a part's start", Letter, 0},
        {"Enter in a part", Enter, 37},        {"Enter at a part's start", Enter, 0},
        {"Enter at a part's end", Enter, -1}, {"Backspace at a part's start", Backspace, 0},
        {"typing over two parts", TypeOverSelection, -5}, {"format set in a part", Justify, 12},
        {"numbers set in a part", Numbers, 12},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMyRichEdit edit;
        edit.show();
        edit.setFocus();
        edit.SetFormatedText(rtf);
        QTextDocument* doc = edit.document();
        ASSERT_GE(doc->blockCount(), 4);
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            ASSERT_LE(b.length(), 2 * RichEditRtf::ParagraphPartChars + 1);
        EXPECT_EQ(TFlatText::Of(edit.FormatedText()).Text, original.Text);

        const int pos = doc->begin().next().position() + c.Offset;
        const int flat = FlatPosition(doc, pos);
        edit.SetSelStart(pos);
        TFlatText expected = original;
        switch (c.Edit) {
        case Letter:
            Key(&edit, Qt::Key_Q, Qt::ShiftModifier, QStringLiteral("Q"));
            expected.Text.insert(flat, u'Q');
            expected.Bold.insert(flat, u'?'); // the typed letter's own format is Qt's choice
            break;
        case Enter:
            Key(&edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            expected.Text.insert(flat, u'\n');
            expected.Bold.insert(flat, u'-');
            expected.Formats.insert(1, expected.Formats[0]);
            break;
        case Backspace:
            Key(&edit, Qt::Key_Backspace);
            break;
        case TypeOverSelection:
            edit.SetSelLength(10);
            EXPECT_EQ(edit.SelText(), original.Text.mid(flat, 9)); // no line break where the parts meet
            edit.CopyToClipboard();
            EXPECT_EQ(QApplication::clipboard()->text(), original.Text.mid(flat, 9));
            Key(&edit, Qt::Key_Q, Qt::ShiftModifier, QStringLiteral("Q"));
            expected.Text.replace(flat, 9, QStringLiteral("Q")); // ten positions, one of them the part's end
            expected.Bold.replace(flat, 9, QStringLiteral("?"));
            break;
        case Justify:
            edit.Paragraph()->SetAlignment(paaJustify);
            expected.Formats[0].replace(1, 1, u'3');
            break;
        case Numbers:
            edit.Paragraph()->SetNumbering(nusNumbers);
            break;
        }
        if (c.Edit == Numbers) {
            // The paragraph is numbered as one, with the hanging indent numbers bring; the next one is not.
            const TFlatText written = TFlatText::Of(edit.FormatedText());
            ASSERT_EQ(written.Formats.size(), 2);
            EXPECT_TRUE(written.Formats[0].startsWith(QStringLiteral("1. "))) << written.Formats[0].toStdString();
            EXPECT_TRUE(written.Formats[1].startsWith(u' ')) << written.Formats[1].toStdString();
            EXPECT_TRUE(written.Text == original.Text);
            continue;
        }
        TFlatText written = TFlatText::Of(edit.FormatedText());
        if (flat < expected.Bold.size() && expected.Bold[flat] == u'?' && flat < written.Bold.size())
            written.Bold[flat] = u'?';
        EXPECT_EQ(written.Formats.join(u'|').toStdString(), expected.Formats.join(u'|').toStdString());
        EXPECT_TRUE(written.Text == expected.Text);
        EXPECT_TRUE(written.Bold == expected.Bold);
        edit.Undo();
        const TFlatText undone = TFlatText::Of(edit.FormatedText());
        EXPECT_EQ(undone.Formats.join(u'|').toStdString(), original.Formats.join(u'|').toStdString());
        EXPECT_TRUE(undone.Text == original.Text);
        EXPECT_TRUE(undone.Bold == original.Bold);
    }
}

namespace {

// The marks of the written text's paragraphs: "1.", "·" or empty.
QStringList WrittenMarks(TMyRichEdit& Edit)
{
    QStringList marks;
    const auto written = ReadRtfDocument(Edit.FormatedText());
    if (!written)
        return marks;
    for (const auto& para : written->Paragraphs)
        marks << para->BulletText.trimmed();
    // The paragraph mark that ends the text opens no paragraph of its own.
    const auto& last = written->Paragraphs.back()->Runs;
    if (marks.size() > 1 && std::all_of(last.begin(), last.end(), [](const auto& run) { return run->Text.isEmpty(); }))
        marks.removeLast();
    return marks;
}

// Count items indented by half an inch, numbered or with bullets.
QByteArray ListItems(int Count, bool Numbered)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs20 ";
    for (int k = 1; k <= Count; ++k)
        rtf += "\\pard\\li720{\\pntext " + (Numbered ? QByteArray::number(k) + '.' : QByteArray("\\'b7")) +
               "\\tab}Punkt " + QByteArray::number(k) + "\\par ";
    return rtf + "\\pard Ende}";
}

} // namespace

// Past the items a list of Qt's takes, a long list goes on in items of their own: the editor draws their
// numbers as Qt draws those of its lists, pixel for pixel, and they stay items through the edits.
TEST(MyRichEdit, ListItemsPastAListOfQtsShowAndEditAsItems)
{
    const int items = RichEditRtf::ListWholeItems + 8;
    TMyRichEdit own;
    for (const bool numbered : {false, true}) {
        SCOPED_TRACE(numbered ? "numbers" : "bullets");
        const QByteArray rtf = ListItems(items, numbered);
        // The same text twice, the second with every item in the list of Qt's.
        TMyRichEdit qts;
        for (TMyRichEdit* edit : {&own, &qts}) {
            edit->resize(300, 200);
            edit->setCursorWidth(0);
            edit->show();
            edit->SetFormatedText(rtf);
        }
        QTextList* list = qts.document()->begin().textList();
        ASSERT_TRUE(list);
        for (QTextBlock b = qts.document()->findBlockByNumber(RichEditRtf::ListWholeItems); b.blockNumber() < items;
             b = b.next()) {
            ASSERT_EQ(b.textList(), nullptr);
            QTextBlockFormat f = b.blockFormat();
            f.clearProperty(RichEditRtf::ListItemProperty);
            f.setIndent(f.indent() - list->format().indent());
            QTextCursor(b).setBlockFormat(f);
            list->add(b);
        }
        for (TMyRichEdit* edit : {&own, &qts}) {
            QApplication::processEvents();
            edit->verticalScrollBar()->setValue(int(edit->document()->documentLayout()->blockBoundingRect(
                edit->document()->findBlockByNumber(items - 6)).top()));
            QApplication::processEvents();
        }
        const QImage shown = own.viewport()->grab().toImage();
        const QImage expected = qts.viewport()->grab().toImage();
        ASSERT_EQ(shown.size(), expected.size());
        // Ink left of the text, where the marks stand (the text starts at half an inch and the list's indent).
        int ink = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < 80; ++x)
                ink += qGray(shown.pixel(x, y)) < 128;
        EXPECT_GT(ink, 20) << "no marks drawn";
        EXPECT_TRUE(shown == expected) << "the marks differ from those of a list of Qt's";
    }

    // The paragraph says it is numbered; Enter in an item makes an item, and the numbers run on.
    own.SetSelStart(own.document()->findBlockByNumber(items - 3).position() + 5);
    EXPECT_EQ(own.Paragraph()->Numbering(), nusNumbers);
    own.setFocus();
    Key(&own, Qt::Key_End);
    Key(&own, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Type(&own, QStringLiteral("neu"));
    QStringList marks = WrittenMarks(own);
    ASSERT_EQ(marks.size(), items + 2);
    for (int k = 1; k <= items + 1; ++k)
        ASSERT_EQ(marks[k - 1], QString::number(k) + u'.') << k;
    EXPECT_EQ(marks[items + 1], QString());

    // Backspace at an item's start takes it out of the list, as in a list of Qt's; the next starts anew.
    own.SetSelStart(own.document()->findBlockByNumber(items - 4).position());
    Key(&own, Qt::Key_Backspace);
    EXPECT_EQ(own.document()->findBlockByNumber(items - 4).text(), QStringLiteral("Punkt %1").arg(items - 3));
    EXPECT_EQ(own.Paragraph()->Numbering(), nusNone);
    marks = WrittenMarks(own);
    EXPECT_EQ(marks[items - 5], QString::number(items - 4) + u'.');
    EXPECT_EQ(marks[items - 4], QString());
    EXPECT_EQ(marks[items - 3], QStringLiteral("1."));
    // Undone, it is an item again.
    own.Undo();
    EXPECT_EQ(WrittenMarks(own)[items - 4], QString::number(items - 3) + u'.');

    // Copied and pasted after the text, two such items are a list of their own, as Qt pastes its lists.
    own.SetSelStart(own.document()->findBlockByNumber(items - 3).position());
    own.SetSelLength(own.document()->findBlockByNumber(items - 1).position() - own.SelStart() - 1);
    own.CopyToClipboard();
    own.SetSelStart(own.document()->characterCount() - 1);
    Key(&own, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    own.PasteFromClipboard();
    marks = WrittenMarks(own);
    EXPECT_EQ(marks.mid(items + 1), (QStringList{QString(), QString(), QStringLiteral("1."), QStringLiteral("2.")}));
    EXPECT_EQ(own.document()->lastBlock().text(), QStringLiteral("neu"));
}

// Numbers set on more paragraphs than a list of Qt's takes: the further ones become items of their own, set
// and taken off in one step each.
TEST(MyRichEdit, NumbersSetOnManyParagraphs)
{
    const int paragraphs = RichEditRtf::ListWholeItems + 100;
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int k = 1; k <= paragraphs; ++k)
        rtf += "Zeile " + QByteArray::number(k) + "\\par ";
    TMyRichEdit edit;
    edit.show();
    edit.SetFormatedText(rtf + "Ende}");
    edit.selectAll();
    edit.Paragraph()->SetNumbering(nusNumbers);
    QStringList marks = WrittenMarks(edit);
    ASSERT_EQ(marks.size(), paragraphs + 1);
    for (int k = 1; k <= paragraphs + 1; ++k)
        ASSERT_EQ(marks[k - 1], QString::number(k) + u'.') << k;
    EXPECT_EQ(edit.document()->begin().textList()->count(), RichEditRtf::ListWholeItems);
    edit.SetSelStart(edit.document()->lastBlock().position());
    EXPECT_EQ(edit.Paragraph()->Numbering(), nusNumbers);

    edit.selectAll();
    edit.Paragraph()->SetNumbering(nusBullet);
    EXPECT_EQ(WrittenMarks(edit).count(QString(QChar(0xB7))), paragraphs + 1);
    // Numbers to bullets moves no paragraph, nor do bullets set on a list read from a text.
    for (const bool read : {false, true}) {
        if (read) {
            edit.SetFormatedText(ListItems(RichEditRtf::ListWholeItems + 3, true));
            edit.selectAll();
            edit.Paragraph()->SetNumbering(nusBullet);
        }
        int indented = 0;
        for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
            indented += b.blockFormat().indent() != 0;
        EXPECT_EQ(indented, 0) << read;
    }
    edit.SetFormatedText(rtf + "Ende}");
    edit.selectAll();
    edit.Paragraph()->SetNumbering(nusBullet);
    edit.selectAll();
    edit.Paragraph()->SetNumbering(nusNone);
    EXPECT_EQ(WrittenMarks(edit).count(QString()), paragraphs + 1);
    edit.Undo();
    EXPECT_EQ(WrittenMarks(edit).count(QString(QChar(0xB7))), paragraphs + 1);
}

namespace {

// The control with its paste open to a test: the data handed over as the clipboard of another program
// would hand it.
struct TPastingEdit : TMyRichEdit {
    void Paste(const QMimeData* Data) { insertFromMimeData(Data); }
};

// The longest block of a document and the most changes of format a paragraph of it shows.
struct TBlocks {
    int Longest = 0;
    int MostChanges = 0;

    static TBlocks Of(const QTextDocument* Doc)
    {
        TBlocks blocks;
        int changes = 0;
        for (QTextBlock b = Doc->begin(); b.isValid(); b = b.next()) {
            if (!b.blockFormat().boolProperty(RichEditRtf::ParagraphContinuesProperty))
                changes = 0;
            int fragments = 0;
            for (auto it = b.begin(); !it.atEnd(); ++it)
                ++fragments;
            changes += std::max(fragments - 1, 0);
            blocks.Longest = std::max(blocks.Longest, b.length());
            blocks.MostChanges = std::max(blocks.MostChanges, changes);
        }
        return blocks;
    }
};

} // namespace

// What another program offers past what a text holds is refused with a message naming the bound, and the
// text stays as it was and takes keys; HTML nested too deep goes in as its plain text where one is offered.
TEST(MyRichEdit, PastesPastWhatATextHoldsAreRefusedWithAMessage)
{
    QStringList meldungen;
    auto& hook = TCustomRichEdit2::PasteRefusedHook();
    const auto saved = hook;
    const auto restore = qScopeGuard([&] { hook = saved; });
    hook = [&](QWidget*, const QString& Text) { meldungen << Text; };
    const QByteArray nested = GunzipFile(FixturePath(QStringLiteral("paste/paste-nested-div-1.1MB.html.gz")));
    ASSERT_GT(nested.size(), 1000000);

    struct TCase {
        const char* Name;
        std::function<void(QMimeData&)> Fill;
        const char* Message; // empty: pasted
        const char* Pasted;  // the text that comes in
    };
    const TCase cases[] = {
        {"50 MB of text", [](QMimeData& d) { d.setData("text/plain", QByteArray("Wort ").repeated(10000000)); },
         "höchstens 1.000.000 Zeichen", ""},
        {"10^6 lines", [](QMimeData& d) { d.setData("text/plain", QByteArray("Zeile\n").repeated(1000000)); },
         "höchstens 30.000 Absätze", ""},
        {"the program's own text of 30,001 paragraphs", [](QMimeData& d) {
             d.setData("application/x-tagora-richtext", "{\\rtf1 " + QByteArray("Zeile\\par ").repeated(30001) + '}');
         }, "höchstens 30.000 Absätze", ""},
        {"nested HTML", [&](QMimeData& d) { d.setHtml(QString::fromUtf8(nested)); }, "mehr als 100 Ebenen", ""},
        {"nested HTML with its text", [&](QMimeData& d) {
             d.setHtml(QString::fromUtf8(nested));
             d.setText(QStringLiteral("tief"));
         }, "", "tief"},
        {"40 MB of the program's own text", [](QMimeData& d) {
             d.setData("application/x-tagora-richtext", "{\\rtf1 " + QByteArray("Wort ").repeated(8000000) + '}');
         }, "höchstens 1.000.000 Zeichen", ""},
        {"HTML within the bounds", [](QMimeData& d) { d.setHtml(QStringLiteral("<div><b>fett</b></div>")); }, "",
         "fett"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        meldungen.clear();
        TPastingEdit edit;
        edit.show();
        edit.setFocus();
        edit.SetFormatedText(R"({\rtf1 Vorher})");
        const QByteArray vorher = edit.FormatedText();
        edit.SetSelStart(6);
        {
            QMimeData data;
            c.Fill(data);
            edit.Paste(&data);
        }
        if (*c.Message) {
            ASSERT_EQ(meldungen.size(), 1);
            EXPECT_TRUE(meldungen[0].contains(QString::fromUtf8(c.Message))) << meldungen[0].toStdString();
            EXPECT_TRUE(meldungen[0].contains(QStringLiteral("Es wurde nichts eingefügt")));
            EXPECT_EQ(edit.FormatedText(), vorher);
        } else {
            EXPECT_TRUE(meldungen.isEmpty());
            EXPECT_EQ(edit.toPlainText(), QStringLiteral("Vorher") + QString::fromUtf8(c.Pasted));
        }
        Type(&edit, QStringLiteral("q"));
        EXPECT_TRUE(edit.toPlainText().contains(u'q'));
    }
}

// Ctrl+A, Ctrl+C, Ctrl+V of a long paragraph of many changes of format gives back the text as it was read,
// held in parts and with its formats bounded: the copy offers the control's own text, which the paste reads
// as a text is loaded. Pasted from another program, its HTML or its plain text is held the same way, and a
// paste into a long paragraph leaves it in parts.
TEST(MyRichEdit, PasteReadsAsALoadDoes)
{
    QByteArray runs;
    for (int k = 0; k < 15000; ++k)
        runs += "\\b x\\b0 y ";
    const QByteArray rtf = "{\\rtf1\\ansi " + runs + "\\par Zwei\\par}";
    const int bound = 2 * RichEditRtf::ParagraphPartChars + 1;

    TPastingEdit edit;
    edit.show();
    edit.setFocus();
    edit.SetFormatedText(rtf);
    const QByteArray geladen = edit.FormatedText();
    EXPECT_GT(edit.ReadNotes().DroppedChanges, 0);
    Key(&edit, Qt::Key_A, Qt::ControlModifier);
    Key(&edit, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied && copied->hasFormat(QStringLiteral("application/x-tagora-richtext")));
    EXPECT_EQ(copied->text().count(u'\n'), 1); // two paragraphs, the parts joined
    EXPECT_TRUE(copied->html().contains(QStringLiteral("Zwei")));
    Key(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.FormatedText(), geladen);
    TBlocks blocks = TBlocks::Of(edit.document());
    EXPECT_LE(blocks.Longest, bound);
    EXPECT_LE(blocks.MostChanges, RichEditRtf::MaxFormatChangesPerParagraph);
    edit.Undo();
    EXPECT_EQ(edit.FormatedText(), geladen);

    // Into the middle of the long paragraph, from another program: HTML of as many changes, and one line.
    QString html = QStringLiteral("<p>");
    for (int k = 0; k < 15000; ++k)
        html += QStringLiteral("<b>x</b>y ");
    const QString line = QString(QStringLiteral("Wort ")).repeated(20000);
    for (const bool alsHtml : {true, false}) {
        SCOPED_TRACE(alsHtml ? "HTML" : "plain text");
        edit.SetFormatedText(rtf);
        edit.SetSelStart(RichEditRtf::ParagraphPartChars + 17);
        QMimeData data;
        if (alsHtml)
            data.setHtml(html);
        else
            data.setText(line);
        edit.Paste(&data);
        blocks = TBlocks::Of(edit.document());
        EXPECT_LE(blocks.Longest, bound);
        EXPECT_LE(blocks.MostChanges, RichEditRtf::MaxFormatChangesPerParagraph);
        const QString text = edit.toPlainText();
        EXPECT_EQ(text.count(u'x') + text.count(u'W'), 15000 + (alsHtml ? 15000 : 20000));
        // The caret stands after what was pasted.
        Type(&edit, QStringLiteral("q"));
        const TFlatText written = TFlatText::Of(edit.FormatedText());
        EXPECT_TRUE(alsHtml ? written.Text.contains(QStringLiteral("xyq")) || written.Text.contains(QStringLiteral("xy q"))
                            : written.Text.contains(QStringLiteral("Wort q")));
    }
}

// A paste at a caret goes in as a load reads it whether or not it is read again: 600 numbered items of the
// program's own text between two words number 1 to 600 past the 500 items of a list of Qt's, and the text
// after the caret ends the last item; plain text of a line without a space and of control characters goes in
// parts, its control characters left out.
TEST(MyRichEdit, PasteAtACaretStandsAsLoaded)
{
    QByteArray items = "{\\rtf1\\ansi ";
    for (int k = 1; k <= 600; ++k)
        items += "{\\pntext " + QByteArray::number(k) + ".\\tab}{\\*\\pn\\pnlvlbody\\pndec}Punkt\\par ";
    items += '}';
    TPastingEdit edit;
    edit.show();
    edit.setFocus();
    edit.SetFormatedText(R"({\rtf1 Anfang Ende})");
    edit.SetSelStart(7);
    {
        QMimeData data;
        data.setData("application/x-tagora-richtext", items);
        edit.Paste(&data);
    }
    const QByteArray written = edit.FormatedText();
    for (const int k : {1, 500, 501, 600})
        EXPECT_EQ(written.count(' ' + QByteArray::number(k) + ".\\tab}"), 1) << k;
    EXPECT_FALSE(written.contains(" 601.\\tab}"));
    const QString text = edit.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Anfang \nPunkt\n"))) << text.left(40).toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("PunktEnde"))) << text.right(40).toStdString();

    edit.SetFormatedText(R"({\rtf1 Anfang Ende})");
    edit.SetSelStart(7);
    {
        QMimeData data;
        data.setText(QString(25000, u'w') + QStringLiteral("\x01\x1b\tx"));
        edit.Paste(&data);
    }
    const TBlocks blocks = TBlocks::Of(edit.document());
    EXPECT_LE(blocks.Longest, RichEditRtf::WordPartChars + 10); // "Anfang " and a thousand letters
    EXPECT_EQ(edit.toPlainText().count(u'w'), 25000);
    EXPECT_EQ(edit.toPlainText().count(QChar(0x1b)) + edit.toPlainText().count(QChar(0x01)), 0);
    EXPECT_TRUE(TFlatText::Of(edit.FormatedText()).Text.contains(QStringLiteral("w\txEnde")));
}

// A text set at a caret as RTF goes in as the same text pasted there goes in, and what its reading leaves out
// is noted as for the paste (the dialog asks before it writes a text so simplified): 600 numbered items, a
// paragraph of more changes of format than a paragraph shows, and a size too large for the layout's height.
TEST(MyRichEdit, SetSelTextAtACaretGoesInAsAPaste)
{
    QByteArray items = "{\\rtf1\\ansi ";
    for (int k = 1; k <= 600; ++k)
        items += "{\\pntext " + QByteArray::number(k) + ".\\tab}{\\*\\pn\\pnlvlbody\\pndec}Punkt\\par ";
    items += '}';
    // It starts and ends in the format at the caret, so that the paragraph it lands in brings no change more.
    const QByteArray changes = "{\\rtf1\\ansi " + QByteArray("y \\b x\\b0  ").repeated(1500) + "\\par Zwei\\par}";
    const QByteArray large = "{\\rtf1\\ansi \\fs3276 " + QByteArray("Wort ").repeated(40000) + "\\par}";
    const struct {
        const char* Name;
        const QByteArray& Rtf;
        bool Dropped; // changes of format left out
    } cases[] = {{"600 numbered items", items, false},
                 {"1,500 changes of format in one paragraph", changes, true},
                 {"40,000 words at 1,638 pt", large, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPastingEdit set, pasted;
        for (TPastingEdit* edit : {&set, &pasted}) {
            edit->show();
            edit->ChangeClientWidth(60);
            edit->SetFormatedText(R"({\rtf1 Anfang Ende})");
            edit->SetSelStart(7);
        }
        set.SetSelText(QString::fromLatin1(c.Rtf));
        QMimeData data;
        data.setData("application/x-tagora-richtext", c.Rtf);
        pasted.Paste(&data);
        EXPECT_EQ(set.FormatedText(), pasted.FormatedText());
        EXPECT_EQ(set.toPlainText(), pasted.toPlainText());
        EXPECT_EQ(set.ReadNotes().DroppedChanges > 0, c.Dropped);
        EXPECT_EQ(set.SelStart(), pasted.SelStart());
    }
}

// Plain text pasted at a caret is the clipboard's text, character for character (control characters but the
// tab left out), in the font at the caret: 30,000 random bytes read as UTF-8, a few thousand distinct
// characters of many scripts, letters outside the code page and pairs of surrogates among them.
TEST(MyRichEdit, PlainTextPastedAtACaretIsTheClipboardsText)
{
    QByteArray bytes(30000, Qt::Uninitialized);
    uint32_t seed = 20261216;
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 16);
    }
    bytes += "\xF0\x9F\x98\x80 \xE2\x86\x92 \xD0\x96 \xE2\x82\xAC"; // an emoji, an arrow, a Cyrillic letter, the euro
    QString clipboard = QString::fromUtf8(bytes);
    // Separators of lines and paragraphs within a line are Qt's own breaks; they are left to other tests.
    clipboard.removeIf([](QChar C) { return C == QChar::LineSeparator || C == QChar::ParagraphSeparator; });
    QString expected = clipboard;
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    expected.removeIf([](QChar C) { return C.unicode() < 0x20 && C != u'\t' && C != u'\n'; });

    TPastingEdit edit;
    edit.show();
    edit.setFocus();
    edit.SetFormatedText(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 Anfang Ende})");
    edit.SetSelStart(7);
    {
        QMimeData data;
        data.setText(clipboard);
        edit.Paste(&data);
    }
    // The editor's text with the parts of its paragraphs joined, and as written.
    QString shown;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
        if (b != edit.document()->begin() && !b.blockFormat().boolProperty(RichEditRtf::ParagraphContinuesProperty))
            shown += u'\n';
        shown += b.text();
    }
    const QString whole = QStringLiteral("Anfang ") + expected + QStringLiteral("Ende");
    EXPECT_EQ(shown, whole);
    EXPECT_EQ(TFlatText::Of(edit.FormatedText()).Text, whole);
    // One font for all of it: a character the face lacks is drawn in another face, and the text keeps its own.
    QSet<QString> faces;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            faces.insert(RichEditRtf::FaceName(it.fragment().charFormat()));
    EXPECT_EQ(faces, QSet<QString>{QStringLiteral("Arial")});
    // The caret stands after what was pasted.
    EXPECT_EQ(FlatPosition(edit.document(), edit.SelStart()), 7 + expected.size());
}
