/*
 * Edits the border of a field, with one page for each of its four kinds: lines, relief, symbols
 * and pattern strips. SetInfos fills all pages from the field with FUpdating raised; later the
 * handlers write single values into the field and end in Report, which resets the field's paths
 * and notifies the host. Dialogs are reached through the replaceable functions of Editoren.
 * FGrafikH and FGrafikV keep the bytes of the symbol pictures for the previews and for switching
 * the vertical picture off and on. Changing the strip list replaces its objects, so grid rows are
 * looked up through MusterOf before use.
 */
#include "ui/properties/frames/FraObjRahmen.h"

#include "document/fields/FeldGrafik.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldRahmen.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/ColorStripes.h"
#include "foundation/styles/GPMusterBox.h"
#include "platform/gdiplus/HatchPatterns.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdi/WinTypes.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/RegularFile.h"
#include "pictures/PictureBytes.h"
#include "pictures/ui/BildQuelleFrames.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/grid/InputStuff.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/dialogs/FarbenMusterDlg.h"
#include "ui/properties/dialogs/RahmenMusterDlg.h"
#include "ui/properties/dialogs/RahmenZeichenDlg.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "ui/properties/dialogs/ShapeInfoDlg.h"
#include "ui/properties/frames/FraInnereFuellung.h"
#include "ui/properties/frames/FraObjGrafik.h"
#include "ui/properties/frames/FraRahmenLinien.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Column numbers of the strip grid. They have to match the order in which BuildMuster adds the
// columns, since the grid's handlers tell the columns apart by these numbers alone.
enum : int32_t { MColDicke, MColFarbe, MColFarbenMuster, MColAbstand, MColMuster, MColMusterEditor };

// Help context numbers of the four pages, given out by PageHelpContext.
constexpr int32_t HelpRaLinien = 86, HelpRaBild = 106, HelpRaSymbol = 171, HelpRaMuster = 180;

TMyTabSheet* RahmenTab(TMyPageControl* Pc, const QString& Caption)
{
    auto* t = new TMyTabSheet(Pc);
    t->SetCaption(Caption);
    return t;
}

TMyRadioButton* RahmenRadio(QWidget* Parent, QBoxLayout* L, const QString& Caption)
{
    auto* r = new TMyRadioButton(Parent);
    r->setText(Caption);
    L->addWidget(r);
    return r;
}

// One decimal and steps of 0.1 mm fit the field's values, which are kept in tenths of a
// millimetre.
TFloatInput* RahmenFloatIn(QWidget* Parent, double Min, double Max, const QString& Name)
{
    auto* f = new TFloatInput(Parent);
    f->SetPrecision(1);
    f->SetMin(Min);
    f->SetMax(Max);
    f->SetIncrement(0.1);
    f->setAccessibleName(Name);
    return f;
}

TImgButton* RahmenKnopf(QWidget* Parent, const QString& Caption, const QString& Name)
{
    auto* b = new TImgButton(Parent);
    b->SetCaption(Caption);
    b->setAccessibleName(Name);
    return b;
}

TPaintBox* SymbolVorschau(QWidget* Parent, const QString& Name)
{
    auto* p = new TPaintBox(Parent);
    p->setFixedSize(60, 60);
    p->setAccessibleName(Name);
    return p;
}

// Brightness from 0 to 255. The weights 77, 151 and 28 add up to 256, so the division keeps the
// range: white gives 255 and 0xC0C0C0 gives 192. The alpha byte is ignored.
int32_t RahmenGrau(uint32_t Rgb)
{
    return (77 * int32_t((Rgb >> 16) & 0xFF) + 151 * int32_t((Rgb >> 8) & 0xFF) + 28 * int32_t(Rgb & 0xFF)) / 256;
}

// The reported length must be positive and fit into the bytes at hand, which turns away a file
// that was cut short. The metafile is opened after these two tests have passed.
bool SymbolMetafileLesbar(const QByteArray& Bytes)
{
    const int64_t laenge = MetafileLength(Bytes);
    return laenge > 0 && laenge <= Bytes.size() && TGPMetafile(Bytes).GetLastStatus() == Ok;
}

} // namespace

// On failure the result is empty and Problem holds the text for the user. The size limit goes both
// into the reading and into the message, so the two name the same bound.
QByteArray ReadSymbolPicture(const QString& FileName, QString& Problem)
{
    const TRegularFile file = ReadRegularFile(FileName, MaxPictureFileBytes());
    Problem = RegularFileProblem(FileName, file, MaxPictureFileBytes());
    if (!file.Ok())
        return QByteArray();
    if (!SymbolMetafileLesbar(file.Bytes)) {
        Problem = QStringLiteral("Die Datei \"%1\" enthält keine lesbare Grafik (WMF oder EMF).\nBitte wählen Sie "
                                 "eine unbeschädigte Grafikdatei aus.")
                      .arg(FileName);
        return QByteArray();
    }
    return file.Bytes;
}

namespace {

// A ground of grey and white squares that shows through colours which are not fully opaque.
QBrush RahmenSchachbrett()
{
    return QBrush(HatchPatterns::Tile(HatchStyleLargeCheckerBoard, 0xFF808080, 0xFFFFFFFF));
}

// The seven size variations as rows of squares; d is how far squares 2 to 4 and 5 to 7 shrink.
struct TRahmenVarGroesseZeile {
    int32_t Erstes; // how much the first square is smaller than the row height
    int32_t D1, D2;
};
// The row number is the item index of the symbol size box, so the order must match the names in
// BuildSymbol. Row 2 starts 6 below the row height h and gives h-6, h-4, h-2, h, h-2, h-4, h-6.
constexpr TRahmenVarGroesseZeile VarGroesseZeilen[7] = {
    {0, 0, 0}, {0, 1, -1}, {6, -1, 1}, {0, 1, 1}, {12, -1, -1}, {0, 1, 1}, {12, -1, -1},
};

// Draws seven squares in a row, each derived from the one before. An index outside the table, such
// as -1 for no selection, draws nothing.
void DrawVarGroesse(QPainter& Canvas, const TRect& R, int32_t Item, const QColor& Farbe)
{
    if (Item < 0 || Item >= 7)
        return;
    const QRect r(R.Left + 2, R.Top + 4, R.Width() - 4, R.Height() - 8);
    const int32_t h = r.height();
    if (h <= 0)
        return;
    const TRahmenVarGroesseZeile& z = VarGroesseZeilen[Item];
    QRectF q(r.left(), r.top(), h, h);
    // Half of the difference comes off each side, so the first square stays centred in its column.
    const double erst = double(z.Erstes) / 2;
    QRectF quadrat = q.adjusted(erst, erst, -erst, -erst);
    Canvas.save();
    Canvas.setPen(Qt::NoPen);
    Canvas.setBrush(Farbe);
    for (int32_t i = 0; i < 7; ++i) {
        // In a low row the squares can shrink to nothing: from a height of 10 with a shrink of 1
        // per side they run 10, 8, 6, 4, 2, 0, -2, and the last two are skipped.
        if (quadrat.width() > 0)
            Canvas.drawRect(quadrat);
        const int32_t d = i < 3 ? z.D1 : z.D2;
        // The step is the full height plus a gap of 2, whatever the size of the square. With the
        // even change on all sides, the centres keep equal distances.
        quadrat.translate(h + 2, 0);
        quadrat.adjust(d, d, -d, -d);
    }
    Canvas.restore();
}

} // namespace

// An empty result means one colour, which the caller then gets from MusterEinzelFarbe.
std::vector<ARGB> MusterZellFarben(const TRMusterInfo* Info)
{
    // A colour list of fewer than two colours has nothing to run through: the strip shows one colour.
    if (!Info->Colored() || Info->Colors().size() < 2)
        return {};
    return Info->StripeColors();
}

// A sequence with a single colour yields that colour; in all other cases, an empty sequence
// included, the plain colour of the strip counts.
ARGB MusterEinzelFarbe(const TRMusterInfo* Info)
{
    if (Info->Colored() && Info->Colors().size() == 1)
        return Info->Colors().front();
    return Info->Farbe();
}

// Width of one colour in pixels, at most 40: 3 colours in 200 give 40 instead of 66, 10 colours in
// 66 give 6. With more colours than pixels the result is 0, and DrawMusterFarbe then draws no
// stripes.
int32_t MusterStreifenBreite(int32_t Count, int32_t Width)
{
    if (Count <= 0 || Width <= 0)
        return 0;
    return std::min(40, Width / Count);
}

// Shows either the colour sequence as upright stripes or the single colour as a bar. A cell 70
// wide leaves 66; four colours take 16 each, 64 together, and begin 1 pixel further in.
void DrawMusterFarbe(QPainter& Canvas, const TRect& Rect, const TRMusterInfo* Info)
{
    const QRect r(Rect.Left + 2, Rect.Top + 2, Rect.Width() - 4, Rect.Height() - 4);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const std::vector<ARGB> farben = MusterZellFarben(Info);
    if (!farben.empty()) {
        Canvas.fillRect(r, RahmenSchachbrett());
        const int32_t m = int32_t(farben.size());
        const int32_t k = MusterStreifenBreite(m, r.width());
        // With no whole pixel per colour, just the checkered ground remains.
        if (k <= 0)
            return;
        const int32_t breite = m * k;
        // The whole-number division leaves a remainder, which is split between both sides to
        // centre the stripes.
        const TGPRectF streifen(float(r.left() + (r.width() - breite) / 2), float(r.top()), float(breite),
                                float(r.height()));
        TMyGraphics g(&Canvas, false, true);
        int32_t index = 0;
        FillStripesLeftToRight(&g, streifen, farben, float(k), m, index);
        return;
    }
    const ARGB farbe = MusterEinzelFarbe(Info);
    // An alpha of 0xFF covers the ground completely, so plain white is enough; any other alpha
    // gets the checkered ground to make it visible.
    if ((farbe >> 24) == 0xFF)
        Canvas.fillRect(r, Qt::white);
    else
        Canvas.fillRect(r, RahmenSchachbrett());
    const int32_t mitte = r.top() + r.height() / 2;
    // The flat cap ends the bar exactly at its end points, 4 pixels inside the area on either
    // side; a square cap would add half the pen width.
    Canvas.setPen(QPen(QColor::fromRgba(farbe), 10, Qt::SolidLine, Qt::FlatCap));
    Canvas.drawLine(r.left() + 4, mitte, r.right() - 4, mitte);
}

// One set of functions shared by all frames of this class. It is returned by reference, so single
// entries can be replaced or emptied; the callers here test an entry before they use it.
TRahmenEditoren& TFraObjRahmen::Editoren()
{
    static TRahmenEditoren editoren{
        [](TRSFontChar* Zeichen) { return TDlgRahmenZeichen::Execute(Zeichen); },
        [](TShapeInfo* Shape) { return TDlgShapeInfo::Execute(Shape, false); },
        [](TRMusterInfo* Muster) { return TDlgRahmenMuster::Execute(Muster); },
        [](TRMusterInfo* Muster) { return TDlgFarbenMuster::Execute(Muster); },
        [](QString& FileName) {
            // The hook is fetched when the user clicks, so it may be set after this table was
            // built. Without one the result is false, the same as a cancelled choice.
            const auto& waehlen = PictureDialogHooks().ChooseGraphicFile;
            return waehlen && waehlen(OldSymbolPath, SymbolFolder, QStringLiteral("Symbol auswählen:"), FileName);
        },
    };
    return editoren;
}

// The default covers the lines page and also any number that is no page.
int32_t TFraObjRahmen::PageHelpContext(int32_t Page)
{
    switch (Page) {
    case rtBild: return HelpRaBild;
    case rtSymbol: return HelpRaSymbol;
    case rtMuster: return HelpRaMuster;
    default: return HelpRaLinien;
    }
}

TFraObjRahmen::TFraObjRahmen(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 19);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    PCRahmen = new TMyPageControl(this);
    PCRahmen->setAccessibleName(QStringLiteral("Rahmenart"));
    haupt->addWidget(PCRahmen, 1);
    TSRaLinien = RahmenTab(PCRahmen, QStringLiteral("Linien-Rahmen"));
    TSRaBild = RahmenTab(PCRahmen, QStringLiteral("Bilder-Rahmen"));
    TSSymbol = RahmenTab(PCRahmen, QStringLiteral("Symbol-Rahmen"));
    TSRaMuster = RahmenTab(PCRahmen, QStringLiteral("Muster-Rahmen"));
    // The tab order is the frame type itself: SetInfos uses RahmenType as the tab index, and
    // PCRahmenChange writes the index back as the type. Moving a tab would change what gets
    // stored.
    const TMyTabSheet* seiten[] = {TSRaLinien, TSRaBild, TSSymbol, TSRaMuster};
    for (int32_t i = 0; i < 4; ++i)
        const_cast<TMyTabSheet*>(seiten[i])->setProperty("HelpContext", PageHelpContext(i));

    // Must exist before the Build methods run, because they hand its pointer to the range error
    // handlers of their inputs.
    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    BuildLinien();
    BuildBild();
    BuildSymbol();
    BuildMuster();

    // Connected after all pages are built, so their construction does not count as a change of the
    // frame type.
    PCRahmen->OnChange = [this](TObject*) {
        if (!FUpdating)
            PCRahmenChange();
    };
}

TFraObjRahmen::~TFraObjRahmen() = default;

// The common end of the edits. The paths are reset before the host is told, so it does not meet
// paths from the old values. While the controls are being filled, or without a field, nothing is
// reported.
void TFraObjRahmen::Report()
{
    if (FUpdating || !FFeld)
        return;
    FFeld->ResetPaths();
    if (OnRahmenChanged)
        OnRahmenChanged(this);
}

// ---------------------------------------------------------------- lines

void TFraObjRahmen::BuildLinien()
{
    auto* l = new QVBoxLayout(TSRaLinien);
    FraRahmenLinien = new TFraRahmenLinien(TSRaLinien);
    l->addWidget(FraRahmenLinien, 1);
    // The line frame works on the object it gets from the field's LinienInfos, so a change there
    // needs no copying back, just the report.
    FraRahmenLinien->AssignChangeHandler([this](TObject*) { Report(); });
    FraRahmenLinien->AssignRangeErrorHandler(RangeErrorHandler(MsgRangeError.get()));
    // The form constant is stored as the data of each entry, so the entries can be reordered
    // without changing what they stand for.
    static const struct {
        const char* Text;
        TFormTyp Form;
    } formen[] = {
        {"Rechteck", ftRechteck},
        {"Abgerundetes Rechteck", ftRoundRect},
        {"Abgeflachtes Rechteck (Achteck)", ftAchteck},
        {"Kissen (Seiten mit Aus-/Einbuchtungen)", ftKissen},
        {"Zylinder (2D)", ftZylinder},
        {"Oval", ftOval},
        {"Ellipse", ftEllipse},
        {"Sechseck, liegend", ftSechseckH},
        {"Sechseck, stehend", ftSechseckV},
    };
    for (const auto& f : formen)
        FraRahmenLinien->CBRahmenTyp->AddData(QString::fromUtf8(f.Text), f.Form);
}

// ---------------------------------------------------------------- relief

void TFraObjRahmen::BuildBild()
{
    auto* l = new QVBoxLayout(TSRaBild);
    GBBRaDarstellung = new TKalGroupBox(TSRaBild);
    GBBRaDarstellung->SetCaption(QStringLiteral("Darstellung:"));
    auto* dar = new QVBoxLayout(GBBRaDarstellung);
    auto* radios = new QHBoxLayout;
    RBBRaFlach = RahmenRadio(GBBRaDarstellung, radios, QStringLiteral("flach"));
    RBBRaErhoben = RahmenRadio(GBBRaDarstellung, radios, QStringLiteral("erhoben"));
    RBBRaVertieft = RahmenRadio(GBBRaDarstellung, radios, QStringLiteral("vertieft"));
    radios->addStretch(1);
    dar->addLayout(radios);
    auto* breite = new QHBoxLayout;
    auto* lbBreite = new QLabel(QStringLiteral("Rahmen-Breite:"), GBBRaDarstellung);
    breite->addWidget(lbBreite);
    // 0 to 99 mm here are 0 to 990 in the field.
    FIBRaBreite = RahmenFloatIn(GBBRaDarstellung, 0.0, 99.0, QStringLiteral("Rahmen-Breite"));
    lbBreite->setBuddy(FIBRaBreite);
    breite->addWidget(FIBRaBreite);
    breite->addWidget(new QLabel(QStringLiteral("mm"), GBBRaDarstellung));
    breite->addStretch(1);
    dar->addLayout(breite);
    l->addWidget(GBBRaDarstellung);

    GBBRaFuellung = new TKalGroupBox(TSRaBild);
    GBBRaFuellung->SetCaption(QStringLiteral("Füllung des Rahmens:"));
    auto* fue = new QGridLayout(GBBRaFuellung);
    RBBRaKeine = new TMyRadioButton(GBBRaFuellung);
    RBBRaKeine->setText(QStringLiteral("Keine"));
    fue->addWidget(RBBRaKeine, 0, 0);
    RBBRaFarbe = new TMyRadioButton(GBBRaFuellung);
    RBBRaFarbe->setText(QStringLiteral("Farbe:"));
    fue->addWidget(RBBRaFarbe, 1, 0);
    CBBRaFarbe = new TKalColorBox(GBBRaFuellung);
    CBBRaFarbe->setMinimumSize(90, 26);
    CBBRaFarbe->setAccessibleName(QStringLiteral("Farbe des Rahmens"));
    fue->addWidget(CBBRaFarbe, 1, 1);
    RBBRaMuster = new TMyRadioButton(GBBRaFuellung);
    RBBRaMuster->setText(QStringLiteral("Muster:"));
    fue->addWidget(RBBRaMuster, 2, 0);
    MBBRaMuster = new TGPMusterBox(GBBRaFuellung);
    MBBRaMuster->setMinimumHeight(30);
    MBBRaMuster->setAccessibleName(QStringLiteral("Muster des Rahmens"));
    fue->addWidget(MBBRaMuster, 2, 1);
    fue->setColumnStretch(1, 1);
    l->addWidget(GBBRaFuellung);
    l->addStretch(1);

    // Gives a button the constant it writes. Wert is captured by value, since the handler lives on
    // after this method has returned.
    const auto typ = [this](TMyRadioButton* Rb, int32_t Wert) {
        Rb->OnClick = [this, Wert](TObject*) {
            if (FUpdating || !FFeld)
                return;
            FFeld->SetBilderRahmenType(Wert);
            Report();
        };
    };
    typ(RBBRaFlach, brtFlach);
    typ(RBBRaErhoben, brtErhoben);
    typ(RBBRaVertieft, brtVertieft);
    FIBRaBreite->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        // Rounding matters: 2.3 has no exact binary form, and a plain cast would cut a product
        // just below 23 down to 22.
        FFeld->SetBilderRahmenBreite(int32_t(std::lround(FIBRaBreite->Value() * 10.0)));
        Report();
    };
    FIBRaBreite->OnRangeError = RangeErrorHandler(MsgRangeError.get());
    const auto fuellung = [this](TMyRadioButton* Rb, int32_t Wert) {
        Rb->OnClick = [this, Wert](TObject*) {
            // Placed before the test, so the colour and pattern boxes follow the buttons even when
            // no field is bound.
            EnableBildFuellung();
            if (FUpdating || !FFeld)
                return;
            FFeld->SetBilderRahmenFuellung(Wert);
            Report();
        };
    };
    fuellung(RBBRaKeine, fueKeine);
    fuellung(RBBRaFarbe, fueVerlauf);
    fuellung(RBBRaMuster, fueMuster);
    // The dialog works on a copy, and the box's colour is replaced just when the dialog was
    // confirmed.
    CBBRaFarbe->OnBtnClick = [](TObject*, uint32_t& Color, uint8_t&, bool& Changed) {
        TColor c = Color;
        Changed = TDlgColors::Execute(c, false);
        if (Changed)
            Color = c;
    };
    CBBRaFarbe->OnChanged = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetBilderRahmenFarbe(CBBRaFarbe->InnerColor());
        Report();
    };
    MBBRaMuster->OnChange = [this](TObject*) {
        // ShowTexture clears the selection when a texture is missing. An index of -1 must not
        // reach the field, or it would overwrite the stored name.
        if (FUpdating || !FFeld || MBBRaMuster->ItemIndex() < 0)
            return;
        FFeld->SetRMusterName(MBBRaMuster->Text());
        // A picked texture ends the missing state, so the note and its tooltip go with it.
        FMissingTexture.clear();
        MBBRaMuster->setToolTip(QString());
        Report();
    };
}

// Colour and pattern can be edited just while their own kind of fill is chosen. SetInfos has to
// call this itself after setting the buttons.
void TFraObjRahmen::EnableBildFuellung()
{
    CBBRaFarbe->SetEnabled(RBBRaFarbe->isChecked());
    MBBRaMuster->SetEnabled(RBBRaMuster->isChecked());
}

void TFraObjRahmen::ShowTexture()
{
    // The library's textures. A name the library lacks is shown as missing and stays in the field
    // until the user picks a texture: showing a field never changes it.
    MBBRaMuster->SetPath(TexturePath);
    // The list is loaded before the name is looked up, since FindExact searches the entries now in
    // the box. The method needs a bound field, and FUpdating raised so that setting the text is
    // not taken for a choice.
    MBBRaMuster->Reload();
    const QString name = FFeld->BilderRahmenName();
    FMissingTexture.clear();
    MBBRaMuster->setToolTip(QString());
    if (!name.isEmpty() && MBBRaMuster->ComboBox()->FindExact(name) >= 0) {
        MBBRaMuster->SetText(name);
        return;
    }
    MBBRaMuster->SetItemIndex(-1);
    // Two cases end here: no name at all, shown as "(keine)", and a name that is not in the list,
    // which the tooltip spells out.
    FMissingTexture = name.isEmpty() ? QStringLiteral("(keine)") : name;
    MBBRaMuster->setToolTip(name.isEmpty() ? QStringLiteral("Es ist keine Textur gewählt.")
                                           : QStringLiteral("Die Textur \"%1\" fehlt in der Bibliothek.").arg(name));
}

// ---------------------------------------------------------------- symbols

void TFraObjRahmen::BuildSymbol()
{
    auto* l = new QVBoxLayout(TSSymbol);
    auto* kopf = new QGridLayout;
    auto* lbGroesse = new QLabel(QStringLiteral("Symbolgröße:"), TSSymbol);
    kopf->addWidget(lbGroesse, 0, 0);
    CBSRVarGroesse = new TDataComboBox(TSSymbol);
    CBSRVarGroesse->SetStyle(csOwnerDrawFixed);
    CBSRVarGroesse->setAccessibleName(QStringLiteral("Symbolgröße"));
    static const char* const varianten[] = {"gleich",           "innen kleiner",  "innen größer", "wechselnd kleiner",
                                            "wechselnd größer", "kleiner werdend", "größer werdend"};
    // The position is also the stored value: the handler writes the item index into the field, and
    // SetInfos selects by that number. The order must therefore stay as it is.
    for (int32_t i = 0; i < 7; ++i)
        CBSRVarGroesse->AddData(QString::fromUtf8(varianten[i]), i);
    CBSRVarGroesse->setMinimumWidth(140);
    // The squares take the colour of the pen the canvas arrives with, instead of a fixed one.
    CBSRVarGroesse->OnDrawItem = [](TObject*, int32_t Index, const TRect& R, TOwnerDrawState, QPainter* Canvas) {
        DrawVarGroesse(*Canvas, R, Index, Canvas->pen().color());
    };
    lbGroesse->setBuddy(CBSRVarGroesse);
    kopf->addWidget(CBSRVarGroesse, 0, 1);
    PnSRMinGroesse = new TKalPanel(TSSymbol);
    PnSRMinGroesse->SetBevelOuter(bvNone);
    auto* mg = new QHBoxLayout(PnSRMinGroesse);
    mg->setContentsMargins(0, 0, 0, 0);
    auto* lbMin = new QLabel(QStringLiteral("Verkleinerung:"), PnSRMinGroesse);
    mg->addWidget(lbMin);
    IISRMinGroesse = new TIntInput(PnSRMinGroesse);
    // The box asks how much smaller the symbols get, while the field keeps the size that remains,
    // so 20 to 80 here is stored as 80 to 20.
    IISRMinGroesse->SetMin(20);
    IISRMinGroesse->SetMax(80);
    IISRMinGroesse->SetValue(50);
    IISRMinGroesse->setAccessibleName(QStringLiteral("Verkleinerung"));
    lbMin->setBuddy(IISRMinGroesse);
    mg->addWidget(IISRMinGroesse);
    mg->addWidget(new QLabel(QStringLiteral("%"), PnSRMinGroesse));
    kopf->addWidget(PnSRMinGroesse, 1, 1);
    auto* lbAbstand = new QLabel(QStringLiteral("Abstand der Symbole: "), TSSymbol);
    kopf->addWidget(lbAbstand, 2, 0);
    auto* abstand = new QHBoxLayout;
    FISRMinAbstand = RahmenFloatIn(TSSymbol, 0.0, 10.0, QStringLiteral("Abstand der Symbole"));
    lbAbstand->setBuddy(FISRMinAbstand);
    abstand->addWidget(FISRMinAbstand);
    abstand->addWidget(new QLabel(QStringLiteral("mm"), TSSymbol));
    abstand->addStretch(1);
    kopf->addLayout(abstand, 2, 1);
    CBSRSpiegeln = new TMyCheckBox(TSSymbol);
    CBSRSpiegeln->setText(QStringLiteral("Symbole drehen"));
    kopf->addWidget(CBSRSpiegeln, 3, 0, 1, 2);
    l->addLayout(kopf);
    GBFixAbstand = new TKalGroupBox(TSSymbol);
    GBFixAbstand->SetCaption(QStringLiteral("Damit nur ganze Symbole ausgegeben werden ..."));
    auto* fix = new QVBoxLayout(GBFixAbstand);
    // Both buttons stand for one flag of the field, SFixAbstand: the first is false, the second
    // true.
    RBVarAbstand = RahmenRadio(GBFixAbstand, fix, QStringLiteral("... die Abstände der Symbole ggf. vergrößern."));
    RBFixAbstand = RahmenRadio(GBFixAbstand, fix, QStringLiteral("... die Breite bzw. die Höhe des Rahmens verkleinern."));
    l->addWidget(GBFixAbstand);

    PCSymbole = new TMyPageControl(TSSymbol);
    PCSymbole->setAccessibleName(QStringLiteral("Symbolart"));
    TSZeichen = RahmenTab(PCSymbole, QStringLiteral("Zeichen"));
    TSGrafik = RahmenTab(PCSymbole, QStringLiteral("Grafiken"));
    TSShape = RahmenTab(PCSymbole, QStringLiteral("Shapes"));
    l->addWidget(PCSymbole, 1);

    // A side's preview with its button; the vertical side sits in its check panel.
    const auto seite = [](QWidget* Parent, QGridLayout* G, int32_t Spalte, TPaintBox* Pb, TImgButton* Btn) {
        G->addWidget(Pb, 0, Spalte, Qt::AlignHCenter);
        G->addWidget(Btn, 1, Spalte, Qt::AlignHCenter);
        (void)Parent;
    };
    const auto checkPanel = [](QWidget* Parent, const QString& Name) {
        auto* cp = new TKalCheckPanel(Parent);
        cp->SetCaption(QStringLiteral("vertikal anders:"));
        cp->CheckBox()->setAccessibleName(Name);
        return cp;
    };
    {
        auto* g = new QGridLayout(TSZeichen);
        PBSRZeichenH = SymbolVorschau(TSZeichen, QStringLiteral("Zeichen horizontal"));
        BtnSRZeichenH = RahmenKnopf(TSZeichen, QStringLiteral("Auswählen ..."), QStringLiteral("Zeichen auswählen"));
        seite(TSZeichen, g, 0, PBSRZeichenH, BtnSRZeichenH);
        CPSRZVertikal = checkPanel(TSZeichen, QStringLiteral("Zeichen vertikal anders"));
        auto* v = new QGridLayout(CPSRZVertikal);
        v->setContentsMargins(8, 24, 8, 8);
        PBSRZeichenV = SymbolVorschau(CPSRZVertikal, QStringLiteral("Zeichen vertikal"));
        BtnSRZeichenV =
            RahmenKnopf(CPSRZVertikal, QStringLiteral("Auswählen ..."), QStringLiteral("Zeichen vertikal auswählen"));
        seite(CPSRZVertikal, v, 0, PBSRZeichenV, BtnSRZeichenV);
        // Spans the rows of the preview and of the button, so the vertical side stands beside
        // both.
        g->addWidget(CPSRZVertikal, 0, 1, 2, 1);
        g->setColumnStretch(2, 1);
    }
    {
        auto* g = new QGridLayout(TSGrafik);
        PBSRGrafikH = SymbolVorschau(TSGrafik, QStringLiteral("Grafik horizontal"));
        BtnSRGrafikH = RahmenKnopf(TSGrafik, QStringLiteral("Auswählen ..."), QStringLiteral("Grafik auswählen"));
        seite(TSGrafik, g, 0, PBSRGrafikH, BtnSRGrafikH);
        // Builds the width and height inputs of one side. The panel and both inputs come back
        // through reference parameters, so one piece of code fills the members of either side; 2
        // to 30 mm are 20 to 300 in the field.
        const auto groesse = [](QWidget* Parent, TKalPanel*& Pn, TFloatInput*& B, TFloatInput*& H, const QString& Seite) {
            Pn = new TKalPanel(Parent);
            Pn->SetBevelOuter(bvNone);
            auto* gg = new QGridLayout(Pn);
            gg->setContentsMargins(0, 0, 0, 0);
            auto* lb = new QLabel(QStringLiteral("Breite:"), Pn);
            gg->addWidget(lb, 0, 0);
            B = RahmenFloatIn(Pn, 2.0, 30.0, QStringLiteral("Breite %1").arg(Seite));
            lb->setBuddy(B);
            gg->addWidget(B, 0, 1);
            gg->addWidget(new QLabel(QStringLiteral("mm"), Pn), 0, 2);
            auto* lh = new QLabel(QStringLiteral("Höhe:"), Pn);
            gg->addWidget(lh, 1, 0);
            H = RahmenFloatIn(Pn, 2.0, 30.0, QStringLiteral("Höhe %1").arg(Seite));
            lh->setBuddy(H);
            gg->addWidget(H, 1, 1);
            gg->addWidget(new QLabel(QStringLiteral("mm"), Pn), 1, 2);
            return Pn;
        };
        g->addWidget(groesse(TSGrafik, PnSRGrafikH, FISRBreiteH, FISRHoeheH, QStringLiteral("horizontal")), 2, 0);
        CPSRGVertikal = checkPanel(TSGrafik, QStringLiteral("Grafik vertikal anders"));
        auto* v = new QGridLayout(CPSRGVertikal);
        v->setContentsMargins(8, 24, 8, 8);
        PBSRGrafikV = SymbolVorschau(CPSRGVertikal, QStringLiteral("Grafik vertikal"));
        BtnSRGrafikV =
            RahmenKnopf(CPSRGVertikal, QStringLiteral("Auswählen ..."), QStringLiteral("Grafik vertikal auswählen"));
        seite(CPSRGVertikal, v, 0, PBSRGrafikV, BtnSRGrafikV);
        v->addWidget(groesse(CPSRGVertikal, PnSRGrafikV, FISRBreiteV, FISRHoeheV, QStringLiteral("vertikal")), 2, 0);
        // Three rows here, because the pictures have the size panel below preview and button.
        g->addWidget(CPSRGVertikal, 0, 1, 3, 1);
        g->setColumnStretch(2, 1);
    }
    {
        auto* g = new QGridLayout(TSShape);
        PBSRShapeH = SymbolVorschau(TSShape, QStringLiteral("Shape horizontal"));
        BtnSRShapeH = RahmenKnopf(TSShape, QStringLiteral("Auswählen ..."), QStringLiteral("Shape auswählen"));
        seite(TSShape, g, 0, PBSRShapeH, BtnSRShapeH);
        CPSRSVertikal = checkPanel(TSShape, QStringLiteral("Shape vertikal anders"));
        auto* v = new QGridLayout(CPSRSVertikal);
        v->setContentsMargins(8, 24, 8, 8);
        PBSRShapeV = SymbolVorschau(CPSRSVertikal, QStringLiteral("Shape vertikal"));
        BtnSRShapeV = RahmenKnopf(CPSRSVertikal, QStringLiteral("Auswählen ..."), QStringLiteral("Shape vertikal auswählen"));
        seite(CPSRSVertikal, v, 0, PBSRShapeV, BtnSRShapeV);
        g->addWidget(CPSRSVertikal, 0, 1, 2, 1);
        g->setColumnStretch(2, 1);
    }

    // Each pair of previews shares one painter, and the flag picks the side.
    PBSRZeichenH->OnPaint = [this](QPainter& C, const QRect& R) { PaintZeichen(C, R, false); };
    PBSRZeichenV->OnPaint = [this](QPainter& C, const QRect& R) { PaintZeichen(C, R, true); };
    PBSRGrafikH->OnPaint = [this](QPainter& C, const QRect& R) { PaintGrafik(C, R, false); };
    PBSRGrafikV->OnPaint = [this](QPainter& C, const QRect& R) { PaintGrafik(C, R, true); };
    PBSRShapeH->OnPaint = [this](QPainter& C, const QRect& R) { PaintShape(C, R, false); };
    PBSRShapeV->OnPaint = [this](QPainter& C, const QRect& R) { PaintShape(C, R, true); };

    PCSymbole->OnChange = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        const int32_t i = PCSymbole->currentIndex();
        // Tab 1 stands for pictures and tab 2 for shapes; anything else falls back to characters.
        // SetInfos holds the reverse mapping, and both must agree.
        FFeld->SetSymbolArt(i == 1 ? rsaEMFImage : i == 2 ? rsaShape : rsaTTFont);
        // Reads the type from the field, so it has to follow SetSymbolArt.
        SetSpiegelnCaption();
        Report();
    };
    CBSRSpiegeln->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetSSpiegeln(CBSRSpiegeln->Checked());
        Report();
    };
    RBVarAbstand->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        // Each of the two buttons derives the flag from its own state, so a click on either gives
        // the same answer: this one checked means false.
        FFeld->SetSFixAbstand(!RBVarAbstand->isChecked());
        Report();
    };
    RBFixAbstand->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetSFixAbstand(RBFixAbstand->isChecked());
        Report();
    };
    FISRMinAbstand->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetSMinAbstand(int32_t(std::lround(FISRMinAbstand->Value() * 10.0)));
        Report();
    };
    CBSRVarGroesse->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld || CBSRVarGroesse->ItemIndex() < 0)
            return;
        FFeld->SetSVarGroesse(CBSRVarGroesse->ItemIndex());
        // A shrink value has no use when all symbols are equally large, so its panel is disabled
        // for rsvGleich.
        PnSRMinGroesse->SetEnabled(CBSRVarGroesse->ItemIndex() != rsvGleich);
        Report();
    };
    IISRMinGroesse->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        // A reduction of 30 % is stored as a remaining size of 70; SetInfos turns it round in the
        // same way.
        FFeld->SetSMinGroesse(100 - IISRMinGroesse->Value());
        Report();
    };
    // The list type is spelled out because the inputs have two different classes, from which the
    // compiler could not work out a common one.
    for (TCustomInput* in : std::initializer_list<TCustomInput*>{FISRMinAbstand, IISRMinGroesse, FISRBreiteH,
                                                                  FISRHoeheH, FISRBreiteV, FISRHoeheV})
        in->OnRangeError = RangeErrorHandler(MsgRangeError.get());
    BtnSRZeichenH->OnClick = [this](TObject*) { BtnSRZeichenClick(false); };
    BtnSRZeichenV->OnClick = [this](TObject*) { BtnSRZeichenClick(true); };
    BtnSRShapeH->OnClick = [this](TObject*) { BtnSRShapeClick(false); };
    BtnSRShapeV->OnClick = [this](TObject*) { BtnSRShapeClick(true); };
    BtnSRGrafikH->OnClick = [this](TObject*) { BtnSRGrafikClick(false); };
    BtnSRGrafikV->OnClick = [this](TObject*) { BtnSRGrafikClick(true); };
    // Connects one size box with the width or height of one side. The info is fetched from the
    // field on each change, because choosing a picture or switching the vertical side can create
    // or free it.
    const auto groesseEingabe = [this](TFloatInput* In, bool Vertikal, bool Breite) {
        In->OnChangeValue = [this, In, Vertikal, Breite](TObject*) {
            if (FUpdating || !FFeld)
                return;
            TRSMetaInfo* meta = Vertikal ? FFeld->SMetaInfoV() : FFeld->SMetaInfoH();
            // Without a picture there is no object to hold the size, so the number stays in the
            // box alone.
            if (!meta)
                return;
            const int32_t wert = int32_t(std::lround(In->Value() * 10.0));
            if (Breite)
                meta->SetWidth(wert);
            else
                meta->SetHeight(wert);
            Report();
        };
    };
    groesseEingabe(FISRBreiteH, false, true);
    groesseEingabe(FISRHoeheH, false, false);
    groesseEingabe(FISRBreiteV, true, true);
    groesseEingabe(FISRHoeheV, true, false);
    CPSRZVertikal->OnChecked = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetSFontVert(CPSRZVertikal->Checked());
        Report();
        // The vertical preview depends on the check as well: PaintZeichen draws the character in
        // light grey while it is off.
        PBSRZeichenV->update();
    };
    CPSRSVertikal->OnChecked = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetSShapeVert(CPSRSVertikal->Checked());
        Report();
        PBSRShapeV->update();
    };
    // Characters and shapes just set a flag. The vertical picture exists or does not, so its check
    // creates or frees an object and has a method of its own.
    CPSRGVertikal->OnChecked = [this](TObject*) { CPSRGVertikalChecked(); };
}

// The same check box is named "spiegeln" for pictures and "drehen" for the other types, also when
// no field is bound.
void TFraObjRahmen::SetSpiegelnCaption()
{
    const bool grafik = FFeld && FFeld->SymbolArt() == rsaEMFImage;
    CBSRSpiegeln->setText(grafik ? QStringLiteral("Symbole spiegeln") : QStringLiteral("Symbole drehen"));
}

// The editor gets the field's own character object and changes it directly, so nothing has to be
// written back afterwards.
void TFraObjRahmen::BtnSRZeichenClick(bool Vertikal)
{
    if (!FFeld)
        return;
    TRSFontChar* zeichen = Vertikal ? FFeld->SFontCharV() : FFeld->SFontCharH();
    if (!zeichen)
        return;
    // Only a character taken over with "Übernehmen" is a change.
    const bool uebernommen = Editoren().Zeichen && Editoren().Zeichen(zeichen);
    (Vertikal ? PBSRZeichenV : PBSRZeichenH)->update();
    if (uebernommen)
        Report();
}

// Works like the character button: the shape is edited in place, the preview is redrawn in any
// case, and the change is reported if the editor returns true.
void TFraObjRahmen::BtnSRShapeClick(bool Vertikal)
{
    if (!FFeld)
        return;
    TShapeInfo* shape = Vertikal ? FFeld->SShapeInfoV() : FFeld->SShapeInfoH();
    if (!shape)
        return;
    const bool uebernommen = Editoren().Shape && Editoren().Shape(shape);
    (Vertikal ? PBSRShapeV : PBSRShapeH)->update();
    if (uebernommen)
        Report();
}

// Lets the user choose a picture file and makes it the symbol of one side. Up to the point where
// the bytes are stored, every early return leaves the field and the preview as they were.
void TFraObjRahmen::BtnSRGrafikClick(bool Vertikal)
{
    if (!FFeld || !Editoren().Grafik)
        return;
    QString datei;
    if (!Editoren().Grafik(datei))
        return;
    QString problem;
    const QByteArray bytes = ReadSymbolPicture(datei, problem);
    // The message text decides, not the bytes. The old picture stays in place after a failure.
    if (!problem.isEmpty()) {
        if (TFraObjGrafik::ShowErrorHook())
            TFraObjGrafik::ShowErrorHook()(this, problem);
        return;
    }
    // A reference to the member, so the bytes remain available to PaintGrafik and to
    // CPSRGVertikalChecked.
    QByteArray& arbeit = Vertikal ? FGrafikV : FGrafikH;
    arbeit = bytes;
    TRSMetaInfo* meta = Vertikal ? FFeld->SMetaInfoV() : FFeld->SMetaInfoH();
    if (meta) {
        // The size is copied out before the info is created anew, so meta is not needed
        // afterwards. A new picture thus takes over the size of the old one.
        const int32_t w = meta->Width(), h = meta->Height();
        if (Vertikal)
            FFeld->CreateMetaInfoV(arbeit, w, h);
        else
            FFeld->CreateMetaInfoH(arbeit, w, h);
    } else {
        // A first picture starts at 100 by 100 tenths, the 10.0 mm that the two size boxes are set
        // to below.
        if (Vertikal)
            FFeld->CreateMetaInfoV(arbeit, 100, 100);
        else
            FFeld->CreateMetaInfoH(arbeit, 100, 100);
        // The boxes are set without triggering their handlers, so the whole choice ends in the
        // single report below. The former state is put back afterwards.
        const bool alt = FUpdating;
        FUpdating = true;
        (Vertikal ? FISRBreiteV : FISRBreiteH)->SetValue(10.0);
        (Vertikal ? FISRHoeheV : FISRHoeheH)->SetValue(10.0);
        FUpdating = alt;
    }
    (Vertikal ? PnSRGrafikV : PnSRGrafikH)->SetEnabled(true);
    (Vertikal ? PBSRGrafikV : PBSRGrafikH)->update();
    Report();
}

// The vertical picture has no flag in the field: it counts as switched on when SMetaInfoV exists.
// Switching off frees that object but leaves FGrafikV, from which switching on again can restore
// it.
void TFraObjRahmen::CPSRGVertikalChecked()
{
    if (FUpdating || !FFeld)
        return;
    const bool c = CPSRGVertikal->Checked();
    if (FFeld->SMetaInfoV()) {
        PnSRGrafikV->SetEnabled(c);
        // Width and height are read from the present info before the call begins, so the size is
        // carried over.
        if (c)
            FFeld->CreateMetaInfoV(FGrafikV, FFeld->SMetaInfoV()->Width(), FFeld->SMetaInfoV()->Height());
        else
            FFeld->FreeMetaInfoV();
    } else if (c && !FGrafikV.isEmpty()) {
        // No info is left to ask, so the size comes from the boxes: 10.0 mm gives 100.
        FFeld->CreateMetaInfoV(FGrafikV, int32_t(std::lround(FISRBreiteV->Value() * 10.0)),
                               int32_t(std::lround(FISRHoeheV->Value() * 10.0)));
        PnSRGrafikV->SetEnabled(true);
    } else {
        // A graphic must first be chosen with the button, which the check panel has enabled.
        PnSRGrafikV->SetEnabled(false);
    }
    PBSRGrafikV->update();
    Report();
}

// Paints one side's character on a ground that sets it off, or in its place the reason why it
// cannot be shown.
void TFraObjRahmen::PaintZeichen(QPainter& Canvas, const QRect& Rect, bool Vertikal)
{
    Canvas.fillRect(Rect, Qt::white);
    if (!FFeld)
        return;
    const TRSFontChar* z = Vertikal ? FFeld->SFontCharV() : FFeld->SFontCharH();
    if (!z)
        return;
    uint32_t farbe = z->FontColor();
    // The vertical character is not in use while its check is off, so it appears in light grey
    // instead of its own colour.
    if (Vertikal && !CPSRZVertikal->Checked())
        farbe = 0xFFC0C0C0;
    // Light colours would vanish on white, so above a brightness of 192 the ground is grey:
    // yellow, 0xFFFF00, has 227 and gets grey. The light grey of an unused side has exactly 192
    // and stays on white.
    Canvas.fillRect(Rect, RahmenGrau(farbe) <= 192 ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80));
    // A character the font cannot draw is named, not drawn from another font or as an empty box.
    TPaintBox* box = Vertikal ? PBSRZeichenV : PBSRZeichenH;
    const QString problem = SymbolCharProblem(z->FontName(), z->Char(), true);
    // The preview gets one form of the message, the tooltip the other. The tooltip is set in any
    // case, so an empty message also clears an old one.
    box->setToolTip(SymbolCharProblem(z->FontName(), z->Char()));
    if (!problem.isEmpty()) {
        QFont klein = box->font();
        klein.setPixelSize(10);
        Canvas.setFont(klein);
        Canvas.setPen(QColor(0xC0, 0, 0));
        Canvas.drawText(Rect.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, problem);
        return;
    }
    QFont font(z->FontName());
    font.setPointSizeF(10);
    Canvas.setFont(font);
    Canvas.setPen(QColor::fromRgba(farbe));
    Canvas.drawText(Rect, Qt::AlignCenter, QString(z->Char()));
}

// Draws from the kept bytes and not from the field, so it needs no bound field. The picture is
// stretched to the whole area whatever its proportions; one that does not open leaves the area
// white.
void TFraObjRahmen::PaintGrafik(QPainter& Canvas, const QRect& Rect, bool Vertikal)
{
    Canvas.fillRect(Rect, Qt::white);
    const QByteArray& bytes = Vertikal ? FGrafikV : FGrafikH;
    if (bytes.isEmpty())
        return;
    TMyGraphics g(&Canvas, false, true);
    TGPMetafile meta(bytes);
    if (meta.GetLastStatus() == Ok)
        g.DrawImage(&meta, TGPRectF(float(Rect.x()), float(Rect.y()), float(Rect.width()), float(Rect.height())));
}

void TFraObjRahmen::PaintShape(QPainter& Canvas, const QRect& Rect, bool Vertikal)
{
    Canvas.fillRect(Rect, Qt::white);
    if (!FFeld)
        return;
    TShapeInfo* shape = Vertikal ? FFeld->SShapeInfoV() : FFeld->SShapeInfoH();
    if (!shape)
        return;
    TMyGraphics g(&Canvas, false, true);
    // The last argument is true just for the vertical shape while its check is off, the same case
    // in which PaintZeichen turns to light grey.
    shape->Draw(&g, TGPRectF(float(Rect.x()), float(Rect.y()), float(Rect.width()), float(Rect.height())),
                Vertikal && !CPSRSVertikal->Checked());
}

// ---------------------------------------------------------------- pattern strips

void TFraObjRahmen::BuildMuster()
{
    auto* l = new QVBoxLayout(TSRaMuster);
    MusterListe.Build(TSRaMuster, l, QStringLiteral("Musterstreifen"), 120,
                      [this](int32_t Ziel) { MusterVerschieben(Ziel); });
    // These members point to the controls that MusterListe has just built; they are second names
    // for the same objects, not further controls.
    IGMuster = MusterListe.Grid;
    BtnMRHinzufuegen = MusterListe.BtnHinzufuegen;
    BtnMREinfuegen = MusterListe.BtnEinfuegen;
    BtnMREntfernen = MusterListe.BtnEntfernen;
    // MusterHinzufuegen tests the same limit itself, so it holds for a direct call too.
    MusterListe.MaxZeilen = MaxMusterStreifen;
    BtnZumAnfang = MusterListe.BtnZumAnfang;
    BtnNachOben = MusterListe.BtnNachOben;
    BtnNachUnten = MusterListe.BtnNachUnten;
    BtnZumEnde = MusterListe.BtnZumEnde;
    // The editor buttons of the column before: "…" as a button that opens a dialog says.
    const auto knopfSpalte = [this] {
        TGridColumn* c = IGMuster->Columns()->Add();
        c->ApplyGridColType(gctButton);
        c->ApplyWidth(24);
        TStringList caption;
        caption.Add(QStringLiteral("…"));
        c->ApplyStrings(&caption);
    };
    // From here on, the order in which columns are added fixes their numbers and must follow the
    // enum at the top. Thickness runs from 0.1 to 2.0 mm, which is 1 to 20 in the strip.
    MusterListe.AddMmColumn(QStringLiteral("Dicke"), 0.1, 2.0, 0.1);
    TGridColumn* farbe = IGMuster->Columns()->Add();
    farbe->ApplyCaption(QStringLiteral("Farbe"));
    farbe->ApplyGridColType(gctColorBox);
    farbe->ApplyWidth(70);
    farbe->ChangeEvents = true;
    knopfSpalte();
    MusterListe.AddMmColumn(QStringLiteral("Abstand"), 0.0, 10.0, 0.1);
    TGridColumn* muster = IGMuster->Columns()->Add();
    muster->ApplyCaption(QStringLiteral("Muster"));
    muster->ApplyGridColType(gctFixText);
    muster->ApplyAutoSizing(true);
    knopfSpalte();

    // Thickness and distance are kept in tenths of a millimetre and shown divided by 10. For other
    // columns, or a row whose strip no longer exists, OK is left untouched.
    IGMuster->OnGetFloat = [this](TObject*, int32_t ACol, int32_t, void* Item, double& Value, bool& OK) {
        if (const TRMusterInfo* m = MusterOf(Item); m && (ACol == MColDicke || ACol == MColAbstand)) {
            Value = double(ACol == MColDicke ? m->Dicke() : m->Abstand()) / 10.0;
            OK = true;
        }
    };
    IGMuster->OnSetFloat = [this](TObject*, int32_t ACol, int32_t, void* Item, const double& Value, bool& Accept) {
        TRMusterInfo* m = MusterOf(Item);
        if (!m)
            return;
        if (ACol == MColDicke)
            m->SetDicke(float(Value * 10.0));
        else if (ACol == MColAbstand)
            m->SetAbstand(float(Value * 10.0));
        else
            return;
        // Reached for the two number columns alone; any other column has returned before, with
        // Accept unchanged.
        Accept = true;
        Report();
    };
    IGMuster->OnGetCellText = [this](TObject*, int32_t ACol, int32_t, void* Item, QString& Text, bool& OK) {
        const TRMusterInfo* m = MusterOf(Item);
        if (!m)
            return;
        if (ACol == MColDicke || ACol == MColAbstand) {
            Text = RahmenMmText(ACol == MColDicke ? m->Dicke() : m->Abstand());
            OK = true;
        } else if (ACol == MColMuster) {
            // The text is empty on purpose, because OnDrawCell paints the pattern in this column.
            Text = QString();
            OK = true;
        }
    };
    IGMuster->OnGetColor = [this](TObject*, int32_t, int32_t, void* Item, uint32_t& Color) {
        // A strip with a sequence of several colours offers its plain colour here, because a
        // colour box can hold just one.
        if (const TRMusterInfo* m = MusterOf(Item))
            Color = MusterEinzelFarbe(m);
    };
    IGMuster->OnColorBtnClick = [](TObject*, TColor& Color, uint8_t& Alpha, bool& Changed) {
        Changed = TDlgColors::Execute(Color, Alpha);
    };
    IGMuster->OnChangeColor = [this](TObject*, int32_t, int32_t, void* Item, const uint32_t& Color) {
        if (TRMusterInfo* m = MusterOf(Item)) {
            // One colour replaces the colour sequence.
            m->SetFarbe(Color);
            // Switching the sequence off makes MusterZellFarben return nothing, so the cell
            // changes from stripes to a bar.
            m->SetColored(false);
            IGMuster->InvalidateGrid();
            Report();
        }
    };
    IGMuster->OnBtnClick = [this](TObject*, int32_t ACol, int32_t, void* Item, QString&) {
        TRMusterInfo* m = MusterOf(Item);
        if (!m)
            return;
        // Two columns have buttons: the one after the colour opens the colour sequence, the other
        // the pattern. The editor changes the strip in place, and a false result means there is
        // nothing to report.
        const auto& editor = ACol == MColFarbenMuster ? Editoren().FarbenMuster : Editoren().Muster;
        if (editor && editor(m)) {
            IGMuster->InvalidateGrid();
            Report();
        }
    };
    IGMuster->OnDrawCell = [this](TObject*, int32_t ACol, int32_t, void* Item, QPainter& Canvas, const TRect& R,
                                  TGridDrawState, bool& Drawed) {
        const TRMusterInfo* m = MusterOf(Item);
        if (!m)
            return;
        if (ACol == MColFarbe) {
            Canvas.fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Qt::white);
            DrawMusterFarbe(Canvas, R, m);
            Drawed = true;
        } else if (ACol == MColMuster) {
            const QRect r(R.Left + 2, R.Top + 2, R.Width() - 4, R.Height() - 4);
            Canvas.fillRect(r, Qt::white);
            // The inner area is 4 pixels smaller each way, so these bounds keep it and the scale
            // below above zero.
            if (m->Drawable() && r.width() > 4 && r.height() > 4) {
                // The strip draws in its own units with a margin of 10 round its motifs: made smaller until
                // its height fits the cell, never cut at the cell's bottom.
                const float hoehe = m->HoeheO() + m->HoeheU() + 2 * m->Dicke() + 20;
                // A strip 50 units high in an inner height of 20 is drawn at 0.4. The upper bound
                // of 1 keeps small patterns at their own size, and the lower bound on the height
                // prevents a division by zero.
                const float s = std::min(1.0f, float(r.height() - 4) / std::max(hoehe, 1.0f));
                TMyGraphics g(&Canvas, false, true);
                // Moved before scaling, so the 2 pixels of margin are not scaled along.
                g.TranslateTransform(float(r.x() + 2), float(r.y() + 2));
                g.ScaleTransform(s, s);
                // The area is divided by the scale because it is given in the strip's units: 100
                // pixels at 0.4 are 250 units, which fill the cell again once drawn.
                m->DrawMuster(&g, TGPRectF(0, 0, float(r.width() - 4) / s, float(r.height() - 4) / s));
            }
            Drawed = true;
        }
    };
    IGMuster->OnRangeError = RangeErrorHandler(MsgRangeError.get());
    BtnMRHinzufuegen->OnClick = [this](TObject*) { MusterHinzufuegen(false); };
    BtnMREinfuegen->OnClick = [this](TObject*) { MusterHinzufuegen(true); };
    BtnMREntfernen->OnClick = [this](TObject*) { MusterEntfernen(); };
}

// Finds a grid row's pointer among the strips the field has now. Item is compared and not
// followed, so a pointer to a strip that was replaced in the meantime gives null instead of being
// used.
TRMusterInfo* TFraObjRahmen::MusterOf(void* Item) const
{
    if (!FFeld || !Item)
        return nullptr;
    TRMusterInfos* infos = FFeld->MusterInfos();
    for (int32_t i = 0; i < infos->Count(); ++i)
        if (infos->GetInfo(i) == Item)
            return infos->GetInfo(i);
    return nullptr;
}

// Hands the grid the current strip pointers and must run after each rebuild of the list, since the
// old pointers have gone by then. Without a field the grid is emptied.
void TFraObjRahmen::ShowMusterRows(int32_t Row)
{
    // SetInfos calls this with the flag already raised, the list methods call it with the flag
    // down; restoring the former value suits both.
    const bool alt = FUpdating;
    FUpdating = true;
    auto fertig = qScopeGuard([this, alt] { FUpdating = alt; });
    std::vector<void*> zeilen;
    if (FFeld)
        for (int32_t i = 0; i < FFeld->MusterInfos()->Count(); ++i)
            zeilen.push_back(FFeld->MusterInfos()->GetInfo(i));
    MusterListe.ShowRows(zeilen, Row);
}

// The selected row, or -1 when no field is bound.
int32_t TFraObjRahmen::MusterZeile() const { return FFeld ? MusterListe.AktZeile() : -1; }

void TFraObjRahmen::UpdateMusterButtons() { MusterListe.UpdateButtons(); }

// With three strips and row 1 selected, inserting gives 0, new, 1, 2 and selects row 1, the new
// one; adding puts the new strip at the end as row 3. At MaxMusterStreifen strips nothing happens.
void TFraObjRahmen::MusterHinzufuegen(bool Einfuegen)
{
    if (!FFeld)
        return;
    TRMusterInfos* infos = FFeld->MusterInfos();
    if (infos->Count() >= MaxMusterStreifen)
        return;
    // The list has no insert: it is rebuilt with the new strip in its place.
    const int32_t ziel = Einfuegen ? std::max(MusterZeile(), 0) : infos->Count();
    // The old strips are copied before Clear, because the list gives no way to take them out and
    // keep them.
    std::vector<std::unique_ptr<TRMusterInfo>> neu;
    for (int32_t i = 0; i < infos->Count(); ++i) {
        if (i == ziel)
            neu.push_back(std::make_unique<TRMusterInfo>());
        neu.push_back(std::make_unique<TRMusterInfo>(infos->GetInfo(i)));
    }
    // The count is still the old one, as Clear comes later. This covers adding at the end and
    // inserting into an empty list, where the loop finds no place for the new strip.
    if (ziel >= infos->Count())
        neu.push_back(std::make_unique<TRMusterInfo>());
    infos->Clear();
    for (auto& m : neu)
        infos->Add(std::move(m));
    ShowMusterRows(ziel);
    Report();
}

// The last strip cannot be removed: with fewer than two the method returns at once.
void TFraObjRahmen::MusterEntfernen()
{
    if (!FFeld || FFeld->MusterInfos()->Count() < 2)
        return;
    TRMusterInfos* infos = FFeld->MusterInfos();
    const int32_t weg = MusterZeile();
    std::vector<std::unique_ptr<TRMusterInfo>> rest;
    for (int32_t i = 0; i < infos->Count(); ++i)
        if (i != weg)
            rest.push_back(std::make_unique<TRMusterInfo>(infos->GetInfo(i)));
    infos->Clear();
    for (auto& m : rest)
        infos->Add(std::move(m));
    // The selection stays at the same row, where the next strip has moved up, or goes to the new
    // last one: removing row 2 of three selects row 1.
    ShowMusterRows(std::min(weg, infos->Count() - 1));
    Report();
}

// Ziel is the row the strip has after the move. It is clamped, so a caller may aim past either
// end.
void TFraObjRahmen::MusterVerschieben(int32_t Ziel)
{
    const int32_t von = MusterZeile();
    if (!FFeld || von < 0)
        return;
    TRMusterInfos* infos = FFeld->MusterInfos();
    Ziel = std::clamp(Ziel, 0, infos->Count() - 1);
    if (Ziel == von)
        return;
    std::vector<std::unique_ptr<TRMusterInfo>> liste;
    for (int32_t i = 0; i < infos->Count(); ++i)
        liste.push_back(std::make_unique<TRMusterInfo>(infos->GetInfo(i)));
    auto m = std::move(liste[size_t(von)]);
    liste.erase(liste.begin() + von);
    // The strip is taken out before it is put back, so Ziel counts in the shortened list: moving A
    // in A B C D to row 2 gives B C D and then B C A D.
    liste.insert(liste.begin() + Ziel, std::move(m));
    infos->Clear();
    for (auto& e : liste)
        infos->Add(std::move(e));
    // The selection goes with the moved strip, so pressing the same button again moves it further.
    ShowMusterRows(Ziel);
    Report();
}

// ---------------------------------------------------------------- binding

void TFraObjRahmen::SetInfos(TFeldRahmen* Feld, TFraInnereFuellung* InnereFuellung)
{
    // Feld is used without a test and must not be null; InnereFuellung may be. The flag stays up
    // to the end, so none of the values set below is written back or reported.
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FFeld = Feld;
    FInnereFuellung = InnereFuellung;
    const int32_t art = Feld->RahmenType();
    // A type outside the four pages leaves the present page open. As FUpdating is raised,
    // PCRahmenChange does not run here, so binding a field does not announce a help context.
    if (art >= rtLinien && art <= rtMuster)
        PCRahmen->setCurrentIndex(art);
    FraRahmenLinien->SetInfos(Feld->LinienInfos());
    // Strip rows of the former field are replaced here, with the first row selected.
    ShowMusterRows(0);

    RBBRaFlach->setChecked(Feld->BilderRahmenType() == brtFlach);
    RBBRaErhoben->setChecked(Feld->BilderRahmenType() == brtErhoben);
    RBBRaVertieft->setChecked(Feld->BilderRahmenType() == brtVertieft);
    FIBRaBreite->SetValue(Feld->BilderRahmenBreite() / 10.0);
    RBBRaKeine->setChecked(Feld->BilderRahmenFuellung() == fueKeine);
    RBBRaFarbe->setChecked(Feld->BilderRahmenFuellung() == fueVerlauf);
    RBBRaMuster->setChecked(Feld->BilderRahmenFuellung() == fueMuster);
    CBBRaFarbe->SetInnerColor(Feld->BilderRahmenFarbe());
    // Depends on FFeld being set above. EnableBildFuellung follows the three fill buttons, so it
    // comes after them.
    ShowTexture();
    EnableBildFuellung();

    const int32_t symbol = Feld->SymbolArt();
    PCSymbole->setCurrentIndex(symbol == rsaEMFImage ? 1 : symbol == rsaShape ? 2 : 0);
    CPSRZVertikal->SetChecked(Feld->SFontVert());
    CPSRSVertikal->SetChecked(Feld->SShapeVert());
    // Without a picture the boxes show 10.0 mm, the size a first picture gets, and stay disabled
    // until one is chosen.
    if (const TRSMetaInfo* h = Feld->SMetaInfoH()) {
        FGrafikH = h->EMF();
        FISRBreiteH->SetValue(h->Width() / 10.0);
        FISRHoeheH->SetValue(h->Height() / 10.0);
        PnSRGrafikH->SetEnabled(true);
    } else {
        FGrafikH.clear();
        FISRBreiteH->SetValue(10.0);
        FISRHoeheH->SetValue(10.0);
        PnSRGrafikH->SetEnabled(false);
    }
    const TRSMetaInfo* v = Feld->SMetaInfoV();
    // Whether the field has a vertical picture is what the check shows; there is no flag of its
    // own to read.
    CPSRGVertikal->SetChecked(v != nullptr);
    if (v) {
        FGrafikV = v->EMF();
        FISRBreiteV->SetValue(v->Width() / 10.0);
        FISRHoeheV->SetValue(v->Height() / 10.0);
    } else {
        // Bytes of the former field must not stay behind, or checking the box would give its
        // picture to this one.
        FGrafikV.clear();
        FISRBreiteV->SetValue(10.0);
        FISRHoeheV->SetValue(10.0);
    }
    BtnSRGrafikV->setEnabled(v != nullptr);
    PnSRGrafikV->SetEnabled(v != nullptr);
    SetSpiegelnCaption();
    CBSRSpiegeln->SetChecked(Feld->SSpiegeln());
    FISRMinAbstand->SetValue(Feld->SMinAbstand() / 10.0);
    RBFixAbstand->setChecked(Feld->SFixAbstand());
    RBVarAbstand->setChecked(!Feld->SFixAbstand());
    CBSRVarGroesse->SetItemIndex(Feld->SVarGroesse());
    // The field keeps the remaining size, the box shows the reduction: 70 becomes 30.
    IISRMinGroesse->SetValue(100 - Feld->SMinGroesse());
    PnSRMinGroesse->SetEnabled(Feld->SVarGroesse() != rsvGleich);
    // The previews read the field or the kept bytes when they paint, so they are asked to repaint
    // after everything above is in place.
    for (TPaintBox* pb : {PBSRZeichenH, PBSRZeichenV, PBSRGrafikH, PBSRGrafikV, PBSRShapeH, PBSRShapeV})
        pb->update();
}

// Makes the chosen page the field's frame type. The test on the range also catches -1, the index
// of a page control without a current page.
void TFraObjRahmen::PCRahmenChange()
{
    if (!FFeld)
        return;
    const int32_t seite = PCRahmen->currentIndex();
    if (seite < rtLinien || seite > rtMuster)
        return;
    FFeld->SetRahmenType(seite);
    const int32_t context = PageHelpContext(seite);
    // The frame's own help number follows the open page, and a host with OnHelpContext is told the
    // same number.
    setProperty("HelpContext", context);
    if (OnHelpContext)
        OnHelpContext(this, context);
    // The inner fill frame is refreshed after the type has been set, and before the host hears of
    // the change through Report.
    if (FInnereFuellung) {
        FInnereFuellung->SetCBFuellInnen();
        FInnereFuellung->PnBildChange();
    }
    Report();
}
