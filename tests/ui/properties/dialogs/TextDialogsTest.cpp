/*
 * Checks the dialogs that work on text: the character grid, the special-character dialog built on
 * it, the font chooser and the hooks through which frames open them. Grid arithmetic is tested
 * with plain numbers, the widgets with mouse and key events sent directly. Execute blocks while
 * its dialog is open, so button presses are queued on a timer before the call. The
 * special-character dialog has a shared instance whose selection carries over into Execute, and
 * the font chooser keeps its class filter between dialogs, so tests set or reset that state
 * themselves.
 */
#include "ui/properties/dialogs/CharListBox.h"
#include "ui/properties/dialogs/FontFamilyList.h"
#include "ui/properties/dialogs/SchriftenDlg.h"
#include "ui/properties/dialogs/SonderzeichenDlg.h"
#include "ui/properties/dialogs/TextDialogs.h"

#include "text/formatted/FormTextTestSupport.h"

#include "fields/text/ui/FraTextInfos.h"
#include "foundation/settings/FontStuff.h"
#include "foundation/styles/FontInfo.h"
#include "platform/vcl/VclTypes.h"
#include "text/formatted/MyFormCaret.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichEditAttributes.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"

#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sends press and release at a position in the widget's own coordinates. On release the list of
// held buttons is empty, as Qt reports it for a real click.
void GridKlick(QWidget* W, QPoint Pos)
{
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, Pos, W->mapToGlobal(Pos), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &e);
    }
}

void GridTaste(QWidget* W, int Key)
{
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(t, Key, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &e);
    }
}

// Presses the button of that caption in the modal window that is open next (the dialog itself or a
// message box it asks).
void DlgDruecke(const QString& Knopf, int Verzoegerung = 0)
{
    // Fires once, inside the event loop of the window opened next, so it has to be called before
    // that window opens. If no modal window is open by then, nothing is pressed; TDlgKnopfFolge
    // keeps trying instead.
    QTimer::singleShot(Verzoegerung, [Knopf] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        // A disabled button is passed over, so the dialog must already have what the button needs,
        // such as a selected character.
        for (TImgButton* b : w->findChildren<TImgButton*>())
            if (b->Caption().remove(u'&') == Knopf && b->isEnabled()) {
                b->click();
                return;
            }
    });
}

// Presses the given buttons one after the other, each as soon as a modal window offers it, and
// notes the titles of the windows they were pressed in.
struct TDlgKnopfFolge {
    QTimer Uhr;
    QStringList Knoepfe;
    QStringList Titel;
    explicit TDlgKnopfFolge(QStringList Folge) : Knoepfe(std::move(Folge))
    {
        // Polling, instead of firing once, lets one sequence go through a dialog and the message
        // box it opens, whenever each appears.
        Uhr.setInterval(10);
        QObject::connect(&Uhr, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // Does nothing while no modal window is open or after the last button has been
            // pressed; the timer itself keeps running.
            if (!w || Knoepfe.isEmpty())
                return;
            for (TImgButton* b : w->findChildren<TImgButton*>())
                if (b->Caption().remove(u'&') == Knoepfe.first() && b->isEnabled() && b->isVisible()) {
                    // Title and list are updated before the click, because the click may open a
                    // further modal window. Its event loop runs this timer again while click has
                    // not yet returned, and the next caption must be first by then.
                    Titel << w->windowTitle();
                    Knoepfe.removeFirst();
                    b->click();
                    return;
                }
        });
        Uhr.start();
    }
};

} // namespace

// ---------------------------------------------------------------- character grid

TEST(CharGrid, ArrowKeysWrapAroundTheGrid)
{
    // The grid holds codes 32 to 255 in 7 rows of 32. Up from 40 would give 8, which wraps by 224
    // to 232; down from 230 would give 262, which wraps to 38. A start of 0 means no selection,
    // and -1 means the key does not move it.
    const struct {
        const char* Fall;
        int32_t Von;
        uint16_t Taste;
        int32_t Nach;
    } faelle[] = {
        {"right on the last code", 255, VK_RIGHT, 32}, {"left on the first code", 32, VK_LEFT, 255},
        {"up in the first row", 40, VK_UP, 232},       {"down in the last row", 230, VK_DOWN, 38},
        {"plain right", 100, VK_RIGHT, 101},           {"plain up", 100, VK_UP, 68},
        {"left without selection", 0, VK_LEFT, 255},   {"down without selection", 0, VK_DOWN, 32},
        {"other key", 100, VK_RETURN, -1},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(CharGridStep(f.Von, f.Taste), f.Nach) << f.Fall;
}

TEST(CharGrid, ClickPicksTheCellAndNothingBesideTheCells)
{
    // With a margin of 10 and cells of 20 by 25, the first point is x 117, y 63: column 107 / 20 =
    // 5, row 53 / 25 = 2, code 32 + 2 * 32 + 5 = 101. Column 32 and row 7 lie outside the grid and
    // give 0.
    const struct {
        const char* Fall;
        int32_t X, Y;
        int32_t Code;
    } faelle[] = {
        {"row 2, column 5", 10 + 5 * 20 + 7, 10 + 2 * 25 + 3, 101},
        {"margin above and left is the first cell", 4, 4, 32},
        {"right of the cells", 10 + 32 * 20 + 2, 20, 0},
        {"below the cells", 30, 10 + 7 * 25 + 2, 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(CharGridCodeAt(f.X, f.Y, 20, 25), f.Code) << f.Fall;
}

TEST(CharGrid, MouseAndKeysMoveTheSelection)
{
    TCharListBox grid;
    EXPECT_EQ(grid.SelChar().unicode(), 0);
    GridKlick(&grid, grid.CellRect(101).center());
    EXPECT_EQ(grid.SelChar(), QChar(u'e'));
    GridTaste(&grid, Qt::Key_Down);
    // One row down adds 32 to the code of e, 101.
    EXPECT_EQ(grid.SelChar().unicode(), 133);
    // A click into the margin right of the cells keeps what was chosen.
    GridKlick(&grid, QPoint(grid.width() - 3, 20));
    EXPECT_EQ(grid.SelChar().unicode(), 133);
    // Painting goes into a buffer that must cover the widget completely.
    grid.PaintBuffer();
    EXPECT_EQ(grid.Buffer().size(), grid.size());
}

// Codes 0x80 to 0x9F are the characters of code page 1252; the codes it leaves unused show nothing.
TEST(CharGrid, ShowsTheCodePageCharacters)
{
    TCharListBox grid;
    grid.SetFontname(QStringLiteral("DejaVu Sans"));
    // A 0 marks codes without a character: 0x7F, and 0x81 and 0x9D, which the code page leaves
    // unused. From 0xA0 on, code and character are the same.
    const struct {
        int32_t Code;
        char16_t Char;
    } faelle[] = {{0x41, u'A'}, {0x7F, 0},         {0x80, u'\u20AC'}, {0x81, 0},        {0x8A, u'\u0160'},
                  {0x9D, 0},    {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE4, u'\u00E4'}};
    for (const auto& f : faelle)
        EXPECT_EQ(grid.CharOfCode(f.Code).unicode(), f.Char) << f.Code;
    grid.SetSelChar(QChar(0x80));
    // SelChar keeps the grid code 0x80, while SelCharacter gives the character it stands for, here
    // the euro sign.
    EXPECT_EQ(grid.SelCharacter(), QChar(0x20AC));
}

// ---------------------------------------------------------------- special-character dialog

TEST(DlgSonderzeichen, InsertWaitsForACharacter)
{
    TDlgSonderzeichen dlg;
    dlg.Prepare(QStringLiteral("Arial"), false, true);
    EXPECT_FALSE(dlg.BtnInsert->isEnabled());
    GridKlick(dlg.CharListBox1, dlg.CharListBox1->CellRect(65).center());
    EXPECT_TRUE(dlg.BtnInsert->isEnabled());
}

TEST(DlgSonderzeichen, AllClassesButNoClassAndFontChangeLocks)
{
    TDlgSonderzeichen dlg;
    dlg.Prepare(QStringLiteral("Arial"), false, true);
    // The expected class is looked up, not written down, because it depends on how the font is
    // classified on the machine running the test.
    EXPECT_EQ(dlg.GBFontClasses->CheckedKinds(), TFontKinds(1u << FontFamilyKind(QStringLiteral("Arial"))));
    dlg.GBFontClasses->BtnAllFamilies->click();
    EXPECT_EQ(dlg.GBFontClasses->CheckedKinds(), AllFontKindsButUnknown());
    EXPECT_FALSE(dlg.GBFontClasses->CBDontCare->Checked());

    // The text direction frame allows no other font.
    dlg.Prepare(QStringLiteral("Arial"), false, false);
    // With the last argument false both ways to another font are locked, the name box and the
    // class filter, but the current name stays visible.
    EXPECT_FALSE(dlg.CBFontname->isEnabled());
    EXPECT_FALSE(dlg.GBFontClasses->Enabled());
    EXPECT_EQ(dlg.CBFontname->Text(), QStringLiteral("Arial"));
}

TEST(DlgSonderzeichen, SymbolModeOffersWingdingsAndAsksBeforeTheFontChanges)
{
    // Execute works on this shared instance, so the character selected here is the one it returns
    // further down.
    TDlgSonderzeichen* dlg = TDlgSonderzeichen::Instance();
    dlg->Prepare(QStringLiteral("Arial"), true, true);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Symbol einfügen:"));
    EXPECT_EQ(dlg->ChosenFontname(), QStringLiteral("Wingdings"));
    EXPECT_EQ(dlg->CBFontname->Text(), QStringLiteral("Wingdings"));
    dlg->CharListBox1->SetSelChar(QChar(0x4A));

    QString font = QStringLiteral("Arial");
    QChar ch;
    // Has to exist before Execute, which returns only after both windows are closed. The first
    // press inserts, the second answers the question about the changed font.
    TDlgKnopfFolge folge({QStringLiteral("Einfügen"), QStringLiteral("Nein")});
    EXPECT_EQ(TDlgSonderzeichen::Execute(font, ch, true, true), 1);
    // "Nein" keeps the caller's font but does not cancel the insertion: the result is 1 and the
    // character is handed over.
    EXPECT_EQ(font, QStringLiteral("Arial"));
    EXPECT_EQ(ch.unicode(), 0x4A);
    EXPECT_EQ(folge.Titel, QStringList({QStringLiteral("Symbol einfügen:"), QStringLiteral("Schriftart geändert ...")}));

    DlgDruecke(QStringLiteral("Abbrechen"));
    // Cancelling is reported as 2, as opposed to 1 for inserting.
    EXPECT_EQ(TDlgSonderzeichen::Execute(font, ch, false, true), 2);
}

TEST(DlgSonderzeichen, RichEditTakesTheCharacterAsOneCodePageByte)
{
    EXPECT_EQ(TDlgSonderzeichen::RtfForChar(0xE8), QStringLiteral("{\\rtf1{\\fonttbl}\\'E8}"));
    EXPECT_EQ(TDlgSonderzeichen::RtfForChar(0x41), QStringLiteral("{\\rtf1{\\fonttbl}\\'41}"));

    TMyRichEdit edit;
    edit.SetSelText(QStringLiteral("ab"));
    // The caret stands between a and b with nothing selected, so the character is inserted and
    // replaces nothing.
    edit.SetSelStart(1);
    edit.SetSelLength(0);
    TDlgSonderzeichen* dlg = TDlgSonderzeichen::Instance();
    dlg->CharListBox1->SetSelChar(QChar(0xE8));
    DlgDruecke(QStringLiteral("Einfügen"));
    EXPECT_EQ(TDlgSonderzeichen::Execute(&edit, false), 1);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("aèb"));
    // Selects just the inserted character, because the font is read from the selection; it must be
    // the dialog's font, not the one of the text around it.
    edit.SetSelStart(1);
    edit.SetSelLength(1);
    EXPECT_EQ(edit.SelAttributes()->Name(), dlg->ChosenFontname());
}

// ---------------------------------------------------------------- font chooser

TEST(DlgSchriften, FirstUseFiltersByTheFontsClassAndKeepsTheFilter)
{
    // The filter outlives a single dialog, so an earlier test could have left one behind and there
    // would be no first use to check.
    TDlgSchriften::ResetFilter();
    TDlgSchriften dlg;
    TFontInfo font(QStringLiteral("Liberation Sans"), 12, 0xFF000000);
    dlg.Prepare(QStringLiteral("Schrift auswählen:"), &font, QString());
    EXPECT_EQ(dlg.GBFontClasses->CheckedKinds(), TFontKinds(1u << fkSwiss));
    EXPECT_TRUE(dlg.GBFontClasses->CBSwiss->Checked());
    EXPECT_EQ(dlg.CBFontname->Text(), QStringLiteral("Liberation Sans"));
    const int32_t swiss = dlg.CBFontname->count();

    dlg.GBFontClasses->BtnAllFamilies->click();
    EXPECT_EQ(dlg.CBFontname->count(), FontKindList()->Count());
    // The class filter must have hidden some families before; otherwise equal counts would prove
    // nothing about the button.
    EXPECT_GT(dlg.CBFontname->count(), swiss);

    TDlgSchriften naechster;
    naechster.Prepare(QStringLiteral("Schrift auswählen:"), &font, QString());
    // The second dialog gets the same font but does not go back to its class: the filter chosen in
    // the first one wins.
    EXPECT_EQ(naechster.FontFamilies(), AllFontKinds());
    TDlgSchriften::ResetFilter();
}

TEST(DlgSchriften, TheWhitePreviewFillsItsFrameHoweverWideTheDialogIs)
{
    TDlgSchriften dlg;
    TFontInfo font(QStringLiteral("Liberation Sans"), 12, 0xFF000000);
    dlg.Prepare(QStringLiteral("Schrift auswählen:"), &font, QString());
    dlg.show();
    dlg.resize(860, dlg.height());
    // Lets the layout react to the new size before the widths are compared.
    QCoreApplication::processEvents();
    EXPECT_GE(dlg.PBVorschau->width(), dlg.SCVorschau->viewport()->width());
    EXPECT_GE(dlg.PBVorschau->height(), dlg.SCVorschau->viewport()->height());
    dlg.hide();
}

TEST(DlgSchriften, StyleComesBackAsTheCheckedOneOnly)
{
    TDlgSchriften dlg;
    TFontInfo font(QStringLiteral("Arial"), 12, 0xFF112233);
    // Underline has no button in the dialog, so only bold comes back; colour and size pass through
    // unchanged.
    font.SetStyle(TFontStyles(fsBold) | fsUnderline);
    dlg.Prepare(QStringLiteral("Schrift auswählen:"), &font, QString());
    EXPECT_TRUE(dlg.RBFett->isChecked());
    EXPECT_FALSE(dlg.RBNormal->isChecked());
    EXPECT_TRUE(dlg.BtnOK->isEnabled());
    dlg.TakeOver(&font);
    EXPECT_EQ(font.Style(), TFontStyles(fsBold));
    EXPECT_EQ(font.Color(), 0xFF112233u);
    EXPECT_FLOAT_EQ(font.Size(), 12);

    // A click on another style moves the check.
    dlg.RBKursiv->click();
    EXPECT_TRUE(dlg.RBKursiv->isChecked());
    EXPECT_FALSE(dlg.RBFett->isChecked());
    dlg.TakeOver(&font);
    EXPECT_EQ(font.Style(), TFontStyles(fsItalic));
}

TEST(DlgSchriften, MissingFamilyWarnsAndRefusesAndEmptySampleShowsThePangram)
{
    TDlgSchriften dlg;
    TFontInfo font(QStringLiteral("Gibt Es Nicht Sans"), 12, 0xFF000000);
    dlg.Prepare(QStringLiteral("Schrift auswählen:"), &font, QString());
    EXPECT_EQ(dlg.CBFontname->Text(), QStringLiteral("Gibt Es Nicht Sans"));
    // No style can be chosen for a family that is not installed. The name still shows, but OK is
    // locked and the preview holds the warning instead of a sample.
    for (TMyRadioButton* rb : {dlg.RBNormal, dlg.RBKursiv, dlg.RBFett, dlg.RBFettKursiv})
        EXPECT_FALSE(rb->isEnabled());
    EXPECT_TRUE(dlg.WrongStyle());
    EXPECT_FALSE(dlg.BtnOK->isEnabled());
    EXPECT_TRUE(dlg.VorschauText().startsWith(QStringLiteral("Der Schriftschnitt \"Normal\" ist bei dieser Schrift")));

    TFontInfo arial(QStringLiteral("Arial"), 12, 0xFF000000);
    dlg.Prepare(QStringLiteral("Schrift auswählen:"), &arial, QString());
    // Preparing the same dialog for an installed font must clear the warning left by the missing
    // one.
    EXPECT_FALSE(dlg.WrongStyle());
    EXPECT_EQ(dlg.VorschauText(), QStringLiteral("Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich."));
    dlg.PEVorschau->setText(QStringLiteral("Probe"));
    EXPECT_EQ(dlg.VorschauText(), QStringLiteral("Probe"));
}

TEST(DlgSchriften, MixedSelectionShowsNoFamilyOrStyle)
{
    using namespace formtexttest;
    auto text = std::make_unique<TMyFormText>(QStringLiteral("Arial"), 10, false, false);
    text->SetText(QStringLiteral("fett normal"), btjustLeft);
    text->FormatText(2000, 500);
    TMyFormCaretPos caret(text.get());
    // The attributes belong to the caret's selection: they read and change whatever waehle
    // selected last.
    TMyFormTextAttributes* a = caret.SelRange()->TextAttributes();
    // The first move drops the old selection and sets its start, the second extends it to bis.
    const auto waehle = [&caret](int32_t von, int32_t bis) {
        caret.SetPos(0, von);
        caret.UpdateSelection(false);
        caret.SetPos(0, bis);
        caret.UpdateSelection(true);
    };
    // Only the first word gets other values, so selecting all 11 characters afterwards mixes
    // family, size, style and colour.
    waehle(0, 4);
    a->ApplyBold(bsTrue);
    a->ApplyFontName(QStringLiteral("Liberation Serif"));
    a->ApplyFontSize(14);
    a->ApplyFontColor(0xFFFF0000);
    waehle(0, 11);

    TDlgSchriften dlg;
    // The dialog lives for the run: a size shown before does not stay for a mixed selection.
    TFontInfo vorher(QStringLiteral("Arial"), 12, 0xFF000000);
    dlg.Prepare(QStringLiteral("Schrift auswählen:"), &vorher, QString());
    dlg.Prepare(QStringLiteral("Schrift auswählen:"), a, QString());
    EXPECT_EQ(dlg.CBFontname->ItemIndex(), -1);
    EXPECT_TRUE(dlg.FIFontSize->Text().isEmpty()) << dlg.FIFontSize->Text().toStdString();
    for (TMyRadioButton* rb : {dlg.RBNormal, dlg.RBKursiv, dlg.RBFett, dlg.RBFettKursiv})
        EXPECT_FALSE(rb->isChecked());
    // Passing through the empty box and taking over changes no size.
    dlg.show();
    // Leaving an input box can write its content back, so focus goes in and out once to show that
    // an empty box stays empty.
    dlg.FIFontSize->SetFocus();
    dlg.PEVorschau->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.FIFontSize->Text().isEmpty()) << dlg.FIFontSize->Text().toStdString();
    dlg.TakeOver(a);
    // A mixed size reads as a value that is not finite; a finite one here would mean that taking
    // over had set the same size everywhere.
    EXPECT_FALSE(std::isfinite(a->FontSize())) << "sizes still mixed";
    dlg.hide();

    // All bold with mixed italic opens on "Fett:" and makes the whole selection bold, not italic.
    a->ApplyBold(bsTrue);
    // Makes just the first two characters italic, so that bold is uniform over the whole text and
    // italic is not.
    waehle(0, 2);
    a->ApplyItalic(bsTrue);
    waehle(0, 11);
    dlg.Prepare(QStringLiteral("Schrift auswählen:"), a, QString());
    EXPECT_TRUE(dlg.RBFett->isChecked());
    dlg.TakeOver(a);
    EXPECT_EQ(a->Bold(), bsTrue);
    EXPECT_EQ(a->Italic(), bsFalse);
}

// ---------------------------------------------------------------- the frames' hooks

TEST(TextDialogHooks, FramesReachTheDialogs)
{
    // Frames call the dialogs through function objects, which the registration fills; without it
    // there would be nothing to call.
    RegisterTextDialogs();
    EXPECT_TRUE(bool(DlgSchriftenExecute));
    EXPECT_TRUE(bool(ObjTextDialogs.Sonderzeichen));

    TFraTextInfos frame;
    TTextInfo info;
    frame.SetInfos(&info, TTextRichtungen(0xFFFF));
    EXPECT_TRUE(frame.BtnLFChars->isEnabled());
    // Selected beforehand on the shared instance, because the insert button is enabled only with a
    // character chosen.
    TDlgSonderzeichen::Instance()->CharListBox1->SetSelChar(QChar(u'#'));
    DlgDruecke(QStringLiteral("Einfügen"));
    frame.BtnLFChars->Click();
    EXPECT_TRUE(frame.EdtLFChars->Text().endsWith(u'#')) << frame.EdtLFChars->Text().toStdString();
    // The frame opens the dialog with the font locked, since it takes over just the character.
    EXPECT_FALSE(TDlgSonderzeichen::Instance()->CBFontname->isEnabled());

    TFontInfo font(QStringLiteral("Arial"), 12, 0xFF000000);
    DlgDruecke(QStringLiteral("Übernehmen"));
    EXPECT_TRUE(DlgSchriftenExecute(QStringLiteral("Schrift auswählen:"), &font, QString()));
    DlgDruecke(QStringLiteral("Verwerfen"));
    EXPECT_FALSE(DlgSchriftenExecute(QStringLiteral("Schrift auswählen:"), &font, QString()));
}

TEST(TextDialogHooks, DisabledDirectionShowsWhyAndTheHostMayRewordIt)
{
    TFraTextInfos frame;
    TTextInfo info;
    frame.SetInfos(&info, TTextRichtungen(0xFFFF));
    frame.show();
    // The button positions used below are valid only after the layout has run.
    QCoreApplication::processEvents();
    frame.FormChanged(TTextRichtungen(0xFFFF));
    ASSERT_FALSE(frame.RBRichtKreisfoermig->isEnabled());
    QWidget* gefragt = nullptr;
    frame.OnGetDisabledText = [&gefragt](TFraTextInfos*, QWidget* control, QString& text) {
        gefragt = control;
        text = QStringLiteral("Option ist bei der Form\r\"Diagonaler Streifen\" nicht verfügbar!");
    };
    // Qt sends no mouse events to a disabled button, so the position is given to the frame
    // directly, which has to find the button under it.
    const QPoint p = frame.RBRichtKreisfoermig->geometry().center();
    frame.DirectionMouseMove(p);
    EXPECT_EQ(gefragt, frame.RBRichtKreisfoermig);
    gefragt = nullptr;
    frame.DirectionMouseMove(frame.RBRichtNormal->geometry().center());
    // Over the normal direction the host is not asked for a text; the pointer was cleared before
    // so that the first call cannot hide this.
    EXPECT_EQ(gefragt, nullptr);
}
