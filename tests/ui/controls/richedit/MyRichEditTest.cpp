#include "ui/controls/richedit/MyRichEdit.h"

#include "ui/controls/richedit/RichEditRtf.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QTextDocument>

#include <gtest/gtest.h>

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
    edit.ChangeClientWidth(50);
    EXPECT_EQ(edit.viewport()->width(), 191);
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
    EXPECT_EQ(enabled, (QStringList{"&Rückgängig-", "&Auschneiden-", "&Kopieren-", "&Einfügen-", "&Löschen-",
                                    "Alles &markieren-"}));
    edit.setFocus();
    Type(&edit, "ab");
    edit.SetSelStart(0);
    edit.SetSelLength(1);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    edit.UpdateDefaultPopup();
    read();
    EXPECT_EQ(enabled, (QStringList{"&Rückgängig+", "&Auschneiden+", "&Kopieren+", "&Einfügen+", "&Löschen+",
                                    "Alles &markieren+"}));
    edit.DefaultPopup()->actions().at(5)->trigger(); // "&Löschen"
    EXPECT_EQ(edit.toPlainText(), "b");
}
