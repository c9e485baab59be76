#include "ui/properties/dialogs/FeldMengenTextDlg.h"
#include "ui/properties/dialogs/Frame_ObjMengentext.h"
#include "ui/properties/dialogs/RichEditFontDlg.h"

#include "../../controls/edits/EditTestSupport.h"
#include "FieldDialogFixture.h"
#include "common/OpenDocument.h"
#include "common/Fixtures.h"
#include "common/GzipFixture.h"
#include "common/PaintedLabel.h"
#include "drawing/text/RtfReader.h"
#include "fields/graphic/FeldMengenText.h"
#include "platform/vcl/Timer.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichEditRtf.h"
#include "ui/properties/frames/FormatLeiste.h"
#include "ui/properties/frames/FraLageGroesse.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FeldMengenTextDlgTest : TFieldDialogFixture<TDlgFeldMengenText> {
    void SetUp() override
    {
        RegisterFeldMengenText();
        TFieldDialogFixture::SetUp();
    }
    TFeldMengenText* Feld(bool Neu = false)
    {
        auto* f = new TFeldMengenText(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
        f->SetWidth(600);
        f->SetHeight(300);
        f->SetIstNeu(Neu);
        return Add(f);
    }
    TFraObjMengentext* Oeffnen(TFeldMengenText* F)
    {
        dlg->Vorbereiten(F, nullptr, 0);
        ShowActive(dlg.get());
        return dlg->FraObjMengentext;
    }
    // Two words, the first in Format: "eins zwei".
    static void ZweiWoerter(TMyRichEdit* Edit, const QTextCharFormat& Format)
    {
        Edit->clear();
        QTextCursor c = Edit->textCursor();
        c.insertText(QStringLiteral("eins"), Format);
        c.insertText(QStringLiteral(" zwei"), QTextCharFormat());
        Edit->selectAll();
    }
};

TEST_F(FeldMengenTextDlgTest, NewFieldOpensWithTheEditorFocusedAndTypingReachesTheModel)
{
    TFeldMengenText* f = Feld(true);
    TFraObjMengentext* fra = Oeffnen(f);
    EXPECT_EQ(dlg->windowTitle(), "Eigenschaften des Mengentextes:");
    ASSERT_EQ(QApplication::focusWidget(), fra->REText);
    int berichte = 0;
    fra->OnTextChanged = [&](TObject*) { ++berichte; };
    TypeText(fra->REText, QStringLiteral("Zutaten"));
    EXPECT_TRUE(f->MengenText().contains(QStringLiteral("Zutaten")));
    // Typing reports once after its pause, the alignment at once.
    EXPECT_EQ(berichte, 0);
    EXPECT_TRUE(fra->Timer1->Active());
    fra->CBVertAusrichtung->setCurrentIndex(2);
    EXPECT_EQ(f->AlignmentV(), StringAlignmentFar);
    EXPECT_EQ(berichte, 1);
    fra->FlushTyping();
    EXPECT_EQ(berichte, 2);
}

TEST_F(FeldMengenTextDlgTest, PartlyBoldShowsUpAndPressingMakesTheWholeSelectionBold)
{
    TFeldMengenText* f = Feld();
    TFraObjMengentext* fra = Oeffnen(f);
    QTextCharFormat fett;
    fett.setFontWeight(QFont::Bold);
    ZweiWoerter(fra->REText, fett);
    EXPECT_FALSE(fra->TBFett->Down());
    fra->TBFett->SetDown(true);
    fra->TBFett->Click();
    EXPECT_TRUE(fra->TBFett->Down());
    EXPECT_NE(fra->REText->SelAttributes()->ConsistentAttributes() & (1 << isBold), 0);
    EXPECT_TRUE(f->MengenText().contains(QStringLiteral("\\b")));
}

TEST_F(FeldMengenTextDlgTest, WhiteTextDarkensTheEditorGround)
{
    TFraObjMengentext* fra = Oeffnen(Feld());
    for (const auto& [farbe, grund] : {std::pair{QColor(Qt::white), QColor(0x55, 0x55, 0x55)},
                                       std::pair{QColor(Qt::black), QColor(Qt::white)},
                                       std::pair{QColor(0xC8, 0xC8, 0xC8), QColor(Qt::white)}}) {
        QTextCharFormat format;
        format.setForeground(farbe);
        ZweiWoerter(fra->REText, format);
        QTextCursor c = fra->REText->textCursor();
        c.setPosition(1);
        fra->REText->setTextCursor(c);
        EXPECT_EQ(fra->REText->palette().color(QPalette::Base), grund) << qPrintable(farbe.name());
    }
}

// Sizes from the box: Enter, leaving, and what cannot be typed.
TEST_F(FeldMengenTextDlgTest, SizeBoxSetsWholePointSizes)
{
    TFeldMengenText* f = Feld();
    TFraObjMengentext* fra = Oeffnen(f);
    QTextCharFormat gross;
    gross.setFontPointSize(20);
    ZweiWoerter(fra->REText, gross);
    EXPECT_TRUE(fra->CBSize->currentText().isEmpty());
    // Passing through the empty box of a mixed selection changes no size.
    fra->CBSize->setFocus();
    fra->REText->setFocus();
    EXPECT_TRUE(fra->CBSize->currentText().isEmpty());
    QTextCursor erstes(fra->REText->document());
    erstes.setPosition(2);
    EXPECT_EQ(erstes.charFormat().fontPointSize(), 20);

    fra->REText->selectAll();
    fra->CBSize->setFocus();
    fra->CBSize->lineEdit()->selectAll();
    TypeText(fra->CBSize->lineEdit(), QStringLiteral("x3a"));
    EXPECT_EQ(fra->CBSize->currentText(), QStringLiteral("3"));
    SendKey(fra->CBSize->lineEdit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(fra->REText->SelAttributes()->Size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), fra->REText);

    fra->CBSize->setFocus();
    fra->CBSize->lineEdit()->selectAll();
    TypeText(fra->CBSize->lineEdit(), QStringLiteral("0"));
    SendKey(fra->CBSize->lineEdit(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(fra->REText->SelAttributes()->Size(), 3);
    EXPECT_EQ(fra->CBSize->currentText(), QStringLiteral("3"));

    // A decimal mark is refused with a word as it is typed, and a text that is no whole size applies nothing.
    struct Fall {
        const char* Getippt;
        const char* Steht; // what the box holds after the typing
        int Piepser;
    };
    for (const Fall fall : {Fall{"10.5", "105", 1}, Fall{"10,5", "105", 1}, Fall{"1,,5", "15", 2},
                            Fall{"1.5.5", "155", 2}}) {
        SCOPED_TRACE(fall.Getippt);
        fra->CBSize->setFocus();
        fra->CBSize->lineEdit()->selectAll();
        ResetBeepLog();
        TypeText(fra->CBSize->lineEdit(), QString::fromUtf8(fall.Getippt));
        EXPECT_EQ(fra->CBSize->currentText(), QString::fromUtf8(fall.Steht));
        EXPECT_EQ(BeepLog().Count, fall.Piepser);
        fra->REText->setFocus();
    }
    for (const char* text : {"10.5", "10,5", "1,,5", "1.5.5", "x"}) {
        SCOPED_TRACE(text);
        fra->ApplySize(QStringLiteral("3"));
        ResetBeepLog();
        fra->ApplySize(QString::fromUtf8(text));
        EXPECT_EQ(fra->REText->SelAttributes()->Size(), 3);
        EXPECT_EQ(BeepLog().Count, 1);
    }
}

TEST_F(FeldMengenTextDlgTest, EditorIsAsWideAsTheInnerWidthAfterASizeChange)
{
    TFeldMengenText* f = Feld();
    TFraObjMengentext* fra = Oeffnen(f);
    const auto pixel = [fra](float zehntel) {
        // The client keeps two pixels for the caret at the right edge.
        return int(std::ceil(std::lround(zehntel / 10) * fra->REText->ScreenLogPixels() / 25.4)) + 2;
    };
    EXPECT_EQ(fra->REText->viewport()->width(), pixel(f->InnerWidth()));
    f->SetWidth(834);
    fra->UpdateEditWidth();
    EXPECT_EQ(fra->REText->viewport()->width(), pixel(f->InnerWidth()));
}

TEST_F(FeldMengenTextDlgTest, PendingReportGoesToTheFieldItWasTypedFor)
{
    TFeldMengenText* erstes = Feld();
    TFeldMengenText* zweites = Feld();
    TFraObjMengentext fra;
    fra.SetInfos(erstes);
    std::vector<TFeldMengenText*> berichtet;
    fra.OnTextChanged = [&](TObject*) { berichtet.push_back(fra.Feld()); };
    TypeText(fra.REText, QStringLiteral("a"));
    fra.SetInfos(zweites);
    ASSERT_EQ(berichtet.size(), 1u);
    EXPECT_EQ(berichtet[0], erstes);
    EXPECT_FALSE(fra.Timer1->Active());
}

TEST_F(FeldMengenTextDlgTest, ClosingHandsAPendingReportToItsFieldFirst)
{
    TFeldMengenText* f = Feld();
    TFraObjMengentext* fra = dlg->FraObjMengentext;
    struct TBericht {
        TFeldMengenText* Feld;
        bool Getippt;
        bool Offen;
    };
    std::vector<TBericht> berichte;
    const TNotifyEvent dialog = fra->OnTextChanged;
    fra->OnTextChanged = [&](TObject* Sender) {
        berichte.push_back({fra->Feld(), fra->Feld()->MengenText().contains(QStringLiteral("Zucker")), dlg->isVisible()});
        dialog(Sender);
    };
    for (TDlgSchluss weg : {TDlgSchluss::Uebernehmen, TDlgSchluss::Verwerfen, TDlgSchluss::Schliessfeld}) {
        SCOPED_TRACE(DlgSchlussName(weg));
        berichte.clear();
        f->SetMengenText(QString());
        Oeffnen(f);
        TypeText(fra->REText, QStringLiteral("Zucker"));
        ASSERT_TRUE(fra->Timer1->Active());
        EXPECT_TRUE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled()) << "typing is taken over before its report";
        Schliesse(weg);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_FALSE(fra->Timer1->Active());
        ASSERT_EQ(berichte.size(), 1u);
        EXPECT_EQ(berichte[0].Feld, f);
        EXPECT_TRUE(berichte[0].Getippt);
        EXPECT_TRUE(berichte[0].Offen);
        dlg->Abschluss(dlg->result());
        EXPECT_EQ(f->MengenText().contains(QStringLiteral("Zucker")), weg == TDlgSchluss::Uebernehmen);
    }
}

TEST_F(FeldMengenTextDlgTest, DamagedDocumentsOpenInTheEditorWithTheirWordsAndKeepWhatIsTyped)
{
    TFeldMengenText* f = Feld();
    QString tief = QStringLiteral("{\\rtf1 ");
    tief += QString(100000, u'{') + QStringLiteral("tief") + QString(100000, u'}') + u'}';
    const struct {
        const char* Name;
        QString Rtf;
        QStringList Woerter;
    } faelle[] = {
        {"groups left open", QStringLiteral("{\\rtf1 {\\b offen {\\i zwei"), {QStringLiteral("offen"), QStringLiteral("zwei")}},
        {"groups closed too often", QStringLiteral("{\\rtf1 zu}}}} viel}"), {QStringLiteral("zu")}},
        {"unknown words and a bad hex escape",
         QStringLiteral("{\\rtf1\\quatsch12 \\xyz{\\b wort}\\'zz Ende}"),
         {QStringLiteral("wort"), QStringLiteral("Ende")}},
        // "\\*" before an unknown word makes the rest of its group a destination the reader may skip.
        {"an unknown destination", QStringLiteral("{\\rtf1 \\*\\unbekannt{\\xyz wort} Ende}"), {}},
        {"100000 groups deep", tief, {QStringLiteral("tief")}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        f->SetMengenText(fall.Rtf);
        TFraObjMengentext fra;
        fra.SetInfos(f);
        const QString vorher = fra.REText->toPlainText();
        for (const QString& wort : fall.Woerter)
            EXPECT_TRUE(vorher.contains(wort)) << vorher.toStdString();
        // No control word reaches the text.
        for (const char* wort : {"rtf", "quatsch", "unbekannt", "xyz", "\\"})
            EXPECT_FALSE(vorher.contains(QLatin1String(wort))) << vorher.toStdString();

        TypeText(fra.REText, QStringLiteral("x"));
        const QString nachher = fra.REText->toPlainText();
        EXPECT_EQ(nachher.size(), vorher.size() + 1) << nachher.toStdString();
        EXPECT_EQ(nachher.count(u'x'), vorher.count(u'x') + 1);
        // The field keeps a document of its own writing that shows the typed text again.
        fra.FlushTyping();
        EXPECT_TRUE(f->MengenText().startsWith(QStringLiteral("{\\rtf")));
        TFraObjMengentext wieder;
        wieder.SetInfos(f);
        EXPECT_EQ(wieder.REText->toPlainText(), nachher);
    }
}

// The editor shows the whole width its text is laid out at, the field's inner width, beside its scroll
// bar (the scroll bar once took its width from the text, which then wrapped narrower than on the label).
void ExpectLaidOutAtItsWidth(TMyRichEdit* Edit)
{
    const qreal margins = 2 * Edit->document()->documentMargin();
    EXPECT_EQ(Edit->document()->pageSize().width(), Edit->LayoutWidth() + margins);
    EXPECT_EQ(Edit->viewport()->width(), Edit->LayoutWidth() + margins);
}

// A text of as many paragraphs as the editor changes opens with the caret at its start in an editor that
// scrolls itself (grown to the whole text it laid out every paragraph before showing, seconds), and typing
// keeps every paragraph.
TEST_F(FeldMengenTextDlgTest, ATextOfManyParagraphsScrollsInTheEditorAndKeepsEveryParagraph)
{
    TFeldMengenText* f = Feld();
    f->SetMengenText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0\\fs20 ") +
                     QStringLiteral("Zeile\\par ").repeated(TMyRichEdit::MaxParagraphs) + u'}');
    TFraObjMengentext* fra = Oeffnen(f);
    EXPECT_FALSE(fra->REText->isReadOnly());
    EXPECT_GE(fra->REText->document()->blockCount(), TMyRichEdit::MaxParagraphs);
    EXPECT_EQ(fra->REText->textCursor().position(), 0);
    EXPECT_LE(fra->REText->height(), std::max(fra->SBMengenText->viewport()->height(), 132));
    EXPECT_GT(fra->REText->verticalScrollBar()->maximum(), 0);
    ExpectLaidOutAtItsWidth(fra->REText);
    TypeText(fra->REText, QStringLiteral("x"));
    fra->FlushTyping();
    EXPECT_TRUE(f->MengenText().contains(QStringLiteral("xZeile")));
    EXPECT_EQ(f->MengenText().count(QStringLiteral("Zeile")), TMyRichEdit::MaxParagraphs);
    // A short text again grows the editor, the scroll box scrolls.
    f->SetMengenText(QStringLiteral("{\\rtf1\\ansi kurz\\par}"));
    fra->SetInfos(f);
    EXPECT_EQ(fra->REText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// A plain text pasted past the length the editor grows to scrolls in the editor, which keeps the width of
// the text it holds; the caret after the paste is shown, and the field gets the text.
TEST_F(FeldMengenTextDlgTest, ALongPasteScrollsInTheEditorAtTheFieldsWidth)
{
    TFeldMengenText* f = Feld();
    f->SetMengenText(QStringLiteral("{\\rtf1\\ansi Anfang Ende\\par}"));
    TFraObjMengentext* fra = Oeffnen(f);
    const qreal breite = fra->REText->LayoutWidth();
    ASSERT_EQ(fra->REText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QString text;
    for (int k = 0; text.size() < 150000; ++k)
        text += QStringLiteral("Wort%1 ").arg(k);
    auto* data = new QMimeData;
    data->setText(text);
    QApplication::clipboard()->setMimeData(data);
    fra->REText->SetSelStart(7);
    SendKey(fra->REText, Qt::Key_V, Qt::ControlModifier);
    fra->FlushTyping();
    QTextCursor danach = fra->REText->textCursor();
    danach.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    EXPECT_EQ(danach.selectedText(), QStringLiteral("Ende"));
    EXPECT_EQ(fra->REText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(fra->REText->LayoutWidth(), breite);
    ExpectLaidOutAtItsWidth(fra->REText);
    const QRect caret = fra->REText->cursorRect();
    EXPECT_TRUE(fra->REText->viewport()->rect().contains(caret.center())) << caret.y();
    EXPECT_TRUE(f->MengenText().contains(QStringLiteral("Wort9999 ")));
}

// A text opened, a key typed into its second paragraph and written back: every paragraph keeps its indents
// and tab stops but for the typed letter (the first paragraph's right indent once came back as 15 twips).
TEST_F(FeldMengenTextDlgTest, AnEditKeepsTheIndentsOfEveryParagraph)
{
    TFeldMengenText* f = Feld();
    const QByteArray fund = GunzipFile(FixturePath(QStringLiteral("rtf/content-dialog-first-paragraph-right-indent.rtf.gz")));
    ASSERT_FALSE(fund.isEmpty());
    const QByteArray eigene = "{\\rtf1\\ansi\\pard\\fi-567\\li1134\\ri2000\\tqr\\tx4000\\tx5003 eins\\par"
                              "\\pard\\qc\\fi300\\ri1 zwei\\par\\pard\\li7 drei\\par}";
    for (const QByteArray& rtf : {fund, eigene}) {
        SCOPED_TRACE(rtf.toStdString());
        f->SetMengenText(QString::fromLatin1(rtf));
        TFraObjMengentext* fra = Oeffnen(f);
        QTextCursor c(fra->REText->document()->findBlockByNumber(1));
        fra->REText->setTextCursor(c);
        TypeText(fra->REText, QStringLiteral("Q"));
        fra->FlushTyping();
        const auto vorher = ReadRtfDocument(rtf);
        const auto nachher = ReadRtfDocument(TFeldMengenText::DrawingBytes(f->MengenText()));
        ASSERT_TRUE(vorher && nachher);
        ASSERT_EQ(nachher->Paragraphs.size(), vorher->Paragraphs.size());
        for (size_t i = 0; i < vorher->Paragraphs.size(); ++i) {
            const TRtfParagraph& a = *vorher->Paragraphs[i];
            const TRtfParagraph& b = *nachher->Paragraphs[i];
            EXPECT_EQ(b.FirstIndent, a.FirstIndent) << i;
            EXPECT_EQ(b.LeftIndent, a.LeftIndent) << i;
            EXPECT_EQ(b.RightIndent, a.RightIndent) << i;
            EXPECT_EQ(b.Align, a.Align) << i;
            ASSERT_EQ(b.TabStops.size(), a.TabStops.size()) << i;
            for (size_t k = 0; k < a.TabStops.size(); ++k)
                EXPECT_EQ(b.TabStops[k].Position, a.TabStops[k].Position) << i;
        }
        EXPECT_TRUE(f->MengenText().contains(QStringLiteral("QZweiter")) || f->MengenText().contains(QStringLiteral("Qzwei")));
        dlg->Abschluss(2);
    }
}

// A text with more changes of format in a paragraph than the editor shows: the first change asks before
// anything is written. No takes the change back and the field keeps its text; yes writes the text as shown,
// and no further change asks again.
TEST_F(FeldMengenTextDlgTest, FirstChangeOfASimplifiedTextAsksBeforeAnythingIsWritten)
{
    const QByteArray rtf = "{\\rtf1\\ansi " +
                           QByteArray("\\b x\\b0 y").repeated(RichEditRtf::MaxFormatChangesPerParagraph) +
                           "\\par Zwei\\par}";
    TFeldMengenText* f = Feld();
    f->SetMengenText(QString::fromLatin1(rtf));
    const QString original = f->MengenText();
    QStringList fragen;
    bool antwort = false;
    const auto frage = TFraObjMengentext::FrageHook();
    const auto zurueck = qScopeGuard([&] { TFraObjMengentext::FrageHook() = frage; });
    TFraObjMengentext::FrageHook() = [&](QWidget*, const QString& Text) {
        fragen << Text;
        return antwort;
    };
    TFraObjMengentext* fra = Oeffnen(f);
    fra->REText->setFocus();
    const auto tippen = [&](const QString& Text) {
        TypeText(fra->REText, Text);
        QApplication::processEvents();
        fra->FlushTyping();
    };
    tippen(QStringLiteral("Q"));
    ASSERT_EQ(fragen.size(), 1);
    EXPECT_TRUE(fragen[0].contains(QStringLiteral("999 dieser Wechsel in 1 Absätzen"))) << fragen[0].toStdString();
    EXPECT_EQ(f->MengenText(), original);
    EXPECT_FALSE(fra->REText->toPlainText().contains(u'Q'));
    EXPECT_FALSE(fra->REText->document()->isUndoAvailable());

    antwort = true;
    tippen(QStringLiteral("Q"));
    tippen(QStringLiteral("R"));
    EXPECT_EQ(fragen.size(), 2);
    EXPECT_TRUE(f->MengenText().contains(QStringLiteral("RQ")) || f->MengenText().contains(QStringLiteral("QR")));
}

// A text longer than the editor changes is drawn and shown as far as it goes and cannot be changed, since
// writing it back would lose the rest: the dialog says so as it opens; keys, a paste and the bold button
// leave the field's text as it came, character for character. Past what the drawing reads (the family of
// ten million changes of format, in its cheapest form: one character past the bound), past the editor's
// characters, and past its paragraphs (the family of 100,000 numbered paragraphs), whose shown beginning
// is that many paragraphs long.
TEST_F(FeldMengenTextDlgTest, ATextPastWhatTheEditorChangesIsShownAndKeptAsItCame)
{
    QByteArray absaetze = "{\\rtf1\\ansi ";
    for (int k = 1; k <= TMyRichEdit::MaxParagraphs + 1; ++k)
        absaetze += "{\\pntext " + QByteArray::number(k) + ".\\tab}www\\par ";
    const struct {
        const char* Name;
        QString Text;
    } faelle[] = {
        {"past the drawing", QStringLiteral("{\\rtf1\\ansi \\b ") + QString(RtfMaxChars + 1, u'w') + QStringLiteral("\\par}")},
        {"past the characters", QStringLiteral("{\\rtf1\\ansi \\b ") + QString(TMyRichEdit::MaxTextChars + 1, u'w') +
                                    QStringLiteral("\\par}")},
        {"past the paragraphs", QString::fromLatin1(absaetze + '}')},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        TFeldMengenText* f = Feld();
        f->SetMengenText(fall.Text);
        const QString original = f->MengenText();
        QStringList meldungen;
        const auto meldung = TFraObjMengentext::ZuLangHook();
        const auto zurueck = qScopeGuard([&] { TFraObjMengentext::ZuLangHook() = meldung; });
        TFraObjMengentext::ZuLangHook() = [&](QWidget*, const QString& Text) { meldungen << Text; };
        TFraObjMengentext* fra = Oeffnen(f);
        QApplication::processEvents();
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("1.000.000 Zeichen in 30.000 Absätzen")))
            << meldungen[0].toStdString();
        EXPECT_TRUE(fra->REText->isReadOnly());
        EXPECT_TRUE(fra->REText->toPlainText().startsWith(QStringLiteral("www")));
        // The parts a long paragraph is held in are no characters of the text.
        EXPECT_LE(fra->REText->toPlainText().count(u'w'), TMyRichEdit::MaxTextChars);
        EXPECT_LE(fra->REText->document()->blockCount(), TMyRichEdit::MaxParagraphs);

        fra->REText->setFocus();
        TypeText(fra->REText, QStringLiteral("Q"));
        for (const int taste : {Qt::Key_A, Qt::Key_C, Qt::Key_V})
            SendKey(fra->REText, taste, Qt::ControlModifier);
        fra->REText->selectAll();
        fra->TBFett->SetDown(false);
        fra->TBFett->Click();
        QApplication::processEvents();
        fra->FlushTyping();
        EXPECT_EQ(meldungen.size(), 2); // the button's change, taken back
        EXPECT_FALSE(fra->REText->toPlainText().contains(u'Q'));
        EXPECT_TRUE(f->MengenText() == original);
    }

    // The next text, within the bounds, is edited again.
    TFeldMengenText* g = Feld();
    TFraObjMengentext* fra = Oeffnen(g);
    EXPECT_FALSE(fra->REText->isReadOnly());
}

// The mark of each paragraph and the whole text as the drawing reads them (the empty paragraph after a
// closing paragraph mark left out: the editor writes one, as the control always did).
struct TGelesen {
    QStringList Marken;
    QString Text;
};
TGelesen Gelesen(const QByteArray& Rtf)
{
    TGelesen g;
    if (const auto doc = ReadRtfDocument(Rtf))
        for (const auto& para : doc->Paragraphs) {
            QString text;
            for (const auto& run : para->Runs)
                text += run->Text;
            if (&para != &doc->Paragraphs.back() || !text.isEmpty() || !para->BulletText.isEmpty() ||
                doc->Paragraphs.size() == 1)
                g.Marken << para->BulletText.trimmed();
            g.Text += text;
        }
    return g;
}

// Rich texts that froze the dialog, each opened from its file as the program opens it and its label painted
// as the layout window shows it, its area's dialog opened, a key typed at its start and reported, then
// Ctrl+A, Ctrl+C, Ctrl+V and a key again: the field then holds the whole text with the keys, every paragraph
// with its number and every character in its own size, though the editor took the formats and lists in
// simplified and showed the sizes smaller. Where it simplified, the user was asked before the first change.
struct FeldMengenTextDlgFiles : OpenDocumentTest {};

TEST_F(FeldMengenTextDlgFiles, TextsThatFrozeTheDialogComeBackWholeWithTheKeysTyped)
{
    struct TCase {
        const char* Datei;
        bool Gefragt; // the editor shows the text's formats simplified
    };
    for (const TCase& c : {TCase{"hostile/hang-dialog-richtext-30000-format-changes-one-paragraph.tgl.gz", true},
                           TCase{"hostile/hang-richedit-30000-numbered-paragraphs.tgl.gz", false},
                           TCase{"hostile/hang-dialog-richtext-4000-words-at-1638pt.tgl.gz", false}}) {
        SCOPED_TRACE(c.Datei);
        Felder.ClearList();
        ASSERT_TRUE(Datei->LoadLayout(UnpackGzipFixture(QString::fromLatin1(c.Datei), Dir.path())));
        TFeldMengenText* feld = nullptr;
        for (int32_t i = 0; i < Felder.Count() && !feld; ++i)
            feld = dynamic_cast<TFeldMengenText*>(Felder.GetItems(i));
        ASSERT_TRUE(feld);
        ASSERT_FALSE(PaintedLabel(Layout.get(), 96).isNull());
        const QByteArray geladen = TFeldMengenText::DrawingBytes(feld->MengenText());
        const TGelesen vorher = Gelesen(geladen);
        ASSERT_GE(vorher.Text.size(), 20000);
        QStringList fragen;
        const auto frage = TFraObjMengentext::FrageHook();
        const auto zurueck = qScopeGuard([&] { TFraObjMengentext::FrageHook() = frage; });
        TFraObjMengentext::FrageHook() = [&](QWidget*, const QString& Text) {
            fragen << Text;
            return true;
        };
        TDlgFeldMengenText dlg;
        dlg.Vorbereiten(feld, nullptr, 0);
        dlg.show();
        TFraObjMengentext* fra = dlg.FraObjMengentext;
        QString gemeldet;
        fra->OnTextChanged = [&](TObject*) { gemeldet = feld->MengenText(); };
        fra->REText->setFocus();
        // The size box shows the text's own size, though the editor may show it smaller.
        if (vorher.Text.startsWith(QStringLiteral("Wort"))) {
            EXPECT_EQ(fra->CBSize->currentText(), QStringLiteral("1638"));
        }
        TypeText(fra->REText, QStringLiteral("Q"));
        QApplication::processEvents();
        fra->FlushTyping();
        const TGelesen nachher = Gelesen(TFeldMengenText::DrawingBytes(gemeldet));
        EXPECT_TRUE(nachher.Text == u'Q' + vorher.Text);
        EXPECT_EQ(nachher.Marken, vorher.Marken);
        EXPECT_EQ(fragen.size(), c.Gefragt ? 1 : 0);

        for (const int taste : {Qt::Key_A, Qt::Key_C, Qt::Key_V})
            SendKey(fra->REText, taste, Qt::ControlModifier);
        TypeText(fra->REText, QStringLiteral("Z"));
        QApplication::processEvents();
        fra->FlushTyping();
        const QByteArray geschrieben = TFeldMengenText::DrawingBytes(feld->MengenText());
        const TGelesen zuletzt = Gelesen(geschrieben);
        EXPECT_TRUE(zuletzt.Text == u'Q' + vorher.Text + u'Z');
        EXPECT_EQ(zuletzt.Marken, vorher.Marken);
        EXPECT_EQ(fragen.size(), c.Gefragt ? 1 : 0);
        // Every character in the size it came in.
        const auto sizes = [](const QByteArray& Rtf) {
            QSet<float> found;
            if (const auto doc = ReadRtfDocument(Rtf))
                for (const auto& para : doc->Paragraphs)
                    for (const auto& run : para->Runs)
                        if (!run->Text.isEmpty())
                            found.insert(run->FontSize);
            return found;
        };
        EXPECT_EQ(sizes(geschrieben), sizes(geladen));
        dlg.Abschluss(2);
    }
}

// ---------------------------------------------------------------- the font dialog

struct RichEditFontDlgTest : ::testing::Test {
    TMyRichEdit edit;
    TDlgRichEditFont dlg;
    const QStringList fonts = [] {
        QStringList namen{QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Tahoma"),
                          QStringLiteral("Times New Roman"), QStringLiteral("Verdana")};
        // Enough names that the list scrolls.
        for (int i = 0; i < 40; ++i)
            namen << QStringLiteral("Zeta %1").arg(i, 2, 10, QChar(u'0'));
        return namen;
    }();
};

TEST_F(RichEditFontDlgTest, TwoFontsOpenWithAnEmptyFaceAndKeepBothOnConfirm)
{
    QTextCharFormat times;
    times.setFontFamilies({QStringLiteral("Times New Roman")});
    QTextCursor c = edit.textCursor();
    c.insertText(QStringLiteral("eins"), times);
    QTextCharFormat arial;
    arial.setFontFamilies({QStringLiteral("Arial")});
    c.insertText(QStringLiteral(" zwei"), arial);
    edit.selectAll();
    dlg.Prepare(edit.SelAttributes(), edit.SelText(), fonts);
    EXPECT_TRUE(dlg.EdtArt->text().isEmpty());
    EXPECT_EQ(dlg.LBArt->currentRow(), -1);
    EXPECT_TRUE(dlg.BtnUebernehmen->isEnabled());
    EXPECT_EQ(dlg.PreviewFace(), QStringLiteral("Times New Roman"));
    dlg.TakeOver(edit.SelAttributes());
    QTextCursor pruef(edit.document());
    pruef.setPosition(2);
    EXPECT_EQ(pruef.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    pruef.setPosition(7);
    EXPECT_EQ(pruef.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
}

TEST_F(RichEditFontDlgTest, TypedFaceScrollsWithoutChoosingAndUnknownFacesCannotBeTaken)
{
    edit.setPlainText(QStringLiteral("Text"));
    edit.selectAll();
    dlg.Prepare(edit.SelAttributes(), edit.SelText(), fonts);
    dlg.show();
    const int vorher = dlg.LBArt->currentRow();
    dlg.EdtArt->setFocus();
    dlg.EdtArt->selectAll();
    TypeText(dlg.EdtArt, QStringLiteral("tim"));
    EXPECT_EQ(dlg.LBArt->currentRow(), vorher);
    const QModelIndex oben = dlg.LBArt->indexAt(QPoint(5, 5));
    ASSERT_TRUE(oben.isValid());
    EXPECT_EQ(dlg.LBArt->item(oben.row())->text(), QStringLiteral("Times New Roman"));
    EXPECT_FALSE(dlg.BtnUebernehmen->isEnabled());
    TypeText(dlg.EdtArt, QStringLiteral("es new roman"));
    EXPECT_EQ(dlg.LBArt->currentItem()->text(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(dlg.BtnUebernehmen->isEnabled());
}

// The frame's standard font is Arial in pixels, and Arial is drawn here by Liberation Sans: the dialog
// shows the face with its styles, its size in points and a sans preview, and can be confirmed.
TEST_F(RichEditFontDlgTest, AFaceNotInstalledShowsItsStylesAndSizeAndCanBeKept)
{
    ASSERT_TRUE(QFontDatabase::styles(QStringLiteral("Arial")).isEmpty()) << "Arial itself is not installed here";
    QFont standard(QStringLiteral("Arial"));
    standard.setPixelSize(13);
    edit.document()->setDefaultFont(standard);
    edit.setPlainText(QStringLiteral("Text"));
    edit.selectAll();
    QStringList installed = fonts;
    installed.removeAll(QStringLiteral("Arial"));
    installed << QStringLiteral("Liberation Sans");
    dlg.Prepare(edit.SelAttributes(), edit.SelText(), installed);
    EXPECT_EQ(dlg.EdtArt->text(), QStringLiteral("Arial → Liberation Sans")) << "says what is drawn instead";
    EXPECT_EQ(dlg.LBArt->currentRow(), -1);
    EXPECT_GE(dlg.LBSchnitt->count(), 4);
    EXPECT_FALSE(dlg.EdtSchnitt->text().isEmpty());
    EXPECT_EQ(dlg.IIGrad->Text(), QStringLiteral("9")); // 13 px at 96 dpi
    EXPECT_EQ(dlg.PreviewFace(), QStringLiteral("Arial"));
    EXPECT_TRUE(dlg.EdtArt->toolTip().contains(QStringLiteral("»Liberation Sans«"))) << dlg.EdtArt->toolTip().toStdString();
    EXPECT_TRUE(dlg.BtnUebernehmen->isEnabled());
    dlg.TakeOver(edit.SelAttributes());
    QTextCursor pruef(edit.document());
    pruef.setPosition(2);
    EXPECT_EQ(pruef.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(pruef.charFormat().fontPointSize(), 9.0);

    // Another name the list lacks still cannot be taken.
    dlg.show();
    dlg.EdtArt->setFocus();
    dlg.EdtArt->selectAll();
    TypeText(dlg.EdtArt, QStringLiteral("Qwertz"));
    EXPECT_FALSE(dlg.BtnUebernehmen->isEnabled());
}

TEST_F(RichEditFontDlgTest, SizeListAndInputFollowEachOther)
{
    edit.setPlainText(QStringLiteral("Text"));
    edit.selectAll();
    dlg.Prepare(edit.SelAttributes(), edit.SelText(), fonts);
    dlg.show();
    dlg.LBGrad->setCurrentRow(dlg.LBGrad->row(dlg.LBGrad->findItems(QStringLiteral("36"), Qt::MatchExactly).first()));
    EXPECT_EQ(dlg.IIGrad->Text(), QStringLiteral("36"));
    EXPECT_EQ(dlg.PreviewSize(), 36);
    for (const auto& [getippt, zeile] : {std::pair{"11", "11"}, std::pair{"13", ""}}) {
        dlg.IIGrad->NumEdit()->setFocus();
        dlg.IIGrad->NumEdit()->selectAll();
        TypeText(dlg.IIGrad->NumEdit(), QString::fromLatin1(getippt));
        const QListWidgetItem* item = dlg.LBGrad->currentRow() >= 0 ? dlg.LBGrad->currentItem() : nullptr;
        EXPECT_EQ(item ? item->text() : QString(), QString::fromLatin1(zeile)) << getippt;
    }
}

TEST_F(RichEditFontDlgTest, UnderlineKindsAndScriptPositionsExcludeEachOther)
{
    QTextCharFormat unterstrichen;
    unterstrichen.setFontUnderline(true);
    QTextCursor c = edit.textCursor();
    c.insertText(QStringLiteral("eins"), unterstrichen);
    c.insertText(QStringLiteral(" zwei"), QTextCharFormat());
    edit.selectAll();
    dlg.Prepare(edit.SelAttributes(), edit.SelText(), fonts);
    EXPECT_EQ(dlg.CBUnderline->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dlg.CBDotted->checkState(), Qt::PartiallyChecked);
    dlg.CBUnderline->setCheckState(Qt::Checked);
    dlg.CBDotted->click(); // partially checked → checked
    EXPECT_EQ(dlg.CBDotted->checkState(), Qt::Checked);
    EXPECT_EQ(dlg.CBUnderline->checkState(), Qt::Unchecked);
    dlg.CBSuperScript->setCheckState(Qt::PartiallyChecked);
    dlg.CBSuperScript->click();
    dlg.CBSubScript->setCheckState(Qt::PartiallyChecked);
    dlg.CBSubScript->click();
    EXPECT_EQ(dlg.CBSuperScript->checkState(), Qt::Unchecked);
    EXPECT_NE(dlg.PreviewStyle() & (1 << rfsSubScript), 0);
    EXPECT_EQ(dlg.PreviewStyle() & (1 << rfsSuperScript), 0);
}

} // namespace
