// The small editors of a decorative frame: the pattern strip's shape and colour sequence, the border
// character and the border shape. What the controls write into the working copy, what reaches the
// caller's object on "Übernehmen" and what "Verwerfen" leaves alone, and strips from damaged files.
#include "ui/properties/dialogs/FarbenMusterDlg.h"
#include "ui/properties/dialogs/RahmenMusterDlg.h"
#include "ui/properties/dialogs/RahmenZeichenDlg.h"
#include "ui/properties/dialogs/ShapeInfoDlg.h"

#include "../../../workspace/dialogs/DialogTestSupport.h"
#include "platform/gdiplus/FontFamilies.h"
#include "../../controls/MouseSupport.h"
#include "../../../app/mainwindow/ModalAnswerer.h"

#include "fields/graphic/FeldRahmen.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "fills/PatternFills.h"
#include "fills/ui/PatternFillFrm.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/grid/BitmapGrid.h"
#include "ui/controls/panels/ColorStuff.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Opaque colours with alpha in the highest byte, then red, green and blue. The handler of the
// colour button further down takes red and blue the other way round.
constexpr ARGB Rot = 0xFFFF0000;
constexpr ARGB Gelb = 0xFFFFFF00;
constexpr ARGB Gruen = 0xFF008000;
constexpr ARGB Blau = 0xFF0000FF;

// Runs Act on the modal dialog of type T once it is open, then clicks the button Act returns.
template <class T>
void WhenOpen(std::function<TImgButton*(T*)> Act)
{
    // Execute blocks in an event loop of its own, so the action has to be queued before it is
    // called. The timer of zero milliseconds fires once that loop runs, when the dialog is the
    // active modal widget. The cast gives null when none or one of another type is open, and Act
    // is then not run.
    QTimer::singleShot(0, [Act] {
        auto* dlg = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        ShowActive(dlg);
        Act(dlg)->click();
    });
}

QImage Rendered(QWidget* W)
{
    QImage bild(W->size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, and places the widget does not paint would otherwise
    // hold chance pixels.
    bild.fill(Qt::transparent);
    W->render(&bild);
    return bild;
}

// A strip whose sections A to H are given in per cent.
TRMusterInfo Abschnitte(std::array<int, 8> Prozent)
{
    TRMusterInfo m;
    for (int32_t i = 0; i < 8; ++i)
        m.SetAbschnitt(i, float(Prozent[size_t(i)]) / 100.0f);
    return m;
}

} // namespace

// ---------------------------------------------------------------- pattern editor

TEST(DlgRahmenMuster, SectionIShowsTheRestAndStepsKeepTheSumRule)
{
    TDlgRahmenMuster dlg;
    const TRMusterInfo standard;
    dlg.Begin(&standard);
    EXPECT_EQ(dlg.Txt1I->text(), QStringLiteral("13"));
    // An allowed step updates the working copy and section I.
    dlg.IntInputs[2]->ValueInc();
    EXPECT_EQ(dlg.IntInputs[2]->Value(), 26);
    EXPECT_FLOAT_EQ(dlg.Muster()->Abschnitt(2), 0.26f);
    EXPECT_EQ(dlg.Txt1I->text(), QStringLiteral("12"));

    // A to H at 100 %: no step up; at 6 %: no step down to 5 %.
    const TRMusterInfo voll = Abschnitte({25, 0, 25, 0, 25, 0, 25, 0});
    // Four sections of 25 use up the whole strip. One more would make 101, so the step on C is
    // refused, while D may go from 0 to -1 because the sum falls to 99.
    dlg.Begin(&voll);
    EXPECT_EQ(dlg.Txt1I->text(), QStringLiteral("0"));
    dlg.IntInputs[2]->ValueInc();
    EXPECT_EQ(dlg.IntInputs[2]->Value(), 25);
    dlg.IntInputs[3]->ValueDec();
    EXPECT_EQ(dlg.IntInputs[3]->Value(), -1) << "a step that lowers the sum is allowed";
    const TRMusterInfo knapp = Abschnitte({6, 0, 0, 0, 0, 0, 0, 0});
    dlg.Begin(&knapp);
    dlg.IntInputs[0]->ValueDec();
    EXPECT_EQ(dlg.IntInputs[0]->Value(), 6);
    // A refused step must leave the working copy alone as well, or input and strip would part.
    EXPECT_FLOAT_EQ(dlg.Muster()->Abschnitt(0), 0.06f);
}

TEST(DlgRahmenMuster, FlanksRunFromTheLeftEdgeToTheRightInEveryWay)
{
    // The cell spans 10 to 50 across and 20 to 50 down, and y grows downwards. A flank that goes
    // up therefore starts at (10, 50) and ends at (50, 20).
    const QRectF cell(10, 20, 40, 30);
    struct TFall {
        TFlankWay Way;
        double StartY, EndY;
    };
    const TFall faelle[] = {{TFlankWay::LeavingUp, 50, 20},
                            {TFlankWay::LeavingDown, 20, 50},
                            {TFlankWay::ReturningDown, 20, 50},
                            {TFlankWay::ReturningUp, 50, 20}};
    // Counts through the forms, which relies on their constants following one another from
    // rstTypeA to rstTypeK.
    for (int32_t form = rstTypeA; form <= rstTypeK; ++form)
        for (const TFall& f : faelle) {
            const QPainterPath p = FlankPath(form, cell, f.Way);
            // Element 0 is where the path starts and the current position is where it ends; the
            // shape between them is left open here.
            const QPointF a = p.elementAt(0), e = p.currentPosition();
            EXPECT_EQ(a, QPointF(10, f.StartY)) << "form " << form << " way " << int(f.Way);
            EXPECT_EQ(e, QPointF(50, f.EndY)) << "form " << form << " way " << int(f.Way);
        }
    // Returning is the leaving form mirrored left to right: form B leaves with its step at the left,
    // returns with it at the right.
    const QPainterPath weg = FlankPath(rstTypeB, cell, TFlankWay::LeavingUp);
    const QPainterPath zurueck = FlankPath(rstTypeB, cell, TFlankWay::ReturningDown);
    EXPECT_TRUE(weg.contains(QPointF(10, 35)) || weg.elementAt(1) == QPointF(10, 35));
    EXPECT_EQ(zurueck.currentPosition(), QPointF(50, 50));
    // Half the cell's height is 20 + 30 / 2 = 35. The step of the mirrored form stands on the
    // right edge at x 50, three elements before the path's last one.
    EXPECT_EQ(zurueck.elementAt(zurueck.elementCount() - 4), QPointF(50, 35));
    // The type decides the ways: type 2 starts downwards where type 1 starts upwards.
    EXPECT_EQ(FlankWay(rmType1, 0), TFlankWay::LeavingUp);
    EXPECT_EQ(FlankWay(rmType2, 0), TFlankWay::LeavingDown);
    EXPECT_EQ(FlankWay(rmType2, 3), TFlankWay::ReturningDown);
    EXPECT_EQ(FlankWay(rmType4, 1), TFlankWay::ReturningUp);
}

TEST(DlgRahmenMuster, TheTypeTurnsTheBumpsOfTheSchematic)
{
    TDlgRahmenMuster dlg;
    const TRMusterInfo standard;
    dlg.Begin(&standard);
    dlg.PnMTypeA->resize(dlg.PnMTypeA->size());
    // The positions used below are given for a schematic 464 wide and scaled to the real width. On
    // one 928 wide, s would be 2 and the point (130, 37) would be read at pixel (260, 74).
    const double s = double(dlg.PnMTypeA->width()) / 464.0;
    // Section C (108 .. 156) lies on the upper guide line (37) for type 1, on the lower one (83) for type 2.
    const auto schwarz = [&](const QImage& Bild, int X, int Y) {
        return qGray(Bild.pixel(int(X * s), int(Y * s))) < 80;
    };
    QImage bild = Rendered(dlg.PnMTypeA);
    EXPECT_TRUE(schwarz(bild, 130, 37));
    EXPECT_FALSE(schwarz(bild, 130, 83));
    dlg.DBType->SetItemIndex(rmType2);
    // The handler is called by hand after the index is set, in place of a person's choice; the
    // working copy is then expected to hold the new type.
    dlg.DBType->OnSelect(dlg.DBType);
    EXPECT_EQ(dlg.Muster()->Typ(), rmType2);
    // Drawn again, because the first image still shows type 1.
    bild = Rendered(dlg.PnMTypeA);
    EXPECT_FALSE(schwarz(bild, 130, 37));
    EXPECT_TRUE(schwarz(bild, 130, 83));
    // Section G of type 2 goes up.
    EXPECT_TRUE(schwarz(bild, 320, 37));
}

TEST(DlgRahmenMuster, OnlyUebernehmenWritesTheStripBack)
{
    TRMusterInfo m;
    // Lengths are kept in tenths of what the dialog shows: this 80 is 8 there, and a typed 20 is
    // stored as 200.
    m.SetLaenge(80);
    // Queued before Execute, which does not return until a button has closed the dialog.
    WhenOpen<TDlgRahmenMuster>([](TDlgRahmenMuster* Dlg) {
        Eingeben(Dlg->FILaenge, QStringLiteral("20"));
        Dlg->CBSteig[1]->SetItemIndex(rstTypeD);
        Dlg->CBSteig[1]->OnSelect(Dlg->CBSteig[1]);
        return Dlg->BtnVerwerfen;
    });
    EXPECT_FALSE(TDlgRahmenMuster::Execute(&m));
    EXPECT_FLOAT_EQ(m.Laenge(), 80);
    EXPECT_EQ(m.Steigung(1), rstTypeA);

    WhenOpen<TDlgRahmenMuster>([](TDlgRahmenMuster* Dlg) {
        Eingeben(Dlg->FILaenge, QStringLiteral("20"));
        // The decimal sign is a comma, so this is one and a half and arrives in the strip as 15.
        Eingeben(Dlg->FIHoeheO, QStringLiteral("1,5"));
        Dlg->CBSteig[1]->SetItemIndex(rstTypeD);
        Dlg->CBSteig[1]->OnSelect(Dlg->CBSteig[1]);
        return Dlg->BtnUebernehmen;
    });
    EXPECT_TRUE(TDlgRahmenMuster::Execute(&m));
    EXPECT_FLOAT_EQ(m.Laenge(), 200);
    EXPECT_FLOAT_EQ(m.HoeheO(), 15);
    EXPECT_EQ(m.Steigung(1), rstTypeD);
    EXPECT_EQ(m.Colors().size(), 3u) << "the colour list goes along with the copy";
}

TEST(DlgRahmenMuster, DamagedStripsOpenAndPaint)
{
    TRMusterInfo m;
    m.SetAbschnitt(2, NAN);
    m.SetLaenge(INFINITY);
    m.SetColors(std::vector<ARGB>(1000, Rot));
    TDlgRahmenMuster dlg;
    dlg.Begin(&m);
    dlg.show();
    EXPECT_EQ(dlg.IntInputs[2]->Value(), 0);
    EXPECT_EQ(dlg.Txt1I->text(), QString());
    EXPECT_FALSE(Rendered(&dlg).isNull());
    // Typing a section makes the sum a number again.
    dlg.IntInputs[2]->ValueInc();
    // C was shown as 0 and is now 1. The other sections of a new strip add up to 62, which is 87
    // without the 25 of C, so 63 are used and 37 are left.
    EXPECT_EQ(dlg.Txt1I->text(), QStringLiteral("37"));
}

// ---------------------------------------------------------------- colour sequence

TEST(DlgFarbenMuster, PreviewShowsTheSequenceTwice)
{
    TDlgFarbenMuster dlg;
    // The expected stripes depend on the width of the box, so it is fixed before the preview is
    // asked for them.
    dlg.PBVorschau->resize(400, 50);
    TRMusterInfo m;
    m.SetColors({Rot, Gelb, Gruen});
    m.SetOszilated(true);
    dlg.Begin(&m);
    using P = std::pair<ARGB, ARGB>;
    int32_t k = 0;
    // Oscillating runs through the three colours and back without repeating the end colours, which
    // gives four blends. The last one ends in red, where the next run begins.
    const std::vector<P> hinUndHer = {{Rot, Gelb}, {Gelb, Gruen}, {Gruen, Gelb}, {Gelb, Rot}};
    std::vector<P> erwartet = hinUndHer;
    erwartet.insert(erwartet.end(), hinUndHer.begin(), hinUndHer.end());
    EXPECT_EQ(dlg.PreviewStripes(k), erwartet);
    // k is handed back by the call along with the stripes: 40 here, and 0 further down where
    // nothing is drawn.
    EXPECT_EQ(k, 40);
    // The strip runs to the box's right end, not a whole number of 40-pixel stripes short of it.
    const QImage bild = Rendered(dlg.PBVorschau);
    // Column 393 is seven pixels from the end of the 400 wide box; white there would mean that the
    // strip stops early.
    EXPECT_NE(bild.pixel(393, 25), qRgb(255, 255, 255));
    EXPECT_EQ(QColor(bild.pixel(393, 25)).red(), 255) << "the last stripe ends in red";
    dlg.CBOszilierend->click();
    // Without oscillating, the last colour blends straight back to the first, so a run has three
    // blends and the preview six.
    const std::vector<P> vor = {{Rot, Gelb}, {Gelb, Gruen}, {Gruen, Rot}};
    erwartet = vor;
    erwartet.insert(erwartet.end(), vor.begin(), vor.end());
    EXPECT_EQ(dlg.PreviewStripes(k), erwartet);
    // Two colours never oscillate; too narrow a box draws nothing.
    EXPECT_EQ(MusterPreviewSequence({Rot, Gelb}, true).size(), 2u);
    // With 1998 colours on 390 pixels a stripe would be narrower than one pixel, so the list comes
    // back empty.
    EXPECT_TRUE(MusterPreviewStripes(std::vector<ARGB>(1998, Rot), 390, k).empty());
    EXPECT_EQ(k, 0);
}

TEST(DlgFarbenMuster, ButtonsKeepTwoToEightColours)
{
    TDlgFarbenMuster dlg;
    // The colour dialog answers blue.
    dlg.CBFarbe->OnBtnClick = [](TObject*, uint32_t& Color, uint8_t& Alpha, bool& Changed) {
        // This value has blue in the high byte and red in the low one, so 0xFF0000 is blue and has
        // to turn up in the list as 0xFF0000FF.
        Color = 0xFF0000;
        Alpha = 255;
        Changed = true;
    };
    TRMusterInfo m;
    m.SetColors({Rot, Gelb});
    dlg.Begin(&m);
    // Two colours are the least a sequence may have, so removing stays off until a third is added.
    EXPECT_FALSE(dlg.BtnEntfernen->isEnabled());
    EXPECT_TRUE(dlg.BtnHinzufuegen->isEnabled());
    dlg.BtnHinzufuegen->click();
    EXPECT_EQ(dlg.Colors(), (std::vector<ARGB>{Rot, Gelb, Blau}));
    // The new colour goes to the end, index 2, and becomes the current one.
    EXPECT_EQ(dlg.DGFarben->Col(), 2);
    EXPECT_TRUE(dlg.BtnEntfernen->isEnabled());
    // Inserting before the first column: the new colour is current.
    dlg.SelectCell(0);
    EXPECT_EQ(dlg.CBFarbe->GetGPColor(), Rot);
    dlg.BtnEinfuegen->click();
    EXPECT_EQ(dlg.Colors(), (std::vector<ARGB>{Blau, Rot, Gelb, Blau}));
    EXPECT_EQ(dlg.DGFarben->Col(), 0);
    // The header of column 2 dragged onto column 4.
    const int32_t breite = dlg.DGFarben->width() / 4;
    MousePress(dlg.DGFarben, QPoint(breite + breite / 2, 4));
    MouseRelease(dlg.DGFarben, QPoint(3 * breite + breite / 2, 4));
    // Red leaves index 1, the two colours behind it close up, and it lands at index 3. The
    // selection goes with the moved colour, so the colour button still shows red.
    EXPECT_EQ(dlg.Colors(), (std::vector<ARGB>{Blau, Gelb, Blau, Rot}));
    EXPECT_EQ(dlg.DGFarben->Col(), 3);
    EXPECT_EQ(dlg.CBFarbe->GetGPColor(), Rot);
    dlg.SelectCell(1);
    dlg.BtnEntfernen->click();
    EXPECT_EQ(dlg.Colors(), (std::vector<ARGB>{Blau, Blau, Rot}));
    EXPECT_EQ(dlg.CBFarbe->GetGPColor(), Blau);
    // The loop depends on the button staying on while there are fewer than eight colours; it has
    // to go off at exactly eight.
    while (dlg.Colors().size() < 8)
        dlg.BtnHinzufuegen->click();
    EXPECT_FALSE(dlg.BtnHinzufuegen->isEnabled());
    EXPECT_FALSE(dlg.BtnEinfuegen->isEnabled());
}

TEST(DlgFarbenMuster, VerwerfenLeavesTheStripAndUebernehmenSwitchesToTheSequence)
{
    TRMusterInfo m;
    m.SetColors({Rot, Gelb});
    m.SetColorWidth(100);
    m.SetOszilated(false);
    m.SetColored(false);
    WhenOpen<TDlgFarbenMuster>([](TDlgFarbenMuster* Dlg) {
        // Answers as if the colour dialog had been cancelled, so that adding a colour does not
        // open a second modal window inside the first.
        Dlg->CBFarbe->OnBtnClick = [](TObject*, uint32_t&, uint8_t&, bool& Changed) { Changed = false; };
        Dlg->BtnHinzufuegen->click();
        Dlg->CBOszilierend->click();
        Eingeben(Dlg->FIAbstand, QStringLiteral("5"));
        return Dlg->BtnVerwerfen;
    });
    EXPECT_FALSE(TDlgFarbenMuster::Execute(&m));
    EXPECT_EQ(m.Colors(), (std::vector<ARGB>{Rot, Gelb}));
    EXPECT_FLOAT_EQ(m.ColorWidth(), 100);
    EXPECT_FALSE(m.Oszilated());
    // None of the four changed values may get through: list, width, oscillating and the switch to
    // colours.
    EXPECT_FALSE(m.Colored());

    WhenOpen<TDlgFarbenMuster>([](TDlgFarbenMuster* Dlg) {
        Eingeben(Dlg->FIAbstand, QStringLiteral("5"));
        return Dlg->BtnUebernehmen;
    });
    EXPECT_TRUE(TDlgFarbenMuster::Execute(&m));
    // The second run starts from the caller's strip again, so the colour added in the discarded
    // run is gone.
    EXPECT_EQ(m.Colors(), (std::vector<ARGB>{Rot, Gelb}));
    EXPECT_FLOAT_EQ(m.ColorWidth(), 50);
    // Nothing in this run touched a switch for it: taking the sequence over is what turns the
    // colours on.
    EXPECT_TRUE(m.Colored());
}

TEST(DlgFarbenMuster, DamagedColourListsOpenPaintAndEdit)
{
    // Empty and single lists start as two entries of their one colour.
    struct TFall {
        std::vector<ARGB> Liste;
        std::vector<ARGB> Erwartet;
    };
    TRMusterInfo m;
    // The strip's own plain colour fills in for an empty list, which then starts as green twice; a
    // list with one colour repeats that colour.
    m.SetFarbe(Gruen);
    for (const TFall& f : {TFall{{}, {Gruen, Gruen}}, TFall{{Gelb}, {Gelb, Gelb}}}) {
        TDlgFarbenMuster dlg;
        m.SetColors(f.Liste);
        dlg.Begin(&m);
        EXPECT_EQ(dlg.Colors(), f.Erwartet);
        EXPECT_FALSE(dlg.BtnEntfernen->isEnabled());
        EXPECT_FALSE(Rendered(&dlg).isNull());
    }
    // A single colour has nothing to blend: one plain stripe of it.
    int32_t k = 0;
    EXPECT_EQ(MusterPreviewStripes({Gelb}, 100, k), (std::vector<std::pair<ARGB, ARGB>>{{Gelb, Gelb}}));

    // A thousand colours are kept; adding is off, removing and moving work.
    std::vector<ARGB> viele(1000);
    // The products differ for every index and reach at most 999 * 4111 = 4106889, which fits into
    // the lower 24 bits. The alpha stays full, and a colour can be recognised by its value.
    for (size_t i = 0; i < viele.size(); ++i)
        viele[i] = 0xFF000000 | ARGB(i * 4111);
    m.SetColors(viele);
    TDlgFarbenMuster dlg;
    dlg.Begin(&m);
    EXPECT_EQ(dlg.Colors().size(), 1000u);
    EXPECT_FALSE(dlg.BtnHinzufuegen->isEnabled());
    EXPECT_FALSE(dlg.BtnEinfuegen->isEnabled());
    dlg.show();
    dlg.SelectCell(999);
    EXPECT_FALSE(Rendered(&dlg).isNull());
    EXPECT_FALSE(Rendered(dlg.DGFarben).isNull());
    // Moves the last colour to the front, where it stays selected. Removing then takes exactly
    // this one, so viele[0] is first again and 999 are left.
    dlg.ColumnMoved(999, 0);
    dlg.BtnEntfernen->click();
    EXPECT_EQ(dlg.Colors().size(), 999u);
    EXPECT_EQ(dlg.Colors().front(), viele[0]);
    // Taking over must not cut the list down to eight, although no more colours could be added to
    // it.
    EXPECT_TRUE(dlg.Finish(6, &m));
    EXPECT_EQ(m.Colors().size(), 999u);
}

// ---------------------------------------------------------------- border character

TEST(DlgRahmenZeichen, OpensOnTheCellOfTheCharacter)
{
    const std::vector<QChar> wingdings = FontGridChars(QStringLiteral("Wingdings"));
    // The rest of the test opens on this character, so it stops here if the font's grid does not
    // hold it.
    ASSERT_NE(std::find(wingdings.begin(), wingdings.end(), QLatin1Char('l')), wingdings.end());
    EXPECT_LT(wingdings.size(), 223u) << "only the glyphs the font has";

    TRSFontChar zeichen;
    zeichen.SetFontName(QStringLiteral("Wingdings"));
    zeichen.SetFontSize(20);
    zeichen.SetChar(QLatin1Char('l'));
    TDlgRahmenZeichen dlg;
    dlg.Begin(&zeichen);
    EXPECT_EQ(dlg.CurrentCellChar(), QLatin1Char('l'));
    EXPECT_EQ(dlg.SGZeichen->Count(), int32_t(wingdings.size()));
    // The preview text is the chosen character eight times in a row.
    EXPECT_EQ(dlg.Vorschau(), QStringLiteral("llllllll"));
    // A size of 20 is previewed at 10. In step with that, 60 would give 30, but it is held at 20
    // further down.
    EXPECT_FLOAT_EQ(dlg.PreviewFontSize(), 10);
    EXPECT_EQ(dlg.CBFontName->Text(), QStringLiteral("Wingdings"));
    EXPECT_EQ(dlg.BGround(), 0xFFFFFFFFu);
    EXPECT_FALSE(Rendered(dlg.PBVorschau).isNull());

    // A light colour is previewed on grey; big sizes stay at a 20 mm font.
    zeichen.SetFontColor(0xFFE0E0E0);
    zeichen.SetFontSize(60);
    dlg.Begin(&zeichen);
    EXPECT_EQ(dlg.BGround(), 0xFF808080u);
    EXPECT_FLOAT_EQ(dlg.PreviewFontSize(), 20);
}

TEST(DlgRahmenZeichen, ACharacterTheFontCannotDrawIsNamedNotDrawnFromAnotherFont)
{
    // The symbol font the frames start with is installed; it holds "l" but no "!", the default.
    EXPECT_EQ(FamilyGlyphPresence(QStringLiteral("Wingdings"), QLatin1Char('l')), TGlyphPresence::Present);
    EXPECT_EQ(FamilyGlyphPresence(QStringLiteral("Wingdings"), QLatin1Char('!')), TGlyphPresence::NoGlyph);
    EXPECT_EQ(FamilyGlyphPresence(QStringLiteral("Arial"), QLatin1Char('A')), TGlyphPresence::Present);
    // A family that is not installed must be told apart from a glyph its font lacks, as the dialog
    // has a different message for each.
    EXPECT_EQ(FamilyGlyphPresence(QStringLiteral("Keine solche Schrift"), QLatin1Char('A')), TGlyphPresence::NoFamily);

    // Counts the pixels that are clearly red: red above 120, green and blue below 80. Black or
    // grey writing has equal parts and does not count, so the number tells a red message from a
    // drawn character. The comparison adds 0 or 1.
    const auto roteTinte = [](QWidget* W) {
        const QImage bild = Rendered(W);
        int rot = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                rot += c.red() > 120 && c.green() < 80 && c.blue() < 80;
            }
        return rot;
    };
    TRSFontChar zeichen; // "!" of Wingdings
    TDlgRahmenZeichen dlg;
    // The size is fixed so that the number of red pixels does not depend on the layout of a dialog
    // that is not shown.
    dlg.PBVorschau->resize(360, 90);
    dlg.Begin(&zeichen);
    EXPECT_TRUE(dlg.PreviewProblem().contains(QStringLiteral("kein Zeichen"))) << dlg.PreviewProblem().toStdString();
    EXPECT_GT(roteTinte(dlg.PBVorschau), 20) << "the preview shows the message";
    zeichen.SetChar(QLatin1Char('l'));
    dlg.Begin(&zeichen);
    EXPECT_TRUE(dlg.PreviewProblem().isEmpty());
    // With the message gone no red may be left, since the character itself is not drawn in red.
    EXPECT_EQ(roteTinte(dlg.PBVorschau), 0);
    zeichen.SetFontName(QStringLiteral("Keine solche Schrift"));
    dlg.Begin(&zeichen);
    EXPECT_TRUE(dlg.PreviewProblem().contains(QStringLiteral("nicht installiert")));
}

TEST(DlgRahmenZeichen, AnotherFontRefillsTheGridAndKeepsTheCharacter)
{
    TRSFontChar zeichen;
    zeichen.SetFontName(QStringLiteral("DejaVu Sans"));
    zeichen.SetChar(QChar(0xE9)); // é
    TDlgRahmenZeichen dlg;
    dlg.Begin(&zeichen);
    EXPECT_EQ(dlg.CurrentCellChar(), QChar(0xE9));
    const int32_t vorher = dlg.SGZeichen->Count();
    dlg.CBFontName->SetItemIndex(dlg.CBFontName->FindExact(QStringLiteral("Wingdings")));
    // The change handler is called by hand once the new font is selected; it is what refills the
    // grid.
    dlg.CBFontNameChange();
    EXPECT_EQ(dlg.Name(), QStringLiteral("Wingdings"));
    EXPECT_NE(dlg.SGZeichen->Count(), vorher);
    EXPECT_EQ(dlg.Zeichen(), QChar(0xE9)) << "unchanged until a cell is clicked";
    const std::vector<QChar> wingdings = FontGridChars(QStringLiteral("Wingdings"));
    // Whether the font holds é is looked up and not assumed: the grid has a current cell exactly
    // when the character is in its list.
    const bool hat = std::find(wingdings.begin(), wingdings.end(), QChar(0xE9)) != wingdings.end();
    EXPECT_EQ(dlg.CurrentCellChar().isNull(), !hat);
    dlg.SGZeichenClick(0);
    EXPECT_EQ(dlg.Zeichen(), wingdings.front());
    EXPECT_EQ(dlg.Vorschau(), QString(8, wingdings.front()));
}

TEST(DlgRahmenZeichen, OnlyUebernehmenWritesTheCharacterBack)
{
    TRSFontChar zeichen;
    // With a font that is not installed the box has nothing to select, yet the grid must still
    // offer cells, because the change below clicks cell 3.
    zeichen.SetFontName(QStringLiteral("Fantasie ohne Glyphen"));
    zeichen.SetChar(QLatin1Char('A'));
    const auto aendern = [](TDlgRahmenZeichen* Dlg) {
        Dlg->SGZeichenClick(3);
        Eingeben(Dlg->FIFontSize, QStringLiteral("30"));
    };
    WhenOpen<TDlgRahmenZeichen>([aendern](TDlgRahmenZeichen* Dlg) {
        EXPECT_EQ(Dlg->CBFontName->ItemIndex(), -1) << "a font not installed selects nothing";
        aendern(Dlg);
        return Dlg->BtnVerwerfen;
    });
    EXPECT_FALSE(TDlgRahmenZeichen::Execute(&zeichen));
    EXPECT_EQ(zeichen.Char(), QLatin1Char('A'));
    EXPECT_FLOAT_EQ(zeichen.FontSize(), 20);

    // Filled by the action while Execute is running and read after it returns, so the reference
    // stays valid. The test then need not know which character sits in cell 3.
    QChar gewaehlt;
    WhenOpen<TDlgRahmenZeichen>([aendern, &gewaehlt](TDlgRahmenZeichen* Dlg) {
        aendern(Dlg);
        gewaehlt = Dlg->Zeichen();
        return Dlg->BtnUebernehmen;
    });
    EXPECT_TRUE(TDlgRahmenZeichen::Execute(&zeichen));
    EXPECT_EQ(zeichen.Char(), gewaehlt);
    EXPECT_FLOAT_EQ(zeichen.FontSize(), 30);
    EXPECT_EQ(zeichen.FontName(), QStringLiteral("Fantasie ohne Glyphen")) << "the name is written back as it was";
}

// ---------------------------------------------------------------- border shape

TEST(DlgShapeInfo, SquareKeepsWidthAndHeightEqual)
{
    TDlgShapeInfo dlg;
    TShapeInfo shape;
    shape.SetSquare(true);
    dlg.Begin(&shape, false);
    // Typing needs an active window to receive the keys.
    ShowActive(&dlg);
    EXPECT_EQ(dlg.BtnShapeSquare->Caption(), QStringLiteral("="));
    Eingeben(dlg.FIShapeWidth, QStringLiteral("30"));
    // One entry sets both sizes: 30 typed as the width is stored as 300 in the working copy, in
    // tenths, for width and height alike.
    EXPECT_DOUBLE_EQ(dlg.FIShapeHeight->Value(), 30);
    EXPECT_FLOAT_EQ(dlg.Working()->Width(), 300);
    EXPECT_FLOAT_EQ(dlg.Working()->Height(), 300);
    // Released: both values stay, and they part from then on.
    MouseClick(dlg.BtnShapeSquare);
    EXPECT_FALSE(dlg.BtnShapeSquare->Down());
    EXPECT_EQ(dlg.BtnShapeSquare->Caption(), QStringLiteral("≠"));
    EXPECT_FALSE(dlg.Working()->Square());
    EXPECT_FLOAT_EQ(dlg.Working()->Height(), 300);
    Eingeben(dlg.FIShapeHeight, QStringLiteral("12"));
    EXPECT_FLOAT_EQ(dlg.Working()->Width(), 300);
    // The height now goes its own way: 12 is stored as 120 while the width keeps its 300.
    EXPECT_FLOAT_EQ(dlg.Working()->Height(), 120);
    // Pressed again, the height follows the width at once.
    MouseClick(dlg.BtnShapeSquare);
    EXPECT_FLOAT_EQ(dlg.Working()->Height(), 300);
}

TEST(DlgShapeInfo, OnlyUebernehmenWritesTheShapeBack)
{
    TShapeInfo shape;
    const int32_t form = shape.ShapeForm();
    // The shape chosen by the action is handed out through this variable, so it holds a usable
    // value only after Execute has returned.
    int32_t andere = -1;
    const auto aendern = [&andere](TDlgShapeInfo* Dlg) {
        // Another cell of the picker, as a click chooses it.
        const int32_t i = Dlg->BGShapeForm->ItemIndex() == 5 ? 6 : 5;
        // The index chosen above is 5, or 6 when 5 is already current, so the shape is sure to
        // change cells. GetData wants column and row: in a grid of four columns, index 5 is column
        // 1, row 1.
        andere = int32_t(Dlg->BGShapeForm->GetData(i % Dlg->BGShapeForm->ColCount(), i / Dlg->BGShapeForm->ColCount()));
        Dlg->BGShapeForm->SetItemIndex(i);
        // Selecting the cell in code is followed by the handler that a click would reach, with the
        // value of the new cell.
        Dlg->BGShapeForm->OnSelectCell(Dlg->BGShapeForm, 0, 0, andere);
        Dlg->FIShapeAngle->SetFocus();
        Eingeben(Dlg->FIShapeAngle, QStringLiteral("45"));
    };
    WhenOpen<TDlgShapeInfo>([&aendern, form](TDlgShapeInfo* Dlg) {
        EXPECT_EQ(Dlg->BGShapeForm->Value(), form);
        aendern(Dlg);
        return Dlg->BtnVerwerfen;
    });
    EXPECT_FALSE(TDlgShapeInfo::Execute(&shape, false));
    EXPECT_EQ(shape.ShapeForm(), form);
    EXPECT_FLOAT_EQ(shape.Angle(), 0);

    WhenOpen<TDlgShapeInfo>([&aendern, form](TDlgShapeInfo* Dlg) {
        EXPECT_EQ(Dlg->BGShapeForm->Value(), form) << "every run starts from the caller's symbol";
        EXPECT_FLOAT_EQ(Dlg->Working()->Angle(), 0);
        aendern(Dlg);
        return Dlg->BtnUebernehmen;
    });
    EXPECT_TRUE(TDlgShapeInfo::Execute(&shape, false));
    EXPECT_EQ(shape.ShapeForm(), andere);
    // The angle is stored as typed, without the factor of ten that width and height have.
    EXPECT_FLOAT_EQ(shape.Angle(), 45);
}

TEST(DlgShapeInfo, ReverseOrderOnlyForAMultiColourFillFromTheInside)
{
    TDlgShapeInfo dlg;
    TShapeInfo shape;
    dlg.Begin(&shape, true);
    dlg.show();
    // The popup is fetched before it is opened, and the same object has to be the one the dialog
    // brings up.
    TFrmPatternFill* popup = FrmPatternFill();
    dlg.EBShapeFillOpen();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->CheckBox1()->text(), QStringLiteral("von innen heraus"));
    EXPECT_EQ(popup->CheckBox2()->text(), QStringLiteral("Reihenfolge drehen"));
    const bool multi = dlg.Working()->Fill()->FillType() == pftMultiColor;
    EXPECT_EQ(popup->CheckBox1()->isEnabled(), multi);
    // Switches the fill to several colours, which the rest of the test needs, whatever the shape
    // started with.
    popup->FraPatternFill1->RBMehrfarbig->click();
    ASSERT_EQ(dlg.Working()->Fill()->FillType(), pftMultiColor);
    popup->CheckBox1()->SetChecked(false);
    // The handler is called by hand so that the dialog takes over the box just cleared; the
    // condition skips it when none is attached.
    if (popup->FraPatternFill1->OnChange)
        popup->FraPatternFill1->OnChange(popup->FraPatternFill1);
    EXPECT_FALSE(dlg.Working()->BlendCenter());
    EXPECT_FALSE(popup->CheckBox2()->isEnabled());
    popup->CheckBox1()->SetChecked(true);
    EXPECT_TRUE(dlg.Working()->BlendCenter());
    // With the fill running from the inside the order can be turned, unless the colours are random
    // and have no order to turn.
    EXPECT_EQ(popup->CheckBox2()->isEnabled(), !dlg.Working()->Fill()->RandomColors());
    popup->FormDeactivate();
}

TEST(DlgShapeInfo, UebernehmenWithAValueOutOfRangeShowsTheRange)
{
    TShapeInfo shape;
    QStringList gesehen;
    const QStringList breiten{QStringLiteral("500"), QStringLiteral("25")};
    int runde = 0;
    // The answerer has to exist before Execute blocks, and it is called for the shape dialog as
    // well as for the message over it. First 500 is typed and taken over, which brings the
    // message; after its OK the dialog is still open and gets 25, which is accepted.
    TModalAnswerer antworter([&](QWidget* W) {
        if (auto* dlg = dynamic_cast<TDlgShapeInfo*>(W)) {
            // There are two widths, so a third visit to the dialog would read past the end of the
            // list.
            ASSERT_LT(runde, breiten.size());
            // Typed into the edit: the input's own setter would pull the number into range.
            dlg->FIShapeWidth->findChild<TFloatEdit*>()->SetText(breiten[runde++]);
            dlg->BtnUebernehmen->click();
            return;
        }
        QString text;
        AnswerMessage(W, QStringLiteral("OK"), nullptr, &text);
        gesehen << text;
    });
    ASSERT_TRUE(TDlgShapeInfo::Execute(&shape, false));
    EXPECT_EQ(runde, 2);
    // One message for the 500 and none for the 25. The accepted 25 ends up in the shape as 250.
    ASSERT_EQ(gesehen.size(), 1);
    EXPECT_TRUE(gesehen[0].contains(QStringLiteral("zwischen 2,0 und 200,0 liegen!"))) << gesehen[0].toStdString();
    EXPECT_FLOAT_EQ(shape.Width(), 250);
}
