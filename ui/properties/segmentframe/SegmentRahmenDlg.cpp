/*
 * Lets the user build a segmented frame from a source picture: the left half sets the picture, its
 * divisions and the transparent rectangle, the right half the segment counts, sizes and a live
 * preview. Execute runs Begin, the modal loop and Finish in that order; in between, the controls
 * write into a private copy of the frame, which Finish assigns to the caller's frame only on
 * acceptance. Painting the source view also stores the picture rectangle and scale that its mouse
 * handlers use. A click in the preview opens a corner or side editor in a balloon, working on the
 * same copy.
 */
#include "ui/properties/segmentframe/SegmentRahmenDlg.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "pictures/ImageInfos.h"
#include "pictures/ui/BildQuelleDlg.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/PercentText.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/InfoLabel.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/dialogs/DialogRegistry.h"
#include "ui/controls/dialogs/ExtendedForms.h"
#include "ui/controls/edits/MyUpDown.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/segmentframe/Frame_SR_Ecke.h"
#include "ui/properties/segmentframe/Frame_SR_Seite.h"
#include "workspace/dialogs/DlgFragen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t Rand = 21;      // the free border of the source view around the picture
constexpr int32_t RulerSize = 20; // the ruler strips along its edges
constexpr double PreviewScale = 0.4;
constexpr int32_t PreviewMargin = 8; // the free border in pixels round the frame preview

// The preview strip of a division: cells (from, to) in pixels of a 130-pixel strip, the lines at
// their edges (red, or blue for the fixed centre).
struct TStripCell {
    int32_t From, To;
    bool Gap = false;
};

std::vector<TStripCell> StripCells(TSRQuellAufteilung A)
{
    // Neighbouring cells share an edge where the division has no gap, and lie 4 pixels apart where
    // it has one: in A_BC_D the first cell ends at 20 and the second starts at 24, but B and C
    // meet at 65.
    switch (A) {
    case srqaAB:
        return {{0, 65}, {65, 130}};
    case srqaABC:
        return {{0, 20}, {20, 110}, {110, 130}};
    case srqaABCD:
        return {{0, 20}, {20, 65}, {65, 110}, {110, 130}};
    case srqaABCDE:
        return {{0, 20}, {20, 45}, {45, 85}, {85, 110}, {110, 130}};
    case srqaA_BC_D:
        return {{0, 20}, {24, 65}, {65, 106}, {110, 130}};
    case srqaA_B_C_D:
        return {{0, 20}, {24, 63}, {67, 106}, {110, 130}};
    case srqaA_B_C_D_E:
        return {{0, 20}, {24, 47}, {51, 79}, {83, 106}, {110, 130}};
    }
    return {};
}

// Whether the division has a fixed centre line between its two middle sections.
bool HasCentre(TSRQuellAufteilung A) { return A == srqaAB || A == srqaABCD || A == srqaA_BC_D; }

// The movable guide lines of a division.
size_t LineCount(TSRQuellAufteilung A)
{
    // Counts the inner edges of the strips, gaps included, without the fixed centre. ABCD has
    // three inner edges, one of them the centre, which leaves 2; A_BC_D has five and leaves 4. The
    // result is always even, because WriteLine pairs each line with its mirror.
    switch (A) {
    case srqaAB:
        return 0;
    case srqaABC:
    case srqaABCD:
        return 2;
    case srqaABCDE:
    case srqaA_BC_D:
        return 4;
    case srqaA_B_C_D:
        return 6;
    case srqaA_B_C_D_E:
        return 8;
    }
    return 0;
}

// What a screen reader says for a division: its strips with gaps as "_", letters or digits.
QString DivisionName(TSRQuellAufteilung A, bool Digits)
{
    // Indexed by the enum value, so the names must stand in the order of TSRQuellAufteilung.
    static const char* const Names[] = {"AB", "ABC", "ABCD", "ABCDE", "A_BC_D", "A_B_C_D", "A_B_C_D_E"};
    QString name = QString::fromLatin1(Names[A]);
    // Underscores are not letters and stay, while letters map by their distance from A: A_BC_D
    // becomes 1_23_4.
    if (Digits)
        for (QChar& c : name)
            if (c.isLetter())
                c = QChar(u'1' + (c.unicode() - u'A'));
    return name;
}

TImgButton* MakeButton(QWidget* Parent, const QString& Caption, int32_t Glyph)
{
    auto* b = new TImgButton(Parent);
    b->setText(Caption);
    b->SetDefaultImages(true);
    b->SetEnabledIndex(Glyph);
    return b;
}

// The inputs hold percent from 5 to 40, whereas the frame stores fractions; WireEvents divides by
// 100 and Begin multiplies. An entry of 12.5 is stored as 0.125.
TFloatInput* SizeInput(QWidget* Parent)
{
    auto* input = new TFloatInput(Parent);
    input->SetMin(5);
    input->SetMax(40);
    input->SetIncrement(1);
    input->SetPrecision(1);
    input->ApplyValue(5);
    return input;
}

// A panel with a captioned size input, enabled with the panel.
TKalPanel* SizePanel(QWidget* Parent, const QString& Name, const QString& Caption, TFloatInput*& Input,
                     const QString& InputName)
{
    // The new input goes back through the reference parameter, so the caller's member points at
    // it. Disabling the panel is enough to lock caption and input together.
    auto* panel = new TKalPanel(Parent);
    panel->setObjectName(Name);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    Input = SizeInput(panel);
    Input->setObjectName(InputName);
    row->addWidget(new QLabel(Caption, panel));
    row->addWidget(Input);
    return panel;
}

TIntInput* CountInput(QWidget* Parent)
{
    auto* input = new TIntInput(Parent);
    input->SetMin(3);
    input->SetMax(5);
    return input;
}

QColor Colour(uint32_t Rgb) { return QColor::fromRgb(Rgb); }

} // namespace

TDlgSegmentRahmen* SegmentRahmenDialog(QWidget* Owner)
{
    // The slot lives as long as the program and, being a QPointer, turns null when the window is
    // destroyed, so it cannot dangle. As the window can serve several runs, the state of a run is
    // set in Begin and not in the constructor.
    static QPointer<TDlgSegmentRahmen> slot;
    return KeptWindow(slot, [Owner] { return new TDlgSegmentRahmen(Owner); });
}

// ================================================================ creation

TDlgSegmentRahmen::TDlgSegmentRahmen(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgSegmentRahmen"));
    setWindowTitle(QStringLiteral("Segment-Rahmen bearbeiten ..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Tahoma"));
    // A pixel size keeps the text in proportion to the fixed pixel widths of the window, whatever
    // the system's ratio of points to pixels.
    font.setPixelSize(13);
    setFont(font);
    // The two halves, and under them the row that takes or drops what was done.
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->setSpacing(0);
    auto* halves = new QHBoxLayout;
    halves->setSpacing(0);
    whole->addLayout(halves, 1);
    auto* links = new QWidget(this);
    links->setObjectName(QStringLiteral("PnLinks"));
    links->setFixedWidth(461);
    auto* rechts = new QWidget(this);
    rechts->setObjectName(QStringLiteral("PnRight"));
    halves->addWidget(links);
    halves->addWidget(rechts);
    BuildLeft(links);
    BuildRight(rechts);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->setContentsMargins(8, 4, 8, 8);
    knoepfe->addStretch(1);
    BtnUebernehmen = DlgKnopf(this, QStringLiteral("&Übernehmen"));
    BtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    // The modal result is what exec hands to Finish, which accepts mrYes alone.
    BtnUebernehmen->SetModalResult(mrYes);
    BtnUebernehmen->SetDefault(true);
    BtnVerwerfen = DlgKnopf(this, QStringLiteral("&Verwerfen"));
    BtnVerwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    BtnVerwerfen->SetModalResult(mrNo);
    BtnVerwerfen->SetCancel(true);
    knoepfe->addWidget(BtnUebernehmen);
    knoepfe->addWidget(BtnVerwerfen);
    whole->addLayout(knoepfe);
    // The width is twice the 461 pixels of the left half. The button row's height is added to the
    // 630 of the halves, so this has to come after the buttons are in the row, or its size hint
    // would be too small.
    setFixedSize(922, 630 + knoepfe->sizeHint().height());

    DlgRemoveBitmap = std::make_unique<TExtDialog>(this);
    DlgRemoveBitmap->Title = QStringLiteral("Entfernen?");
    DlgRemoveBitmap->Info = {QStringLiteral("Soll das Bitmap wirklich entfernt werden?")};
    DlgRemoveBitmap->DialogType = mtConfirmation;
    DlgRemoveBitmap->SetBtnSystem({mbYes, mbNo});
    DlgRemoveBitmap->Position = poActiveCenter;

    BalloonDialog1 = std::make_unique<TBalloonDialog>(this);
    BalloonDialog1->BeakIndent = 50;
    BalloonDialog1->BeakLength = 20;
    BalloonDialog1->BeakSize = 20;
    BalloonDialog1->RoundCorner = 10;
    BalloonDialog1->Offset = 8;
    BalloonDialog1->ShowAnimation = Effects({aeLeftToRight});
    BalloonDialog1->ShowSlide = true;

    // FormCreate: the division lists and the two segment editors.
    FillDivisionList(CBHorzAufteilung, false);
    FillDivisionList(CBVertAufteilung, true);
    // One editor of each kind is made here and reused for each balloon. They stay hidden until
    // OpenSegmentEditor hands one to the balloon.
    FFraSR_Ecke = new TFraSR_Ecke(this);
    FFraSR_Ecke->hide();
    FFraSR_Seite = new TFraSR_Seite(this);
    FFraSR_Seite->hide();
    // The editors have already changed the working copy when they report, so repainting the
    // preview is all that is left to do.
    FFraSR_Ecke->OnChanged = [this](TObject*) { PBRahmen->update(); };
    FFraSR_Seite->OnChanged = [this](TObject*) { PBRahmen->update(); };
    // The handlers reach for the controls of both halves, so they are connected only after all of
    // these exist.
    WireEvents();
}

TDlgSegmentRahmen::~TDlgSegmentRahmen() = default;

void TDlgSegmentRahmen::BuildLeft(QWidget* Panel)
{
    auto* box = new QVBoxLayout(Panel);
    box->setContentsMargins(4, 4, 4, 4);
    auto* top = new QWidget(Panel);
    top->setObjectName(QStringLiteral("PnLeftTop"));
    auto* grid = new QGridLayout(top);
    grid->setContentsMargins(0, 0, 0, 0);
    BtnGetBitmap = MakeButton(top, QStringLiteral("Bitmap auswählen ..."), 85);
    BtnDelBitmap = MakeButton(top, QStringLiteral("Bitmap entfernen"), 83);
    grid->addWidget(BtnGetBitmap, 0, 0, 1, 2);
    grid->addWidget(BtnDelBitmap, 0, 2, 1, 2);

    PnZoom = new TKalPanel(top);
    PnZoom->setObjectName(QStringLiteral("PnZoom"));
    auto* zoom = new QHBoxLayout(PnZoom);
    zoom->setContentsMargins(0, 0, 0, 0);
    auto* label5 = new QLabel(QStringLiteral("Zoom:"), PnZoom);
    TxtZoom = new TInfoLabel(PnZoom);
    TxtZoom->setObjectName(QStringLiteral("TxtZoom"));
    TxtZoom->setMinimumWidth(48);
    UDZoom = new TMyUpDown(PnZoom);
    UDZoom->setObjectName(QStringLiteral("UDZoom"));
    // The position is a percentage of the size fitted to the view, not of the picture's own
    // pixels: 100 shows the whole picture, 250 shows it 2.5 times as large as that.
    UDZoom->SetMin(100);
    UDZoom->SetMax(1000);
    UDZoom->SetIncrement(10);
    UDZoom->SetPosition(100);
    UDZoom->setToolTip(QStringLiteral("Ändert die Vergrößerung\r\ndes angezeigten Bildes"));
    UDZoom->setAccessibleName(QStringLiteral("Zoom"));
    zoom->addWidget(label5);
    zoom->addWidget(TxtZoom);
    zoom->addWidget(UDZoom);
    zoom->addStretch();
    grid->addWidget(PnZoom, 1, 0, 1, 2);

    auto* trans = new QHBoxLayout;
    CBTransRect = new TMyCheckBox(top);
    CBTransRect->setText(QStringLiteral("Transparenter Bereich:"));
    PnTransRect = new TKalPanel(top);
    PnTransRect->setObjectName(QStringLiteral("PnTransRect"));
    auto* transPanel = new QHBoxLayout(PnTransRect);
    transPanel->setContentsMargins(0, 0, 0, 0);
    TxtTransRect = new TInfoLabel(PnTransRect);
    TxtTransRect->setObjectName(QStringLiteral("TxtTransRect"));
    TxtTransRect->setMinimumWidth(150);
    BtnTransRect = new TImgSpeedBtn(PnTransRect);
    BtnTransRect->SetDefaultImages(true);
    BtnTransRect->SetEnabledIndex(15);
    // A group of its own in which no button need be down makes this a toggle. Its handler copies
    // the state to FEditTrans, which switches the source view between moving lines and editing the
    // rectangle.
    BtnTransRect->SetGroupIndex(1);
    BtnTransRect->SetAllowAllUp(true);
    BtnTransRect->setFixedSize(26, 26);
    BtnTransRect->setToolTip(QStringLiteral("Transparenten Bereich\r\nfestlegen / ändern"));
    BtnTransRect->setAccessibleName(QStringLiteral("Transparenten Bereich festlegen / ändern"));
    transPanel->addWidget(TxtTransRect);
    transPanel->addWidget(BtnTransRect);
    trans->addWidget(CBTransRect);
    trans->addWidget(PnTransRect);
    trans->addStretch();
    grid->addLayout(trans, 2, 0, 1, 4);

    auto* label3 = new QLabel(QStringLiteral("Aufteilung"), top);
    QFont bold = label3->font();
    bold.setBold(true);
    label3->setFont(bold);
    grid->addWidget(label3, 3, 0, 1, 4);
    auto* label1 = new QLabel(QStringLiteral("Horiz.:"), top);
    CBHorzAufteilung = new TDataComboBox(top);
    CBHorzAufteilung->setObjectName(QStringLiteral("CBHorzAufteilung"));
    auto* label2 = new QLabel(QStringLiteral("Vertikal:"), top);
    CBVertAufteilung = new TDataComboBox(top);
    CBVertAufteilung->setObjectName(QStringLiteral("CBVertAufteilung"));
    for (TDataComboBox* list : {CBHorzAufteilung, CBVertAufteilung}) {
        // The items carry no text, only the division as datum; DrawDivisionItem paints each one as
        // a strip.
        list->SetStyle(csOwnerDrawFixed);
        list->SetItemHeight(18);
        list->setMinimumWidth(150);
    }
    SetCaptionBuddy(label1, CBHorzAufteilung);
    SetCaptionBuddy(label2, CBVertAufteilung);
    grid->addWidget(label1, 4, 0);
    grid->addWidget(CBHorzAufteilung, 4, 1);
    grid->addWidget(label2, 4, 2);
    grid->addWidget(CBVertAufteilung, 4, 3);
    box->addWidget(top);

    SBBitmap = new QScrollArea(Panel);
    SBBitmap->setObjectName(QStringLiteral("SBBitmap"));
    SBBitmap->setFrameShape(QFrame::NoFrame);
    // LayoutView sets the size of the paint box from the picture and the zoom. A resizable widget
    // would be stretched to the viewport by the scroll area instead.
    SBBitmap->setWidgetResizable(false);
    PBBitmap = new TPaintBox;
    PBBitmap->setObjectName(QStringLiteral("PBBitmap"));
    PBBitmap->setAccessibleName(QStringLiteral("Bildaufteilung"));
    // Moves must arrive without a pressed button too, since hovering is what finds the line or
    // rectangle edge under the pointer and sets the cursor.
    PBBitmap->setMouseTracking(true);
    // The paint box was made without a parent; the scroll area takes ownership of it here.
    SBBitmap->setWidget(PBBitmap);
    box->addWidget(SBBitmap, 1);
}

void TDlgSegmentRahmen::BuildRight(QWidget* Panel)
{
    auto* box = new QVBoxLayout(Panel);
    box->setContentsMargins(4, 4, 4, 4);
    auto* top = new QWidget(Panel);
    top->setObjectName(QStringLiteral("PnRightTop"));
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    auto* counts = new QGridLayout;
    auto* label4 = new QLabel(QStringLiteral("Horizontale Segmente:"), top);
    IIHorzSegmente = CountInput(top);
    IIHorzSegmente->setObjectName(QStringLiteral("IIHorzSegmente"));
    auto* label6 = new QLabel(QStringLiteral("Vertikale Segmente:"), top);
    IIVertSegmente = CountInput(top);
    IIVertSegmente->setObjectName(QStringLiteral("IIVertSegmente"));
    counts->addWidget(label4, 0, 0);
    counts->addWidget(IIHorzSegmente, 1, 0);
    counts->addWidget(label6, 2, 0);
    counts->addWidget(IIVertSegmente, 3, 0);
    row->addLayout(counts);

    GBFesteGroessen = new TKalGroupBox(top);
    GBFesteGroessen->setObjectName(QStringLiteral("GBFesteGroessen"));
    GBFesteGroessen->SetCaption(QStringLiteral("Feste Größen:"));
    auto* sizes = new QGridLayout(GBFesteGroessen);
    sizes->setContentsMargins(6, 2, 6, 2);
    sizes->setVerticalSpacing(2);
    auto* label7 = new QLabel(QStringLiteral("Ecken:"), GBFesteGroessen);
    FICornerSize = SizeInput(GBFesteGroessen);
    FICornerSize->setObjectName(QStringLiteral("FICornerSize"));
    auto* label11 = new QLabel(QStringLiteral("Alle Werte in Prozent der kürzeren Seiten des Rahmens."),
                               GBFesteGroessen);
    label11->setWordWrap(true);
    auto* label9 = new QLabel(QStringLiteral("Mittlere Segmente:"), GBFesteGroessen);
    // The captions and the model cross over: the input under oben/unten holds the frame's
    // HMiddelSize, the one under links/rechts its VMiddelSize. The first matters for the number of
    // columns, the second for the number of rows.
    PnVMiddelSize = SizePanel(GBFesteGroessen, QStringLiteral("PnVMiddelSize"), QStringLiteral("oben/unten:"),
                              FIVMiddelSize, QStringLiteral("FIVMiddelSize"));
    PnHMiddelSize = SizePanel(GBFesteGroessen, QStringLiteral("PnHMiddelSize"), QStringLiteral("links/rechts:"),
                              FIHMiddelSize, QStringLiteral("FIHMiddelSize"));
    sizes->addWidget(label7, 0, 0);
    sizes->addWidget(FICornerSize, 0, 1);
    sizes->addWidget(label11, 0, 2, 2, 1);
    sizes->addWidget(label9, 2, 0, 1, 3);
    sizes->addWidget(PnVMiddelSize, 3, 0, 1, 2);
    sizes->addWidget(PnHMiddelSize, 3, 2);
    row->addWidget(GBFesteGroessen, 1);
    box->addWidget(top);

    auto* rahmen = new QWidget(Panel);
    rahmen->setObjectName(QStringLiteral("PnRahmen"));
    auto* r = new QVBoxLayout(rahmen);
    r->setContentsMargins(4, 4, 4, 4);
    PBRahmen = new TPaintBox(rahmen);
    PBRahmen->setObjectName(QStringLiteral("PBRahmen"));
    PBRahmen->setAccessibleName(QStringLiteral("Rahmenvorschau"));
    MarkPreview(PBRahmen);
    PBRahmen->setMouseTracking(true);
    // The filter is there for the Leave event, which clears the highlighted cell.
    PBRahmen->installEventFilter(this);
    r->addWidget(PBRahmen);
    box->addWidget(rahmen, 1);
}

void TDlgSegmentRahmen::FillDivisionList(TDataComboBox* List, bool Digits)
{
    // Relies on the divisions being numbered from 0 without holes, so that item index, datum and
    // enum value agree.
    for (int32_t a = 0; a < SRQuellAufteilungCount; ++a) {
        List->AddData(QString(), a);
        // Drawn as a strip; the name is what a screen reader says of it.
        List->setItemData(a, DivisionName(TSRQuellAufteilung(a), Digits), Qt::AccessibleTextRole);
    }
    List->OnDrawItem = [this, List, Digits](TObject*, int32_t Index, const TRect& Rect, TOwnerDrawState State,
                                            QPainter* Canvas) {
        Q_UNUSED(State);
        DrawDivisionItem(List, Index, Rect, Canvas, Digits);
    };
}

void TDlgSegmentRahmen::DrawDivisionItem(TDataComboBox* List, int32_t Index, const TRect& Rect, QPainter* Canvas,
                                         bool Digits)
{
    const QRect r(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    Canvas->fillRect(r, Qt::white);
    // The strip is drawn at its fixed pixel positions, starting 2 pixels inside the item, and is
    // not scaled to the item's width.
    const QRect inner = r.adjusted(2, 2, -2, -2);
    const bool selected = Index == List->currentIndex();
    const auto a = TSRQuellAufteilung(List->Data(Index));
    QFont font = Canvas->font();
    font.setBold(true);
    Canvas->setFont(font);
    const std::vector<TStripCell> cells = StripCells(a);
    // All cells are filled before any line is drawn; in a single pass the fill of the next cell
    // could not be kept apart from the lines of the one before.
    for (size_t i = 0; i < cells.size(); ++i) {
        const QRect cell(inner.left() + cells[i].From, inner.top(), cells[i].To - cells[i].From, inner.height());
        Canvas->fillRect(cell, selected ? Colour(0xD3D3D3) : Colour(0xC0C0C0));
        Canvas->setPen(selected ? Qt::gray : Qt::black);
        const QChar label = Digits ? QChar(u'1' + int(i)) : QChar(u'A' + int(i));
        Canvas->drawText(cell, Qt::AlignCenter, QString(label));
    }
    // Lines at the cells' edges: blue between the two middle cells of a division with a fixed centre.
    for (size_t i = 0; i < cells.size(); ++i) {
        const int32_t left = inner.left() + cells[i].From, right = inner.left() + cells[i].To;
        // With four cells the centre lies between cells 1 and 2, so cell 2 has its left line in
        // blue and cell 1 its right one.
        const bool centreLeft = HasCentre(a) && i == cells.size() / 2;
        const bool centreRight = HasCentre(a) && i + 1 == cells.size() / 2;
        if (i > 0) {
            Canvas->setPen(centreLeft ? Qt::blue : Qt::red);
            Canvas->drawLine(left, inner.top(), left, inner.bottom());
        }
        if (i + 1 < cells.size()) {
            Canvas->setPen(centreRight ? Qt::blue : Qt::red);
            Canvas->drawLine(right - 1, inner.top(), right - 1, inner.bottom());
        }
    }
}

void TDlgSegmentRahmen::WireEvents()
{
    CBHorzAufteilung->OnSelect = [this](TObject*) { DivisionChanged(true); };
    CBVertAufteilung->OnSelect = [this](TObject*) { DivisionChanged(false); };
    const auto counts = [this](TObject*) {
        // FUpdate is set while Begin loads the controls. Both counts are written together, so
        // without this test a change of the first input would put the old value of the second into
        // the new copy.
        if (FUpdate || !FSegmentRahmen)
            return;
        FSegmentRahmen->SetSegmentCols(IIHorzSegmente->Value());
        FSegmentRahmen->SetSegmentRows(IIVertSegmente->Value());
        // The size of the middle segments can be set only with five segments along a side; Begin
        // applies the same rule when it loads the frame.
        PnVMiddelSize->setEnabled(IIHorzSegmente->Value() == 5);
        PnHMiddelSize->setEnabled(IIVertSegmente->Value() == 5);
        PBRahmen->update();
    };
    IIHorzSegmente->OnChangeValue = counts;
    IIVertSegmente->OnChangeValue = counts;
    const auto sizes = [this](TObject*) {
        if (FUpdate || !FSegmentRahmen)
            return;
        FSegmentRahmen->SetCornerSize(float(FICornerSize->Value() / 100));
        // The crossing of V and H is intended by the captions: FIVMiddelSize feeds HMiddelSize and
        // FIHMiddelSize feeds VMiddelSize. Begin loads them with the same crossing, so the two
        // places have to change together.
        FSegmentRahmen->SetHMiddelSize(float(FIVMiddelSize->Value() / 100));
        FSegmentRahmen->SetVMiddelSize(float(FIHMiddelSize->Value() / 100));
        PBRahmen->update();
    };
    for (TFloatInput* input : {FICornerSize, FIVMiddelSize, FIHMiddelSize})
        input->OnChangeValue = sizes;
    UDZoom->OnChange = [this](TObject*) {
        FZoom = UDZoom->Position() / 100.0;
        LayoutView();
    };
    BtnGetBitmap->OnClick = [this](TObject*) { GetBitmap(); };
    BtnDelBitmap->OnClick = [this](TObject*) { DelBitmap(); };
    CBTransRect->OnClick = [this](TObject*) {
        if (FUpdate || !FSegmentRahmen)
            return;
        // The box works in reverse: checked means HasTrans is false, and only then can the
        // rectangle be edited. For 1 change of the box the edit mode is also switched off, so that
        // it never outlasts the rectangle it belongs to.
        FSegmentRahmen->SetHasTrans(!CBTransRect->Checked());
        BtnTransRect->SetDown(false);
        FEditTrans = false;
        UpdateTransPanel();
        RefreshViews();
    };
    BtnTransRect->OnClick = [this](TObject*) {
        // Only the source view needs repainting, as the mode changes what is shown there and not
        // the frame itself.
        FEditTrans = BtnTransRect->Down();
        PBBitmap->update();
    };
    PBBitmap->OnPaint = [this](QPainter& Canvas, const QRect& Rect) { PaintBitmap(Canvas, Rect); };
    PBBitmap->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
        BitmapMouseDown(Button, Shift, X, Y);
    };
    PBBitmap->OnMouseMove = [this](TObject*, TShiftState Shift, int32_t X, int32_t Y) { BitmapMouseMove(Shift, X, Y); };
    PBBitmap->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
        BitmapMouseUp(Button, X, Y);
    };
    PBRahmen->OnPaint = [this](QPainter& Canvas, const QRect& Rect) { PaintRahmen(Canvas, Rect); };
    PBRahmen->OnMouseMove = [this](TObject*, TShiftState, int32_t X, int32_t Y) { RahmenMouseMove(X, Y); };
    PBRahmen->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int32_t, int32_t) {
        // Left and right button both open the editor. It opens for the highlighted cell, so the
        // position of the release itself is not looked at.
        if (Button != mbMiddle && FAktCol >= 0)
            OpenSegmentEditor(FAktCol, FAktRow);
    };
}

// ================================================================ a run

bool TDlgSegmentRahmen::Execute(TSegmentRahmen* SegmentRahmen, QWidget* Owner)
{
    // Begin has to come before exec, because showing and painting the window need the working
    // copy. Finish comes last in either case and releases that copy.
    TDlgSegmentRahmen* dialog = SegmentRahmenDialog(Owner);
    dialog->Begin(SegmentRahmen);
    return dialog->Finish(dialog->exec());
}

// Starts a run on a copy of the given frame. The caller's frame is not owned and must stay alive
// until Finish, which may assign to it.
void TDlgSegmentRahmen::Begin(TSegmentRahmen* SegmentRahmen)
{
    FTarget = SegmentRahmen;
    FSegmentRahmen = std::make_unique<TSegmentRahmen>(SegmentRahmen);
    FZoom = 1.0;
    FEditTrans = false;
    // From here until it is cleared, the handlers that test FUpdate ignore changes, so that
    // loading one control does not write the old contents of another into the copy.
    FUpdate = true;
    const bool picture = HasPicture();
    PnZoom->setEnabled(picture);
    BtnDelBitmap->setEnabled(picture);
    CBTransRect->setEnabled(picture);
    CBTransRect->SetChecked(!FSegmentRahmen->HasTrans());
    BtnTransRect->SetDown(false);
    UDZoom->SetPosition(100);
    CBHorzAufteilung->SelectByData(FSegmentRahmen->HorzAufteilung());
    CBVertAufteilung->SelectByData(FSegmentRahmen->VertAufteilung());
    IIHorzSegmente->ApplyValue(FSegmentRahmen->SegmentCols());
    IIVertSegmente->ApplyValue(FSegmentRahmen->SegmentRows());
    // Fractions become percent for the inputs, so a corner size of 0.25 shows as 25.
    FICornerSize->ApplyValue(double(FSegmentRahmen->CornerSize()) * 100);
    FIVMiddelSize->ApplyValue(double(FSegmentRahmen->HMiddelSize()) * 100);
    FIHMiddelSize->ApplyValue(double(FSegmentRahmen->VMiddelSize()) * 100);
    PnVMiddelSize->setEnabled(FSegmentRahmen->SegmentCols() == 5);
    PnHMiddelSize->setEnabled(FSegmentRahmen->SegmentRows() == 5);
    FBmpWidth = FSegmentRahmen->BmpWidth();
    FBmpHeight = FSegmentRahmen->BmpHeight();
    FTransRect = FSegmentRahmen->TransRect();
    FSegmentRahmen->SetEditMode(true);
    FUpdate = false;
    // A value of -1 means that no cell is highlighted and no line is hit. The kept window could
    // otherwise still hold indices from an earlier frame.
    FAktCol = FAktRow = -1;
    FHorzHit = FVertHit = -1;
    FDragging = false;
    // Needs the division lists to be selected already, since it takes the line counts from the
    // copy but the spoken descriptions from the lists.
    ResizeLines();
    UpdateTransPanel();
    LayoutView();
    RefreshViews();
}

bool TDlgSegmentRahmen::Finish(int32_t ModalResult)
{
    // Only "Übernehmen" ends with 6; the close box, Escape and "Verwerfen" leave the caller's frame as it was.
    const bool accepted = ModalResult == mrYes;
    if (accepted && FSegmentRahmen && FTarget)
        FTarget->Assign(FSegmentRahmen.get());
    // The copy is released on both ways out, so the window holds no frame between runs.
    // resizeEvent, showEvent and PaintRahmen test for that.
    FSegmentRahmen.reset();
    FTarget = nullptr;
    return accepted;
}

// ================================================================ controls

void TDlgSegmentRahmen::DivisionChanged(bool Horz)
{
    if (FUpdate || !FSegmentRahmen)
        return;
    if (Horz)
        FSegmentRahmen->SetHorzAufteilung(TSRQuellAufteilung(CBHorzAufteilung->SelectedData()));
    else
        FSegmentRahmen->SetVertAufteilung(TSRQuellAufteilung(CBVertAufteilung->SelectedData()));
    // The new division can have another number of lines, so the line lists are resized before the
    // views are painted again.
    ResizeLines();
    RefreshViews();
}

void TDlgSegmentRahmen::ResizeLines()
{
    // The horizontal division cuts the width, so its lines run vertically, and the other way
    // round. The positions stay 0 until CalcRuler fills them during the next paint.
    FVertLines.assign(LineCount(FSegmentRahmen->HorzAufteilung()), 0);
    FHorzLines.assign(LineCount(FSegmentRahmen->VertAufteilung()), 0);
    for (TDataComboBox* list : {CBHorzAufteilung, CBVertAufteilung})
        list->setAccessibleDescription(
            DivisionName(TSRQuellAufteilung(list->SelectedData()), list == CBVertAufteilung));
}

void TDlgSegmentRahmen::UpdateTransPanel()
{
    // The rectangle can be edited only with a picture present and HasTrans false.
    PnTransRect->setEnabled(HasPicture() && !FSegmentRahmen->HasTrans());
    if (FSegmentRahmen->HasTrans()) {
        // Switched off: the field says so rather than standing empty like an input.
        TxtTransRect->SetCaption(QStringLiteral("kein transparenter Bereich"));
        return;
    }
    const TRect& r = FSegmentRahmen->TransRect();
    // The caption shows the origin and then the size: a rectangle from 10,20 to 110,70 reads "U:
    // 10,20 | G: 100,50".
    TxtTransRect->SetCaption(Format(QStringLiteral("U: %d,%d | G: %d,%d"), {r.Left, r.Top, r.Width(), r.Height()}));
}

void TDlgSegmentRahmen::RefreshViews()
{
    PBBitmap->setAccessibleDescription(HasPicture() ? QString() : QStringLiteral("Kein Bitmap ausgewählt."));
    PBBitmap->update();
    PBRahmen->update();
}

void TDlgSegmentRahmen::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    // Resizing also happens before the first run, for instance through the fixed size set in the
    // constructor, when there is no copy to lay out.
    if (FSegmentRahmen)
        LayoutView();
}

void TDlgSegmentRahmen::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // The view's size is known once the window is laid out.
    layout()->activate();
    if (FSegmentRahmen)
        LayoutView();
}

void TDlgSegmentRahmen::LayoutView()
{
    const QRect c = SBBitmap->viewport()->rect();
    TxtZoom->SetCaption(PercentText(Round(FZoom * 100)));
    TGPBitmap* bmp = HasPicture() ? FSegmentRahmen->OrgBitmap() : nullptr;
    // Without a picture the paint box fills the view and shows its message. Returning here also
    // keeps a height or width of 0 out of the divisions below.
    if (!bmp || bmp->GetWidth() == 0 || bmp->GetHeight() == 0) {
        PBBitmap->setGeometry(c);
        return;
    }
    // The largest rectangle of the picture's aspect in the view, centred.
    const double aspect = double(bmp->GetWidth()) / bmp->GetHeight();
    // Tries the full width first and falls back to the full height. In a view of 400 x 300, a
    // picture of 800 x 400 has the aspect 2 and gets 400 x 200, placed at 0,50.
    int32_t w = c.width(), h = int32_t(Round(c.width() / aspect));
    if (h > c.height()) {
        h = c.height();
        w = int32_t(Round(c.height() * aspect));
    }
    QRect f((c.width() - w) / 2, (c.height() - h) / 2, w, h);
    // Each axis is handled on its own: one that outgrows the view starts at 0 and is scrolled, a
    // smaller one is centred. With the 400 x 200 from a view of 400 x 300, a zoom of 1.2 gives 480
    // x 240, which scrolls sideways and sits 30 pixels from the top.
    if (FZoom != 1.0) {
        const int32_t zw = int32_t(Round(w * FZoom)), zh = int32_t(Round(h * FZoom));
        f = QRect(0, 0, zw, zh);
        if (zw < c.width())
            f.moveLeft((c.width() - zw) / 2);
        if (zh < c.height())
            f.moveTop((c.height() - zh) / 2);
    }
    PBBitmap->setGeometry(f);
    PBBitmap->update();
}

void TDlgSegmentRahmen::GetBitmap()
{
    // The picture dialog works on a clone, so leaving it without accepting changes nothing in the
    // frame.
    std::unique_ptr<TImageInfos> picture =
        HasPicture() ? FSegmentRahmen->ImageInfos()->Clone() : std::make_unique<TImageInfos>();
    if (!TDlgBildQuelle::Execute(picture.get(), false))
        return;
    // A picture without data is no picture.
    FSegmentRahmen->SetImageInfos(picture->Empty() ? nullptr : picture.get());
    const bool has = HasPicture();
    PnZoom->setEnabled(has);
    CBTransRect->setEnabled(has);
    // The cached size and rectangle belong to the picture and must follow it, as painting and the
    // mouse handlers scale with them.
    FBmpWidth = FSegmentRahmen->BmpWidth();
    FBmpHeight = FSegmentRahmen->BmpHeight();
    FTransRect = FSegmentRahmen->TransRect();
    UpdateTransPanel();
    LayoutView();
    RefreshViews();
    BtnDelBitmap->setEnabled(has);
}

void TDlgSegmentRahmen::DelBitmap()
{
    if (DlgRemoveBitmap->Execute() != mrYes)
        return;
    FSegmentRahmen->SetImageInfos(nullptr);
    PnZoom->setEnabled(false);
    FZoom = 1.0;
    FUpdate = true;
    UDZoom->SetPosition(100);
    FUpdate = false;
    // With a size of 0 TransFrame returns an empty rectangle, so nothing is scaled by a picture
    // that is gone.
    FBmpWidth = FBmpHeight = 0;
    FTransRect = FSegmentRahmen->TransRect();
    LayoutView();
    CBTransRect->setEnabled(false);
    UpdateTransPanel();
    RefreshViews();
    BtnDelBitmap->setEnabled(false);
}

// ================================================================ source view

void TDlgSegmentRahmen::CalcRuler(bool Horz, const QRect& Client)
{
    // Turns the strips' fractions into pixel positions by adding them up from the border. For ABCD
    // with four strips of 0.25 and a client width of 442, the length is 400 and the edges fall at
    // 121, 221 and 321: the lines become 121 and 321, the centre 221.
    const std::vector<TSRStrip> strips = Horz ? FSegmentRahmen->HorzStrips() : FSegmentRahmen->VertStrips();
    const TSRQuellAufteilung a = Horz ? FSegmentRahmen->HorzAufteilung() : FSegmentRahmen->VertAufteilung();
    const int32_t length = (Horz ? Client.width() : Client.height()) - 2 * Rand;
    const float first = Horz ? FSegmentRahmen->ColA() : FSegmentRahmen->RowA();
    std::vector<int32_t>& lines = Horz ? FVertLines : FHorzLines;
    int32_t& centre = Horz ? FVertCenter : FHorzCenter;
    centre = 0;
    lines.assign(LineCount(a), 0);
    // The index of the strip that ends at the centre: 1 of 0 to 3 for four strips. Without a
    // centre it is the strip count, which the loop does not reach.
    const size_t centreAt = HasCentre(a) ? strips.size() / 2 - 1 : strips.size();
    int32_t pos = Rand;
    size_t line = 0;
    // The last strip is left out because its far edge is the end of the picture and not a line.
    // Written as i + 1, the test also holds for an empty list, where size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < strips.size(); ++i) {
        pos += i == 0 ? int32_t(Trunc(double(first) * length)) : int32_t(Round(double(strips[i].Size) * length));
        // The centre stays out of the line list, since it cannot be moved and WriteLine counts
        // only the movable lines.
        if (i == centreAt)
            centre = pos;
        else if (line < lines.size())
            lines[line++] = pos;
    }
}

void TDlgSegmentRahmen::PaintRuler(QPainter& Canvas, bool Horz, const QRect& Client)
{
    const std::vector<TSRStrip> strips = Horz ? FSegmentRahmen->HorzStrips() : FSegmentRahmen->VertStrips();
    const int32_t length = (Horz ? Client.width() : Client.height()) - 2 * Rand;
    const float first = Horz ? FSegmentRahmen->ColA() : FSegmentRahmen->RowA();
    int32_t pos = Rand;
    int32_t section = 0;
    // Positions are rounded as in CalcRuler, so that the labelled cells end where the lines are
    // drawn. The first strip is cut off and the last one rounded up: a share of 0.125 of 404
    // pixels is 50.5, giving 50 at the start and 51 at the end.
    for (size_t i = 0; i < strips.size(); ++i) {
        int32_t size;
        if (i == 0)
            size = int32_t(Trunc(double(first) * length));
        else if (i + 1 == strips.size())
            size = int32_t(std::ceil(double(length) * first));
        else
            size = int32_t(Round(double(strips[i].Size) * length));
        // Strips with a negative Cell are gaps. They get no label and do not use up a letter or
        // digit, but still move the position on.
        if (strips[i].Cell >= 0) {
            const QString label(Horz ? QChar(u'A' + section) : QChar(u'1' + section));
            ++section;
            const QRect near = Horz ? QRect(pos, 0, size, RulerSize) : QRect(0, pos, RulerSize, size);
            const QRect far = Horz ? QRect(pos, Client.height() - RulerSize, size, RulerSize)
                                   : QRect(Client.width() - RulerSize, pos, RulerSize, size);
            for (const QRect& cell : {near, far}) {
                Canvas.fillRect(cell, Colour(0xC0C0C0));
                Canvas.setPen(Qt::black);
                // drawRect with a pen of one pixel covers one pixel more than the rectangle in
                // each direction, hence the reduced size.
                Canvas.drawRect(cell.adjusted(0, 0, -1, -1));
                Canvas.drawText(cell, Qt::AlignCenter, label);
            }
        }
        pos += size;
    }
}

QRect TDlgSegmentRahmen::TransFrame() const
{
    if (FBmpWidth <= 0 || FBmpHeight <= 0)
        return QRect();
    // Converts the rectangle from picture pixels to view pixels. With a picture 200 pixels wide
    // shown over 400 from 21 on, the left edge 10 becomes 41 and the right edge 60 becomes 141.
    const double sx = double(FBmpRect.Width()) / FBmpWidth, sy = double(FBmpRect.Height()) / FBmpHeight;
    // While a new rectangle is being drawn its corners may be swapped, so it is put in order
    // before use.
    const TRect r = FTransRect.Normalized();
    const auto left = int32_t(Round(r.Left * sx)) + FBmpRect.Left, top = int32_t(Round(r.Top * sy)) + FBmpRect.Top;
    const auto right = int32_t(Round(r.Right * sx)) + FBmpRect.Left;
    const auto bottom = int32_t(Round(r.Bottom * sy)) + FBmpRect.Top;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void TDlgSegmentRahmen::PaintBitmap(QPainter& Canvas, const QRect& Client)
{
    if (!HasPicture() || !FSegmentRahmen->OrgBitmap()) {
        Canvas.fillRect(Client, Qt::white);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(8);
        font.setBold(true);
        Canvas.setFont(font);
        Canvas.setPen(QColor(255, 0, 0));
        Canvas.drawText(Client, Qt::AlignCenter, QStringLiteral("Kein Bitmap ausgewählt."));
        FFaktorX = FFaktorY = 1;
        return;
    }
    Canvas.fillRect(Client, Qt::white);
    const QRect inner = Client.adjusted(Rand, Rand, -Rand, -Rand);
    {
        TGPGraphics g(&Canvas);
        g.FillRectangle(SharedCheckerBrush(), TGPRect(inner.x(), inner.y(), inner.width(), inner.height()));
        // While the rectangle is edited the view shows OrgBitmap, otherwise OutBitmap, which is
        // tested for nil before it is drawn.
        TGPBitmap* bmp = FEditTrans ? FSegmentRahmen->OrgBitmap() : FSegmentRahmen->OutBitmap();
        if (bmp)
            g.DrawImage(bmp, TGPRect(inner.x(), inner.y(), inner.width(), inner.height()));
    }
    // The mouse handlers convert with the rectangle and factors stored here, so they work with the
    // state of the last paint.
    FBmpRect = TRect(inner.left(), inner.top(), inner.left() + inner.width(), inner.top() + inner.height());
    // Picture pixels per view pixel: a picture 800 wide drawn over 400 gives 2. A view too small
    // to have an inner area gets 1 and no division by zero.
    FFaktorX = inner.width() > 0 ? double(FBmpWidth) / inner.width() : 1;
    FFaktorY = inner.height() > 0 ? double(FBmpHeight) / inner.height() : 1;

    QFont font = Canvas.font();
    font.setPointSize(12);
    font.setBold(true);
    Canvas.setFont(font);
    PaintRuler(Canvas, true, Client);
    PaintRuler(Canvas, false, Client);
    // The guide positions come from the model, except the line being dragged.
    if (!FDragging) {
        // The model learns a line's new position only when the button is released. Recalculating
        // during a drag would therefore throw the line back to its old place at each paint.
        CalcRuler(true, Client);
        CalcRuler(false, Client);
    }
    const QColor line = FEditTrans ? QColor(Qt::gray) : QColor(Qt::red);
    Canvas.setPen(QPen(line, 1));
    for (const int32_t x : FVertLines)
        Canvas.drawLine(x, Client.top(), x, Client.bottom());
    for (const int32_t y : FHorzLines)
        Canvas.drawLine(Client.left(), y, Client.right(), y);
    Canvas.setPen(QPen(FEditTrans ? QColor(Qt::gray) : QColor(Qt::blue), 1));
    // CalcRuler leaves 0 where the division has no centre; a real centre lies at the border width
    // of 21 or beyond.
    if (FVertCenter > 0)
        Canvas.drawLine(FVertCenter, Client.top(), FVertCenter, Client.bottom());
    if (FHorzCenter > 0)
        Canvas.drawLine(Client.left(), FHorzCenter, Client.right(), FHorzCenter);
    if (FEditTrans) {
        Canvas.setPen(QPen(QColor(0, 128, 0), 3));
        Canvas.setBrush(Qt::NoBrush);
        Canvas.drawRect(TransFrame());
    }
}

void TDlgSegmentRahmen::BitmapMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    Q_UNUSED(Shift);
    if (!HasPicture())
        return;
    // In this mode the remembered mouse position is in picture pixels, below it is in view pixels.
    // BitmapMouseMove makes the same distinction.
    if (FEditTrans) {
        if (FSegmentRahmen->HasTrans())
            return;
        // With the picture starting at 21 and a factor of 2, a press at X = 121 is column 200 of
        // the picture.
        const auto bx = int32_t(Round((X - FBmpRect.Left) * FFaktorX));
        const auto by = int32_t(Round((Y - FBmpRect.Top) * FFaktorY));
        if (Button == mbRight) {
            // The right button starts a new rectangle with no extent; BitmapMouseMove then pulls
            // its right and bottom edge along.
            FTransRect = TRect(bx, by, bx, by);
            PBBitmap->setCursor(Qt::DragMoveCursor);
            PBBitmap->update();
        }
        FMouseX = bx;
        FMouseY = by;
        return;
    }
    if (X >= FBmpRect.Left && X <= FBmpRect.Right && Y >= FBmpRect.Top && Y <= FBmpRect.Bottom) {
        FMouseX = X;
        FMouseY = Y;
        // A drag needs the left button and a line that an earlier move has found under the
        // pointer.
        FDragging = Button == mbLeft && (FHorzHit >= 0 || FVertHit >= 0);
    }
}

void TDlgSegmentRahmen::BitmapMouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (!HasPicture())
        return;
    if (FEditTrans) {
        if (FSegmentRahmen->HasTrans())
            return;
        const auto bx = int32_t(Round((X - FBmpRect.Left) * FFaktorX));
        const auto by = int32_t(Round((Y - FBmpRect.Top) * FFaktorY));
        if (Shift.testFlag(ssRight)) {
            // Drawing up or to the left makes Right smaller than Left. That is allowed during the
            // drag and is put in order by BitmapMouseUp.
            FTransRect.Right = bx;
            FTransRect.Bottom = by;
        } else if (Shift.testFlag(ssLeft) && FHitArea != haNoHit) {
            // The distance since the previous move, because the remembered position is advanced at
            // the end of each move.
            const int32_t dx = bx - FMouseX, dy = by - FMouseY;
            TRect& r = FTransRect;
            // A dragged edge stops at 1 on the left and top, and at the picture's size plus 1 on
            // the right and bottom. A left edge at 5 moved by -10 ends at 1.
            const auto left = [&] { r.Left = std::max(r.Left + dx, 1); };
            const auto top = [&] { r.Top = std::max(r.Top + dy, 1); };
            const auto right = [&] { r.Right = std::min(r.Right + dx, FBmpWidth + 1); };
            const auto bottom = [&] { r.Bottom = std::min(r.Bottom + dy, FBmpHeight + 1); };
            switch (FHitArea) {
            case haLeft: left(); break;
            case haTop: top(); break;
            case haRight: right(); break;
            case haBottom: bottom(); break;
            case haTLeft: left(), top(); break;
            case haTRight: right(), top(); break;
            case haBLeft: left(), bottom(); break;
            case haBRight: right(), bottom(); break;
            case haCenter:
                // The whole rectangle moves along an axis only if both its edges stay within the
                // limits; otherwise that step is dropped, which keeps its size. In a picture 100
                // wide, a right edge at 95 does not take a step of 10, as 105 exceeds 101.
                if (r.Left + dx > 0 && r.Right + dx <= FBmpWidth + 1)
                    r.Left += dx, r.Right += dx;
                if (r.Top + dy > 0 && r.Bottom + dy <= FBmpHeight + 1)
                    r.Top += dy, r.Bottom += dy;
                break;
            default: break;
            }
            // The caption is written from the local rectangle, since the frame receives it only
            // when the button is released.
            if (dx != 0 || dy != 0) {
                const TRect n = r.Normalized();
                TxtTransRect->SetCaption(
                    Format(QStringLiteral("U: %d,%d | G: %d,%d"), {n.Left, n.Top, n.Width(), n.Height()}));
            }
        } else {
            const QRect f = TransFrame();
            // The hit test runs in view pixels. right() and bottom() of a QRect name the last
            // pixel inside, so 1 is added to get the edges a TRect expects.
            FHitArea = RectHitArea(TRect(f.left(), f.top(), f.right() + 1, f.bottom() + 1), X, Y, 3, 5);
            switch (FHitArea) {
            case haTLeft:
            case haBRight: PBBitmap->setCursor(Qt::SizeFDiagCursor); break;
            case haTop:
            case haBottom: PBBitmap->setCursor(Qt::SizeVerCursor); break;
            case haTRight:
            case haBLeft: PBBitmap->setCursor(Qt::SizeBDiagCursor); break;
            case haLeft:
            case haRight: PBBitmap->setCursor(Qt::SizeHorCursor); break;
            case haCenter: PBBitmap->setCursor(Qt::SizeAllCursor); break;
            default:
                // The cursor set by a right press is left alone here; BitmapMouseUp puts the arrow
                // back.
                if (PBBitmap->cursor().shape() != Qt::DragMoveCursor)
                    PBBitmap->setCursor(Qt::ArrowCursor);
                break;
            }
        }
        FMouseX = bx;
        FMouseY = by;
        PBBitmap->update();
        return;
    }
    const bool inside = X >= FBmpRect.Left && X <= FBmpRect.Right && Y >= FBmpRect.Top && Y <= FBmpRect.Bottom;
    if (FDragging && Shift.testFlag(ssLeft)) {
        // The dragged line follows the pointer within the picture.
        if (FHorzHit >= 0 && Y != FMouseY)
            FHorzLines[size_t(FHorzHit)] = std::clamp(Y, FBmpRect.Top, FBmpRect.Bottom);
        else if (FVertHit >= 0 && X != FMouseX)
            FVertLines[size_t(FVertHit)] = std::clamp(X, FBmpRect.Left, FBmpRect.Right);
        FMouseX = X;
        FMouseY = Y;
        PBBitmap->update();
        return;
    }
    if (!inside) {
        PBBitmap->setCursor(Qt::ArrowCursor);
        return;
    }
    // With the left button held but no drag running, no line is searched for, so the pointer
    // cannot pick one up in passing.
    if (Shift.testFlag(ssLeft))
        return;
    // Horizontal lines are searched first, and vertical ones only if none was hit, so at a
    // crossing the horizontal line wins and at most one index is set. The reach is 2 pixels: a
    // line at 100 is hit from 98 to 102.
    FHorzHit = FVertHit = -1;
    for (size_t i = 0; i < FHorzLines.size() && FHorzHit < 0; ++i)
        if (std::abs(FHorzLines[i] - Y) <= 2)
            FHorzHit = int32_t(i);
    for (size_t i = 0; FHorzHit < 0 && i < FVertLines.size() && FVertHit < 0; ++i)
        if (std::abs(FVertLines[i] - X) <= 2)
            FVertHit = int32_t(i);
    PBBitmap->setCursor(FHorzHit >= 0 ? Qt::SplitVCursor : FVertHit >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TDlgSegmentRahmen::BitmapMouseUp(TMouseButton Button, int32_t X, int32_t Y)
{
    Q_UNUSED(X);
    Q_UNUSED(Y);
    if (!HasPicture())
        return;
    if (FEditTrans) {
        if (FSegmentRahmen->HasTrans())
            return;
        // A rectangle drawn backwards, from 60,40 to 10,20, is stored as 10,20 to 60,40.
        FTransRect = FTransRect.Normalized();
        FSegmentRahmen->SetTransRect(FTransRect);
        UpdateTransPanel();
        if (Button == mbRight)
            PBBitmap->setCursor(Qt::ArrowCursor);
        RefreshViews();
        return;
    }
    if (!FDragging)
        return;
    // Cleared before the repaint, so that PaintBitmap takes all positions from the model again.
    // That also moves the mirror line, which stands for the same value.
    FDragging = false;
    // The line's position is handed on as a fraction of the picture: at 121, with the top at 21
    // and a height of 400, it is 0.25. The size test keeps the division from running on an empty
    // rectangle.
    if (FHorzHit >= 0 && FBmpRect.Height() > 0)
        WriteLine(false, FHorzHit, float(FHorzLines[size_t(FHorzHit)] - FBmpRect.Top) / float(FBmpRect.Height()));
    else if (FVertHit >= 0 && FBmpRect.Width() > 0)
        WriteLine(true, FVertHit, float(FVertLines[size_t(FVertHit)] - FBmpRect.Left) / float(FBmpRect.Width()));
    FHorzHit = FVertHit = -1;
    RefreshViews();
}

void TDlgSegmentRahmen::WriteLine(bool Horz, int32_t Index, float P)
{
    // Finds the model value a line stands for and sets it. The near and far half are symmetric, so
    // a line is first reduced to its counterpart in the near half.
    TSegmentRahmen* r = FSegmentRahmen.get();
    const TSRQuellAufteilung a = Horz ? r->HorzAufteilung() : r->VertAufteilung();
    const auto n = int32_t(LineCount(a));
    // Lines of the far half stand for the same value as their mirror line, measured from the far edge.
    const bool far = Index >= n / 2;
    const int32_t k = far ? n - 1 - Index : Index;
    const float p = far ? 1 - P : P;
    // The starting value also serves ABC and ABCD, whose only pair of lines bounds the outer
    // strips. AB has no movable line.
    enum TValue { vA, vB, vG1, vG2 } value = vA;
    switch (a) {
    case srqaABCDE:
        value = k == 0 ? vA : vB;
        break;
    case srqaA_BC_D:
        value = k == 0 ? vA : vG1;
        break;
    case srqaA_B_C_D:
        value = k == 0 ? vA : k == 1 ? vG1 : vB;
        break;
    case srqaA_B_C_D_E:
        value = k == 0 ? vA : k == 1 ? vG1 : k == 2 ? vB : vG2;
        break;
    default:
        break;
    }
    // What is passed on is the line's distance from its edge, as a fraction of the whole picture,
    // and not the width of a strip.
    switch (value) {
    case vA: Horz ? r->SetColA(p) : r->SetRowA(p); break;
    case vB: Horz ? r->SetColB(p) : r->SetRowB(p); break;
    case vG1: Horz ? r->SetHGap1(p) : r->SetVGap1(p); break;
    case vG2: Horz ? r->SetHGap2(p) : r->SetVGap2(p); break;
    }
}

// ================================================================ frame preview

void TDlgSegmentRahmen::PaintRahmen(QPainter& Canvas, const QRect& Client)
{
    Canvas.fillRect(Client, palette().color(QPalette::Window));
    if (!FSegmentRahmen)
        return;
    {
        TGPGraphics g(&Canvas);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        // Everything drawn through g shrinks to 0.4, so the rectangle below is divided by the same
        // factor. An inner width of 400 pixels is passed as 1000 units and the margin of 8 as 20,
        // and both come out at their pixel size.
        g.ScaleTransform(float(PreviewScale), float(PreviewScale));
        // The whole frame inside the box with a border of ground on every side, so that its right
        // and bottom corners never meet the box's edge and look cut.
        const QRect inner = Client.adjusted(PreviewMargin, PreviewMargin, -PreviewMargin, -PreviewMargin);
        FSegmentRahmen->Draw(&g,
                             TGPRectF{float(inner.x() / PreviewScale), float(inner.y() / PreviewScale),
                                      float(std::max(inner.width(), 0) / PreviewScale),
                                      float(std::max(inner.height(), 0) / PreviewScale)},
                             float(PreviewScale));
    }
    if (FAktCol >= 0) {
        // The highlight is drawn after the scaled block, directly in the pixels of the preview.
        Canvas.setPen(QPen(Qt::red, 3));
        Canvas.setBrush(Qt::NoBrush);
        Canvas.drawRect(QRect(QPoint(FAktRect.Left, FAktRect.Top), QPoint(FAktRect.Right - 1, FAktRect.Bottom - 1)));
    }
}

bool TDlgSegmentRahmen::eventFilter(QObject* Watched, QEvent* Event)
{
    // Off the preview no cell stays highlighted.
    if (Watched == PBRahmen && Event->type() == QEvent::Leave) {
        PBRahmen->setCursor(Qt::ArrowCursor);
        ClearHighlight();
    }
    // The event is passed on, so the preview still handles Leave itself.
    return QDialog::eventFilter(Watched, Event);
}

void TDlgSegmentRahmen::ClearHighlight()
{
    // Without a highlight there is nothing to remove, which saves a repaint for each move over
    // empty ground.
    if (FAktCol < 0)
        return;
    FAktCol = FAktRow = -1;
    PBRahmen->update();
}

void TDlgSegmentRahmen::RahmenMouseMove(int32_t X, int32_t Y)
{
    if (!FSegmentRahmen || X < 0 || Y < 0)
        return;
    int32_t col = -1, row = -1;
    TRect rect;
    if (!FSegmentRahmen->GetMouseOver(TPoint(X, Y), col, row, rect)) {
        PBRahmen->setCursor(Qt::ArrowCursor);
        ClearHighlight();
        return;
    }
    // Moves within the same cell end here, so the frame is redrawn only when the highlight
    // changes.
    if (col == FAktCol && row == FAktRow)
        return;
    FAktCol = col;
    FAktRow = row;
    FAktRect = rect;
    PBRahmen->setCursor(Qt::PointingHandCursor);
    PBRahmen->update();
}

void TDlgSegmentRahmen::OpenSegmentEditor(int32_t Col, int32_t Row)
{
    TSegmentRahmen* r = FSegmentRahmen.get();
    // Cells lie in a grid of 5 x 5: 0 and 4 are the outer columns and rows, 1 to 3 the segments
    // between them.
    if (!r || Col < 0 || Row < 0 || Col > 4 || Row > 4)
        return;
    const TRect& cell = r->SegmentRect(Col, Row);
    const int32_t indent = BalloonDialog1->BeakIndent;
    const int32_t cx = cell.Left + cell.Width() / 2, cy = cell.Top + cell.Height() / 2;
    TFraSRBasis* editor = nullptr;
    QPoint at;
    // A corner is outermost in both directions. The other cells are taken as sides, of which only
    // one coordinate is 0 or 4.
    const bool corner = (Col == 0 || Col == 4) && (Row == 0 || Row == 4);
    if (corner) {
        TSRSegmentCorner* c = Row == 0 ? (Col == 0 ? r->CornerTL() : r->CornerTR())
                                       : (Col == 0 ? r->CornerBL() : r->CornerBR());
        // The beak points at the cell from the inside of the frame: for the top row it sits on the
        // balloon's top and touches the cell's lower edge.
        BalloonDialog1->BeakSide = Row == 0 ? bsTop : bsBottom;
        BalloonDialog1->BeakPos = Col == 0 ? bpNear : bpFar;
        at = QPoint(cx, Row == 0 ? cell.Bottom : cell.Top);
        FFraSR_Ecke->SetInfos(r, c);
        editor = FFraSR_Ecke;
    } else {
        const bool horz = Row == 0 || Row == 4;
        // Side segments count from 0 without the corners, so column 1 is index 0 and column 3 is
        // index 2.
        const int32_t index = (horz ? Col : Row) - 1;
        const TSRSegmentSides& own = horz ? (Row == 0 ? r->TopSegments() : r->BottomSegments())
                                          : (Col == 0 ? r->LeftSegments() : r->RightSegments());
        // The list across the frame; the same index in it is the partner that shares the stretch
        // or repeat setting.
        const TSRSegmentSides& opposite = horz ? (Row == 0 ? r->BottomSegments() : r->TopSegments())
                                               : (Col == 0 ? r->RightSegments() : r->LeftSegments());
        BalloonDialog1->BeakSide = horz ? (Row == 0 ? bsTop : bsBottom) : (Col == 0 ? bsLeft : bsRight);
        BalloonDialog1->BeakPos = index == 0 ? bpNear : index == 1 ? bpCenter : bpFar;
        // Along the side: the near end plus the indent, the centre, or the far end less the indent.
        const int32_t along = horz ? (index == 0 ? cell.Left + indent : index == 1 ? cx : cell.Right - indent)
                                   : (index == 0 ? cell.Top + indent : index == 1 ? cy : cell.Bottom - indent);
        if (horz)
            at = QPoint(along, Row == 0 ? cell.Bottom : cell.Top);
        else
            at = QPoint(Col == 0 ? cell.Right : cell.Left, along);
        // Both segments belong to the working copy, so whatever the editor changes reaches the
        // caller's frame only if the whole dialog is accepted.
        FFraSR_Seite->SetInfos(r, own[size_t(index)].get(), opposite[size_t(index)].get());
        editor = FFraSR_Seite;
    }
    PBRahmen->setCursor(Qt::ArrowCursor);
    // The balloon is given a point on the screen, while the cell's rectangle is relative to the
    // preview.
    const int32_t result = BalloonDialog1->Execute(PBRahmen->mapToGlobal(at), editor);
    // Any result but mrYes takes the changes back, so closing the balloon in another way counts as
    // a cancel.
    if (result == mrYes)
        editor->Apply();
    else
        editor->Cancel();
    editor->hide();
    // After a cancel the segment has its old state again, which the preview has to show.
    PBRahmen->update();
}
