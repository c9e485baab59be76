/*
 * Runs a modal dialog that picks a colour from a named grid, a colour space, a wheel with sliders,
 * a list of used colours or the screen. The current colour is held several times over, as ARGB, as
 * hue, saturation and value, as red, green and blue, and as a separate opacity. A pick changes one
 * form, derives the others and refreshes the controls, with FUpdating keeping their handlers quiet
 * meanwhile. An Open method must run before exec, and a TakeResult method then turns the modal
 * result into the caller's values. The used colours belong to the process and can be stored in a
 * file.
 */
#include "ui/controls/panels/ColorDlg.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/Makers.h"
#include "foundation/settings/Basics.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/ColorNames.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/buttons/ZoomTrackBar.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorCtrls.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QScreen>
#include <QStackedWidget>

#include <algorithm>

// FormCreate hides the help button if any of the three is 0, and it runs in the constructor, so
// they must be set before a dialog is made. PageControl1Change puts the one of the active page
// into the HelpContext property.
int32_t HelpCtxColorStandard = 17;
int32_t HelpCtxColorErweitert = 12;
int32_t HelpCtxColorFarbkreis = 206;

// ---------------------------------------------------------------- colour set

QList<ARGB> DefaultColorSet()
{
    // Fourteen entries: black, twelve pure hues from 0 to 330 degrees in steps of 30, and white.
    QList<ARGB> set{0xFF000000};
    for (int32_t h = 0; h < 360; h += 30)
        set.append(HSVToARGB(h, 100, 100));
    set.append(0xFFFFFFFF);
    return set;
}

QList<ARGB>& ColorSet()
{
    // Created with the default colours at the first call and then shared by all dialogs. Callers
    // get the list itself, so what they change stays changed for the rest of the run.
    static QList<ARGB> set = DefaultColorSet();
    return set;
}

void ReadColorSet(TReader* Reader)
{
    // The new list is built aside and assigned at the end, so an exception on the way leaves the
    // present set as it was. With a count of 10 and 15 bytes left, 20 is more than 15 and the read
    // fails; the 64-bit product cannot overflow.
    const int32_t count = Reader->ReadInteger();
    // Every entry takes two bytes at least: a count the stream cannot hold is damage, not a size to
    // allocate for.
    if (count < 0 || int64_t(count) * 2 > Reader->BytesLeft())
        TReader::ReadError();
    QList<ARGB> set;
    set.reserve(std::min(count, MaxColorSetCount));
    for (int32_t i = 0; i < count; ++i) {
        // Entries are written as signed 32-bit integers, so 0xFFFF0000 comes back as -65536;
        // masking the low 32 bits restores it.
        const ARGB entry = ARGB(uint64_t(Reader->ReadInt64()) & 0xFFFFFFFFu);
        // Surplus entries are still read, so the stream ends up behind the whole set, but they are
        // dropped.
        if (set.size() < MaxColorSetCount)
            set.append(entry);
    }
    ColorSet() = set;
}

void WriteColorSet(TWriter* Writer)
{
    const QList<ARGB>& set = ColorSet();
    // The layout is the count followed by that many integers, as ReadColorSet expects it.
    Writer->WriteInteger(int32_t(set.size()));
    for (const ARGB entry : set)
        Writer->WriteInteger(int32_t(entry));
}

QString ColorSetFileName()
{
    // Without a program name the executable's name serves, less its last suffix.
    const QString name =
        !ProgramName.isEmpty() ? ProgramName : QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return LocalAppDataFolder() + name + QStringLiteral(".clrs");
}

bool LoadColorSetFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.exists()) {
        // A missing file is the normal first start and counts as success. An unreadable or damaged
        // one returns false; in all these cases the default set is in place.
        ColorSet() = DefaultColorSet();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ColorSet() = DefaultColorSet();
        return false;
    }
    // A damaged file must not stop the start: the default set serves instead.
    try {
        TBytesStream stream(file.readAll());
        TReader reader(&stream, 1024);
        ReadColorSet(&reader);
        return true;
    } catch (const std::exception&) {
        ColorSet() = DefaultColorSet();
        return false;
    }
}

void SaveColorSetFile(const QString& FileName)
{
    TBytesStream stream;
    {
        // The block ends the writer's life before the bytes are taken, so that what it still holds
        // in its buffer has reached the stream.
        TWriter writer(&stream, 1024);
        WriteColorSet(&writer);
    }
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    WriteWholeFile(FileName, stream.Bytes());
}

// ---------------------------------------------------------------- grid and colour space

const std::array<std::array<TColor, GridColorCols>, GridColorRows> GridColors = {{
    {0x000080, 0x00008B, 0x0000FF, 0x0045FF, 0x2222B2, 0x3C14DC, 0x4763FF, 0x507FFF, 0x5C5CCD, 0x7280FA, 0x7A96E9,
     0x7AA0FF, 0x8080F0},
    {0x8F8FBC, 0xE1E4FF, 0xF5F0FF, 0x13458B, 0x2D52A0, 0x2A2AA5, 0x1E69D2, 0x0B86B8, 0x3F85CD, 0x20A5DA, 0x8CB4D2,
     0xADDEFF, 0xB3DEF5},
    {0xB5E4FF, 0xC4E4FF, 0xCDEBFF, 0xD7EBFA, 0xDCF5F5, 0xE6F0FA, 0x0080FF, 0x008CFF, 0x00A5FF, 0x60A4F4, 0x00D7FF,
     0x8CE6F0, 0x00FFFF},
    {0xAAE8EE, 0xCDFAFF, 0xD2FAFA, 0xD5EFFF, 0xB9DAFF, 0xDCF8FF, 0xE0FFFF, 0xEEF5FF, 0xE6F5FD, 0x87D8DE, 0x6BB7BD,
     0x00BFBF, 0x008080},
    {0x006400, 0x238E6B, 0x2F6B55, 0x008000, 0x228B22, 0x578B2E, 0x71B33C, 0x32CD32, 0x32CD9A, 0x90EE90, 0x9AFA00,
     0x98FB98, 0x00FC7C},
    {0x00FF00, 0x2FFFAD, 0x00FF7F, 0x7FFF00, 0x7FFF7F, 0x8BBC8F, 0xF0FFF0, 0xFAE6E6, 0xFAFFF5, 0xFFF8F0, 0x808000,
     0x8B8B00, 0xA09E5F},
    {0xAAB220, 0xAACD66, 0xCCD148, 0xD0E040, 0xD1CE00, 0xFACE87, 0xEBCE87, 0xD4FF7F, 0xF0F000, 0xFFFF00, 0xEEEEAF,
     0xFFFFE0, 0xFFFFF0},
    {0x701919, 0x800000, 0x8B0000, 0x8B3D48, 0xCD0000, 0xCD5A6A, 0xB48246, 0xFF0000, 0xE16941, 0xEE687B, 0xED9564,
     0xE6D8AD, 0xFF901E},
    {0xFFBF00, 0xDEC4B0, 0xE6E0B0, 0xDB7093, 0xE22B8A, 0x82004B, 0x800080, 0x8B008B, 0xCC3299, 0xD30094, 0xD355BA,
     0xFF00FF, 0xD670DA},
    {0xEE82EE, 0xDDA0DD, 0xD8BFD8, 0xC1B6FF, 0xCBC0FF, 0xB469FF, 0x9370DB, 0x9314FF, 0x8515C7, 0xDCDCDC, 0xF0FAFF,
     0xFFF8F8, 0xF0FFFF},
    {0x000000, 0x4F4F2F, 0x555555, 0x808080, 0x908070, 0x998877, 0xA9A9A9, 0xC0C0C0, 0xD3D3D3, 0xEEEEEE, 0xF5F5F5,
     0xFAFAFF, 0xFFFFFF},
}};

namespace {

QColor QColorOfRGB(TColor Color)
{
    // A TColor holds red in the lowest byte and blue in the third: 0x0045FF means red 255, green
    // 69 and blue 0.
    return QColor(int(Color & 0xFF), int((Color >> 8) & 0xFF), int((Color >> 16) & 0xFF));
}

// fromRgba keeps the alpha, which the QColor constructor for a QRgb would replace by 255. The
// translucent swatches and previews depend on it.
QColor QColorOfARGB(ARGB Color) { return QColor::fromRgba(Color); }

// Saturation and value of a row of the colour space or the slider (0..255 each).
void SpaceRow(int32_t Y, int32_t& Saturation, int32_t& Value)
{
    // The upper half goes from white to the pure hue by raising the saturation, the lower half
    // from there towards black by lowering the value. Row 64 gives 128 and 255, row 192 gives 255
    // and 127, and the last row still has value 1.
    if (Y < 128) {
        Saturation = std::min(2 * Y, 255);
        Value = 255;
    } else {
        Saturation = 255;
        Value = 255 - std::min(2 * Y - 256, 255);
    }
}

QImage BuildColorSpaceBitmap()
{
    QImage image(256, 256, QImage::Format_RGB32);
    for (int32_t y = 0; y < 256; ++y) {
        int32_t s = 0;
        int32_t v = 0;
        SpaceRow(y, s, v);
        // RGB32 stores each pixel as one QRgb, so a row can be written directly. A new QImage has
        // undefined pixels, but the two loops fill all 256 by 256.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < 256; ++x) {
            uint8_t r = 0;
            uint8_t g = 0;
            uint8_t b = 0;
            HSVToRGB(int16_t(x), int16_t(s), int16_t(v), r, g, b);
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

// Grid geometry: 27 columns and 23 rows, cells 20 pixels at even indices, gaps of 4 at odd ones.
int32_t GridOffset(int32_t Index) { return (Index / 2) * 24 + (Index % 2) * 20; }
// Index 3 starts at 24 + 20 = 44 and is 4 wide, so index 4 starts at 48. CellAt undoes this
// arithmetic and has to change with it.
int32_t GridExtent(int32_t Index) { return Index % 2 ? 4 : 20; }

} // namespace

const QImage& ColorSpaceBitmap()
{
    // The picture depends on no state, so it is computed once and shared by all dialogs.
    static const QImage image = BuildColorSpaceBitmap();
    return image;
}

// ---------------------------------------------------------------- dialog

namespace {

// A swatch of the colour set: its ARGB over the checker board when it is not opaque.
class TColorSetPanel : public TKalPanel {
public:
    // The tag repeats the colour, so it can also be read from a plain TKalPanel pointer, as
    // ColorSetPanels returns it.
    TColorSetPanel(QWidget* Parent, ARGB Color) : TKalPanel(Parent), FColor(Color) { SetTag(intptr_t(Color)); }
    ARGB Color() const { return FColor; }

protected:
    void Paint(QPainter& Canvas) override
    {
        TKalPanel::Paint(Canvas);
        const QRect r = rect().adjusted(4, 4, -4, -4);
        // The checker board is needed only where the fill below lets it through. The Graphics
        // object ends with this block, before the painter is used directly again.
        if ((FColor >> 24) != 255) {
            TGPGraphics graphics(&Canvas);
            graphics.FillRectangle(SharedCheckerBrush(),
                                   TGPRectF(float(r.x()), float(r.y()), float(r.width()), float(r.height())));
        }
        Canvas.fillRect(r, QColorOfARGB(FColor));
    }

private:
    ARGB FColor;
};

// Lays the children out left to right in rows, as a flow panel does.
void FlowChildren(QWidget* Panel)
{
    constexpr int margin = 3;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    // The children come in the order of their creation, which for the swatches is the order of the
    // colour set.
    for (QWidget* child : Panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QSize s = child->size() + QSize(2 * margin, 2 * margin);
        // The test of x keeps a child wider than the panel in the present row instead of leaving
        // an empty one. A swatch of 53 x 24 takes 59 x 30 with its margins, so 5 fit into a width
        // of 301 and 11 into 654.
        if (x > 0 && x + s.width() > Panel->width()) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        child->move(x + margin, y + margin);
        x += s.width();
        rowHeight = std::max(rowHeight, s.height());
    }
}

TPaintBox* NewPaintBox(QWidget* Parent, const QRect& Bounds)
{
    auto* box = new TPaintBox(Parent);
    box->setGeometry(Bounds);
    return box;
}

} // namespace

TDlgColors::TDlgColors(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DlgColors"));
    setWindowTitle(QStringLiteral("Farben"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(670, 470);

    // The handlers set below refer to members created further down, which works because they run
    // only later. FormCreate has to come last, as it uses the finished buttons and installs the
    // key filter on the children present by then.
    PageControl1 = new TMyPageControl(this);
    PageControl1->setGeometry(2, 2, 666, 422);
    TSStandard = new TMyTabSheet(PageControl1);
    TSStandard->SetCaption(QStringLiteral("Standard"));
    TSErweitert = new TMyTabSheet(PageControl1);
    TSErweitert->SetCaption(QStringLiteral("Erweitert"));
    TSFarbkreis = new TMyTabSheet(PageControl1);
    TSFarbkreis->SetCaption(QStringLiteral("Farbkreis"));

    // "Standard"
    DGColors = NewPaintBox(TSStandard, QRect(5, 3, 342, 296));
    DGColors->OnPaint = [this](QPainter& canvas, const QRect&) {
        for (int32_t r = 0; r < 23; ++r)
            for (int32_t c = 0; c < 27; ++c)
                DGColorsDrawCell(canvas, c, r, QRect(GridOffset(c), GridOffset(r), GridExtent(c), GridExtent(r)));
    };
    DGColors->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) {
        const QPoint cell = CellAt(QPoint(x, y));
        // Kept as an index into the full grid with headings and gaps: colour column 0 has index 2,
        // and -1 means no colour was hit.
        FColClicked = cell.x() < 0 ? -1 : 2 * cell.x() + 2;
        FRowClicked = cell.y() < 0 ? -1 : 2 * cell.y() + 2;
        if (cell.x() >= 0 && cell.y() >= 0) {
            // Choosing a cell also ends the transparent state, which brings the other two tabs
            // back.
            SelectCell(cell.x(), cell.y());
            CBTransparent->setChecked(false);
            UpdateTransparentState();
        }
    };
    DGColors->OnDblClick = [this](TObject*) {
        // The press that belongs to the double click has already recorded and selected the cell,
        // so only a double click on a colour confirms the dialog.
        if (FColClicked >= 2 && FRowClicked >= 2)
            BtnOK->click();
    };
    LbFarbe = new QLabel(QStringLiteral("Ausgewählt:"), TSStandard);
    LbFarbe->setGeometry(5, 305, 80, 24);
    PnFarbe = new TKalPanel(TSStandard);
    PnFarbe->setGeometry(88, 305, 259, 24);
    PnFarbe->SetBevelOuter(bvNone);
    PnFarbe->SetFlat(true);
    // The order of the pages counts: 0 is empty, 1 holds the transparent box and 2 the opacity.
    // The OpenWith methods choose by this index and TakeResult tests it.
    NBZusatz = new QStackedWidget(TSStandard);
    NBZusatz->setGeometry(5, 335, 342, 55);
    NBZusatz->addWidget(new QWidget); // "Nichts"
    auto* transparentPage = new QWidget;
    CBTransparent = new TMultilineCheckBox(transparentPage);
    CBTransparent->SetCaption(QStringLiteral("Transparent, d. h. der Hintergrund scheint durch"));
    CBTransparent->setGeometry(4, 4, 330, 40);
    CBTransparent->OnClick = [this](TObject*) { UpdateTransparentState(); };
    NBZusatz->addWidget(transparentPage);
    auto* deckungPage = new QWidget;
    Label9 = new QLabel(QStringLiteral("Deckungskraft\nder Farbe in %:"), deckungPage);
    Label9->setGeometry(4, 4, 110, 40);
    TBDeckung = new TZoomTrackBar(deckungPage);
    TBDeckung->setGeometry(115, 0, 225, 52);
    TBDeckung->SetMin(0);
    TBDeckung->SetMax(100);
    TBDeckung->SetLineSize(5);
    TBDeckung->SetPageSize(10);
    TBDeckung->OnScroll = [this](TObject*, TScrollCode, int32_t& pos) {
        // SetCurrentColor moves the bar itself and must not be answered from here.
        if (FUpdating)
            return;
        // Percent becomes a byte: 50 gives 127.5 and is rounded to 128. The opacity lives in
        // FColorA alone here; FAktColor keeps its own alpha, so preview and colour set combine the
        // two when they need them.
        FColorA = uint8_t(Round(pos * 255.0 / 100));
        PBAktTrans->update();
    };
    NBZusatz->addWidget(deckungPage);
    FPUsedColors = new QWidget(TSStandard);
    FPUsedColors->setGeometry(356, 3, 301, 382);

    // "Erweitert"
    PnFarbraum = new TKalPanel(TSErweitert);
    PnFarbraum->setGeometry(5, 5, 272, 272);
    PnFarbraum->SetBevelOuter(bvLowered);
    PBFarbraum = NewPaintBox(PnFarbraum, QRect(6, 6, 256, 256));
    PBFarbraum->OnPaint = [this](QPainter& canvas, const QRect&) { PaintColorSpace(canvas); };
    PBFarbraum->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) {
        FMouseDown = true;
        PickColorSpace(x, y);
    };
    PBFarbraum->OnMouseMove = [this](TObject*, TShiftState shift, int32_t x, int32_t y) {
        // The button state is tested besides the flag, so a move after a release that did not
        // arrive here picks nothing.
        if (FMouseDown && (shift & ssLeft))
            PickColorSpace(x, y);
    };
    PBFarbraum->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
        FMouseDown = false;
        // The cross is grey during a drag and gets its contrasting colour back with this repaint.
        PBFarbraum->update();
    };
    PBSlider = NewPaintBox(TSErweitert, QRect(285, 10, 25, 260));
    PBSlider->OnPaint = [this](QPainter& canvas, const QRect&) { PaintSlider(canvas); };
    // The slider shares PickColorSpace and passes the present hue as the column, rounded to
    // 0..255: 90 degrees gives column 64, which is read back as 90.
    const auto sliderPick = [this](int32_t y) { PickColorSpace(Round(FColorH / 360.0 * 255), y); };
    PBSlider->OnMouseDown = [this, sliderPick](TObject*, TMouseButton, TShiftState, int32_t, int32_t y) {
        FMouseDown = true;
        sliderPick(y);
    };
    PBSlider->OnMouseMove = [this, sliderPick](TObject*, TShiftState shift, int32_t, int32_t y) {
        if (FMouseDown && (shift & ssLeft))
            sliderPick(y);
    };
    PBSlider->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
        FMouseDown = false;
        PBFarbraum->update();
    };
    BtnPipette = new TImgButton(TSErweitert);
    BtnPipette->SetCaption(QStringLiteral("Farbe aufnehmen"));
    BtnPipette->setGeometry(5, 285, 150, 30);
    BtnPipette->OnClick = [this](TObject*) { BtnPipetteClick(); };
    PBPipette = NewPaintBox(TSErweitert, QRect(165, 285, 105, 30));
    PBPipette->OnPaint = [this](QPainter& canvas, const QRect& r) {
        if (FPipetteClr != clNone)
            canvas.fillRect(r, QColorOfRGB(FPipetteClr));
    };

    // "Farbkreis"
    ColorCircle1 = new TColorCircle(TSFarbkreis);
    ColorCircle1->setGeometry(4, 4, 300, 300);
    ColorCircle1->SetClientIndent(4);
    ColorCircle1->OnColorChanged = [this](TColorControl* sender) {
        if (!FUpdating)
            SetCurrentColor(sender->GPColor());
    };
    PnFarbwerte = new TKalPanel(TSFarbkreis);
    PnFarbwerte->setGeometry(317, 3, 342, 173);
    struct TRow {
        const char16_t* Label;
        const char16_t* Hint;
        TColorSliderType Type;
        int32_t Max;
    };
    // The order is relied upon: the handlers switch on the row number, the first three rows count
    // as hue, saturation and value, UpdateControls fills its array alike, and IIHue and IIRed are
    // rows 0 and 3.
    static constexpr TRow rows[] = {
        {u"H:", u"Farbton (Hue)", cstHue, 360},        {u"S:", u"Sättigung (Saturation)", cstSaturation, 100},
        {u"V:", u"Intensität (Value)", cstValue, 100}, {u"R:", u"Rotanteil", cstRed, 255},
        {u"G:", u"Grünanteil", cstGreen, 255},         {u"B:", u"Blauanteil", cstBlue, 255}};
    for (int32_t i = 0; i < 6; ++i) {
        const TRow& row = rows[i];
        const int y = 6 + i * 27;
        auto* label = new QLabel(QString::fromUtf16(row.Label), PnFarbwerte);
        label->setGeometry(8, y, 20, 22);
        auto* slider = new TColorSlider(PnFarbwerte);
        slider->SetSliderType(row.Type);
        slider->setGeometry(30, y, 230, 22);
        slider->SetHint(QString::fromUtf16(row.Hint));
        auto* input = new TIntInput(PnFarbwerte);
        input->setGeometry(266, y, 68, 22);
        input->SetAutoRange(false);
        input->SetShowScrollbar(false);
        input->SetSoundOnError(sndNone);
        input->SetMin(0);
        input->SetMax(row.Max);
        input->SetHint(QString::fromUtf16(row.Hint));
        FSliders[size_t(i)] = slider;
        FInputs[size_t(i)] = input;
        // Captured by value in both handlers, like the row number, since they outlive the loop.
        const bool hsv = i < 3;
        slider->OnColorChanged = [this, i, hsv](TColorControl* sender) {
            if (FUpdating)
                return;
            // Just the component of this slider is taken over. The rest is derived in the dialog,
            // so the slider's own idea of the other components does not count.
            switch (i) {
            case 0: FColorH = sender->Hue(); break;
            case 1: FColorS = sender->Saturation(); break;
            case 2: FColorV = uint8_t(std::min(sender->Value(), 100)); break;
            case 3: FColorR = sender->Red(); break;
            case 4: FColorG = sender->Green(); break;
            default: FColorB = sender->Blue(); break;
            }
            hsv ? UpdateFromHSV() : UpdateFromRGB();
        };
        input->OnChangeValue = [this, i, hsv, input](TObject*) {
            if (FUpdating)
                return;
            // The input's automatic range is switched off, so the limits are enforced here before
            // the value is cut to a byte.
            const int32_t v = std::clamp(input->Value(), 0, i == 0 ? 360 : i < 3 ? 100 : 255);
            switch (i) {
            case 0: FColorH = v; break;
            case 1: FColorS = uint8_t(v); break;
            case 2: FColorV = uint8_t(v); break;
            case 3: FColorR = uint8_t(v); break;
            case 4: FColorG = uint8_t(v); break;
            default: FColorB = uint8_t(v); break;
            }
            hsv ? UpdateFromHSV() : UpdateFromRGB();
        };
    }
    IIHue = FInputs[0];
    IIRed = FInputs[3];
    PnVorschau = new TKalPanel(TSFarbkreis);
    PnVorschau->setGeometry(317, 240, 342, 68);
    auto* lbAkt = new QLabel(QStringLiteral("Aktuell:"), PnVorschau);
    lbAkt->setGeometry(6, 4, 52, 28);
    auto* lbVor = new QLabel(QStringLiteral("Vorher:"), PnVorschau);
    lbVor->setGeometry(6, 36, 52, 28);
    PBAktuell = NewPaintBox(PnVorschau, QRect(60, 4, 50, 28));
    // The alpha is forced to full, so this field shows the plain colour; the opacity is seen in
    // the wider field beside it.
    PBAktuell->OnPaint = [this](QPainter& c, const QRect& r) { c.fillRect(r, QColorOfARGB(FAktColor | 0xFF000000)); };
    PBVorher = NewPaintBox(PnVorschau, QRect(60, 36, 50, 28));
    PBVorher->OnPaint = [this](QPainter& c, const QRect& r) { c.fillRect(r, QColorOfARGB(FOldColor | 0xFF000000)); };
    PBAktTrans = NewPaintBox(PnVorschau, QRect(114, 4, 225, 28));
    PBAktTrans->OnPaint = [this](QPainter& c, const QRect& r) {
        // The opacity comes from FColorA, because the track bar changes only that.
        PaintTransPreview(c, r, (ARGB(FColorA) << 24) | (FAktColor & 0xFFFFFF));
    };
    PBVorTrans = NewPaintBox(PnVorschau, QRect(114, 36, 225, 28));
    PBVorTrans->OnPaint = [this](QPainter& c, const QRect& r) { PaintTransPreview(c, r, FOldColor); };

    // Buttons
    BtnOK = new TImgButton(this);
    BtnOK->SetKind(bkOK);
    BtnOK->setGeometry(76, 432, 125, 30);
    BtnOK->OnClick = [this](TObject*) { AddToColorSet(); };
    BtnKeineFarbe = new TImgButton(this);
    BtnKeineFarbe->SetCaption(QStringLiteral("Keine Farbe"));
    BtnKeineFarbe->SetModalResult(mrNo);
    BtnKeineFarbe->SetHint(QStringLiteral("\"Keine Farbe\" auswählen bzw.\nFarbe entfernen und Dialog verlassen."));
    BtnKeineFarbe->setGeometry(207, 432, 125, 30);
    // The button closes with mrNo, for which the TakeResult methods return "no colour" without
    // looking at FAktColor.
    BtnKeineFarbe->OnClick = [this](TObject*) { FAktColor = 0; };
    BtnCancel = new TImgButton(this);
    BtnCancel->SetKind(bkCancel);
    BtnCancel->setGeometry(338, 432, 125, 30);
    BtnHelp = new TImgButton(this);
    BtnHelp->SetKind(bkHelp);
    BtnHelp->setGeometry(469, 432, 125, 30);

    PageControl1->OnChange = [this](TObject*) { PageControl1Change(); };
    FormCreate();
}

TDlgColors::~TDlgColors() = default;

void TDlgColors::FormCreate()
{
    // The transparency strip: checker board, black, white and the hue spectrum.
    FBmpTransBG = QImage(225, 28, QImage::Format_ARGB32);
    FBmpTransBG.fill(Qt::white);
    {
        QPainter painter(&FBmpTransBG);
        {
            // Graphics draws through the same painter, so it has its own block and is gone before
            // the painter goes on.
            TGPGraphics graphics(&painter);
            graphics.FillRectangle(SharedCheckerBrush(), TGPRectF(0, 0, 40, 28));
        }
        painter.fillRect(40, 0, 40, 28, Qt::black);
        painter.fillRect(80, 0, 40, 28, Qt::white);
        QLinearGradient rainbow(120, 0, 225, 0);
        for (int32_t i = 0; i <= 12; ++i)
            rainbow.setColorAt(i / 12.0, QColorOfARGB(HSVToARGB(30 * i, 100, 100)));
        painter.fillRect(120, 0, 105, 28, rainbow);
    }
    // Has to exist before the first colour is set, since each colour change redraws it through
    // UpdateExtendedPage.
    FBmpSlider = QImage(25, 260, QImage::Format_RGB32);
    BuildSliderBitmap();
    if (HelpCtxColorStandard == 0 || HelpCtxColorErweitert == 0 || HelpCtxColorFarbkreis == 0) {
        BtnHelp->hide();
        // The three remaining buttons are centred anew: with gaps of 6 they take 387 of the 670
        // pixels, which leaves 141 on the left.
        BtnOK->move(141, BtnOK->y());
        BtnKeineFarbe->move(272, BtnKeineFarbe->y());
        BtnCancel->move(403, BtnCancel->y());
    }
    // The form sees the keys first.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Kept as a replaceable function. It returns clNone where no screen lies or nothing could be
    // grabbed, and the pipette then goes on waiting.
    ReadScreenPixel = [](QPoint pos) -> TColor {
        QScreen* screen = QGuiApplication::screenAt(pos);
        if (!screen)
            return clNone;
        // The position is global while the grab counts from the screen's own corner, so the origin
        // of the screen is taken off, which matters with several screens.
        const QImage pixel =
            screen->grabWindow(0, pos.x() - screen->geometry().x(), pos.y() - screen->geometry().y(), 1, 1).toImage();
        if (pixel.isNull())
            return clNone;
        const QColor c = pixel.pixelColor(0, 0);
        return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
    };
    BtnPipette->setEnabled(PipetteAvailable());
}

bool TDlgColors::PipetteAvailable() const
{
    // Only where the platform lets a program read the screen.
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("windows") ||
        platform == QLatin1String("cocoa");
}

// ---------------------------------------------------------------- opening and results

void TDlgColors::InitDialog(TColor Color, uint8_t Opacity)
{
    if (QWidget* main = MainForm()) {
        // Only the family is taken from the main form; the size stays, as the layout uses fixed
        // pixels.
        QFont f = font();
        f.setFamily(main->font().family());
        setFont(f);
    }
    ARGB current;
    // The two special values are no real colours and need a stand-by: white for transparent, black
    // for none, both opaque whatever the Opacity says.
    if (Color == clTransparentColor)
        current = 0xFFFFFFFF;
    else if (Color == clNone)
        current = 0xFF000000;
    else
        current = RGBToARGB(Opacity, ColorToRGB(Color));
    SetCurrentColor(current);
    // The order matters: the grid search reads the colour just set, its result decides which page
    // opens, and the page fixes the width in which the swatches are laid out at the end.
    LocateInGrid();
    PageControl1->SetActivePage(FIdxX >= 0 ? TSStandard : TSErweitert);
    PageControl1Change();
    FPipetteClr = clNone;
    BuildColorSetPanels();
}

void TDlgColors::OpenWith(TColor Color, bool Transparent)
{
    NBZusatz->setCurrentIndex(Transparent ? 1 : 0);
    InitDialog(Color, 255);
    if (Transparent && Color == clTransparentColor) {
        // Only after InitDialog, because SetCurrentColor clears the box.
        CBTransparent->setChecked(true);
        UpdateTransparentState();
    }
    // The colour shown as the previous one; for a transparent start it is the white that stands in
    // for it.
    FOldColor = FAktColor;
}

void TDlgColors::OpenWith(TColor Color, uint8_t Deckung)
{
    // The other overload takes a bool, so a plain int as second argument would be ambiguous;
    // callers need a real uint8_t.
    NBZusatz->setCurrentIndex(2);
    InitDialog(Color, Deckung);
    FOldColor = (ARGB(FColorA) << 24) | (ARGB(FColorR) << 16) | (ARGB(FColorG) << 8) | FColorB;
}

void TDlgColors::OpenWithARGB(ARGB Color)
{
    NBZusatz->setCurrentIndex(2);
    InitDialog(ARGBToColor(Color), uint8_t(Color >> 24));
    // The given value is kept as it is, with its alpha, for the preview of the previous colour.
    FOldColor = Color;
}

bool TDlgColors::TakeResult(int32_t ModalResult, TColor& Color) const
{
    // Transparent counts only if its page is in use. With any result other than OK or "Keine
    // Farbe" the caller's colour is left alone and false returned; the other two variants keep the
    // same rule.
    if (ModalResult == mrOk)
        Color =
            NBZusatz->currentIndex() == 1 && CBTransparent->isChecked() ? clTransparentColor : ARGBToColor(FAktColor);
    else if (ModalResult == mrNo)
        Color = clNone;
    return ModalResult == mrOk || ModalResult == mrNo;
}

bool TDlgColors::TakeResult(int32_t ModalResult, TColor& Color, uint8_t& Deckung) const
{
    if (ModalResult == mrOk) {
        Color = ARGBToColor(FAktColor);
        // This is the exact byte, so an opacity that was not touched comes back unchanged.
        Deckung = FColorA;
    } else if (ModalResult == mrNo) {
        Color = clNone;
        Deckung = 0;
    }
    return ModalResult == mrOk || ModalResult == mrNo;
}

bool TDlgColors::TakeResultARGB(int32_t ModalResult, ARGB& Color) const
{
    // The alpha is computed from the bar's percentage, so it takes one of 101 steps: 50 gives 128.
    if (ModalResult == mrOk)
        Color = (ARGB(Round(TBDeckung->Position() * 255.0 / 100)) << 24) | (FAktColor & 0xFFFFFF);
    else if (ModalResult == mrNo)
        Color = 0;
    return ModalResult == mrOk || ModalResult == mrNo;
}

bool TDlgColors::Execute(TColor& Color, bool Transparent)
{
    // The dialog lives only for this call. Color is both the start value and the result.
    TDlgColors dialog(QApplication::activeWindow());
    dialog.OpenWith(Color, Transparent);
    return dialog.TakeResult(dialog.exec(), Color);
}

bool TDlgColors::Execute(TColor& Color, uint8_t& Deckung)
{
    TDlgColors dialog(QApplication::activeWindow());
    dialog.OpenWith(Color, Deckung);
    return dialog.TakeResult(dialog.exec(), Color, Deckung);
}

bool TDlgColors::Execute(ARGB& Color)
{
    TDlgColors dialog(QApplication::activeWindow());
    dialog.OpenWithARGB(Color);
    return dialog.TakeResultARGB(dialog.exec(), Color);
}

// ---------------------------------------------------------------- current colour

void TDlgColors::SetCurrentColor(ARGB Color)
{
    FAktColor = Color;
    FColorA = uint8_t(Color >> 24);
    {
        // Should the scroll handler run here, it would write the rounded percentage back: an alpha
        // of 100 is shown as 39 percent, which would turn into 99.
        FUpdating = true;
        TBDeckung->SetPosition(Round(FColorA / 255.0 * 100));
        FUpdating = false;
    }
    ColorToHSV(Color, FColorH, FColorS, FColorV);
    ARGBChannels(Color, FColorR, FColorG, FColorB);
    // A definite colour rules out transparent, so callers that want the box ticked must do it
    // after this call.
    CBTransparent->setChecked(false);
    UpdateControls();
    UpdateExtendedPage();
}

void TDlgColors::UpdateFromHSV()
{
    // Hue, saturation and value stay as the user set them and only the channels are derived.
    // Converting back would lose the hue at saturation 0.
    FAktColor = HSVToARGB(FColorH, FColorS, FColorV);
    ARGBChannels(FAktColor, FColorR, FColorG, FColorB);
    UpdateControls();
    UpdateExtendedPage();
}

void TDlgColors::UpdateFromRGB()
{
    // The opacity is not touched: it stays in FColorA while the colour itself is made opaque.
    FAktColor = 0xFF000000 | (ARGB(FColorR) << 16) | (ARGB(FColorG) << 8) | FColorB;
    ColorToHSV(FAktColor, FColorH, FColorS, FColorV);
    UpdateControls();
    UpdateExtendedPage();
}

void TDlgColors::UpdateControls()
{
    // While the flag is set, the handlers of wheel, sliders, inputs and track bar return at once;
    // otherwise each control set here could start another round of rounded conversions. It is a
    // plain flag, not a counter, so guarded sections must not be nested.
    FUpdating = true;
    ColorCircle1->SetGPColor(FAktColor | 0xFF000000);
    for (TColorSlider* slider : FSliders)
        slider->SetGPColor(FAktColor | 0xFF000000);
    // Same order as the rows in the constructor.
    const int32_t values[6] = {FColorH, FColorS, FColorV, FColorR, FColorG, FColorB};
    for (size_t i = 0; i < FInputs.size(); ++i)
        FInputs[i]->SetValue(values[i]);
    FUpdating = false;
    const TColor rgb = ARGBToColor(FAktColor);
    PnFarbe->SetColor(rgb);
    QPalette pal = PnFarbe->palette();
    // Dark colours get white text and light ones black, so the name on the panel stays readable.
    pal.setColor(QPalette::WindowText, ColorGrayLevel(rgb) < 129 ? Qt::white : Qt::black);
    PnFarbe->setPalette(pal);
    PBAktuell->update();
    PBAktTrans->update();
}

void TDlgColors::UpdateExtendedPage()
{
    // The slider shows the shades of the present hue and so must be drawn again with each new
    // colour.
    BuildSliderBitmap();
    PBFarbraum->update();
    PBSlider->update();
    ShowColorName();
}

void TDlgColors::ShowColorName()
{
    PnFarbe->SetCaption(FAktColor == 0 ? QStringLiteral("(keine / ohne Farbe)") : ColorToName(ARGBToColor(FAktColor)));
}

QString TDlgColors::ColorNameShown() const { return PnFarbe->Caption(); }

int32_t TDlgColors::ZusatzPage() const { return NBZusatz->currentIndex(); }

void TDlgColors::UpdateTransparentState()
{
    const bool transparent = CBTransparent->isChecked();
    // With transparent chosen, no colour can be picked on the other pages, so their tabs
    // disappear.
    TSErweitert->SetTabVisible(!transparent);
    TSFarbkreis->SetTabVisible(!transparent);
    if (transparent)
        PnFarbe->SetCaption(QStringLiteral("Transparent"));
    else
        ShowColorName();
    // The grid shows no selection frame while transparent is on and needs a repaint either way.
    DGColors->update();
}

// ---------------------------------------------------------------- grid

QPoint TDlgColors::CellAt(QPoint P) const
{
    const auto index = [](int v) {
        if (v < 0)
            return -1;
        // Reverses GridOffset: 50 gives 2 * 2 + 0 = index 4, while 44 gives 1 * 2 + 1 = index 3, a
        // gap.
        const int i = (v / 24) * 2 + (v % 24 >= 20 ? 1 : 0);
        return i;
    };
    const int c = index(P.x());
    const int r = index(P.y());
    // Colours lie at the even indices 2 to 26 across and 2 to 22 down. Headings, gaps and points
    // beyond give -1 for both coordinates, so a caller may test either.
    if (c < 2 || r < 2 || c % 2 || r % 2 || c > 26 || r > 22)
        return QPoint(-1, -1);
    return QPoint(c / 2 - 1, r / 2 - 1);
}

QRect TDlgColors::CellRect(int32_t Col, int32_t Row) const
{
    const int c = 2 * Col + 2;
    const int r = 2 * Row + 2;
    return QRect(GridOffset(c), GridOffset(r), 20, 20);
}

void TDlgColors::DGColorsDrawCell(QPainter& Canvas, int32_t Col, int32_t Row, const QRect& Rect)
{
    const QColor face = palette().color(QPalette::Window);
    // Row and column count through the whole grid: odd indices are gaps, and index 0 holds the
    // headings apart from the empty corner.
    if (Col % 2 || Row % 2 || (Col == 0 && Row == 0)) {
        Canvas.fillRect(Rect, face);
        return;
    }
    if (Row == 0 || Col == 0) {
        Canvas.fillRect(Rect, face);
        // Columns are headed A to M and rows 0 to 9, then "-" for the eleventh. FormKeyPress
        // accepts the same signs.
        const QString label = Row == 0 ? QString(QChar(u'A' + (Col / 2 - 1)))
            : Row / 2 - 1 == 10        ? QStringLiteral("-")
                                       : QString::number(Row / 2 - 1);
        Canvas.setPen(palette().color(QPalette::WindowText));
        Canvas.drawText(Rect, Qt::AlignCenter, label);
        return;
    }
    const int gc = Col / 2 - 1;
    const int gr = Row / 2 - 1;
    Canvas.fillRect(Rect, QColorOfRGB(GridColors[size_t(gr)][size_t(gc)]));
    // A black frame with a white one inside can be seen on any colour. The width is one less
    // because drawRect paints its right and lower line just outside the rectangle.
    if (!CBTransparent->isChecked() && gr == FIdxY && gc == FIdxX) {
        Canvas.setPen(Qt::black);
        Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
        Canvas.setPen(Qt::white);
        Canvas.drawRect(Rect.adjusted(1, 1, -2, -2));
    }
}

void TDlgColors::LocateInGrid()
{
    // The comparison leaves out the opacity, so a translucent colour is found as well. -1 means it
    // is not in the grid.
    const TColor rgb = ARGBToColor(FAktColor);
    for (int32_t c = 0; c < GridColorCols; ++c)
        for (int32_t r = 0; r < GridColorRows; ++r)
            if (GridColors[size_t(r)][size_t(c)] == rgb) {
                FIdxX = c;
                FIdxY = r;
                return;
            }
    FIdxX = -1;
    FIdxY = -1;
}

void TDlgColors::SelectCell(int32_t Col, int32_t Row)
{
    FIdxX = Col;
    FIdxY = Row;
    // Grid colours are opaque, so choosing one also sets the opacity back to 100 percent.
    SetCurrentColor(RGBToARGB(255, GridColors[size_t(Row)][size_t(Col)]));
    DGColors->update();
}

bool TDlgColors::FormKeyPress(QChar Key)
{
    char16_t k = Key.unicode();
    if (k >= u'a' && k <= u'm')
        k = char16_t(k - u'a' + u'A');
    // A missing selection counts as column 0 and row 0. A letter changes the column and keeps the
    // row, a digit or "-" the reverse: "c" alone selects column 2 in row 0.
    int32_t col = FIdxX < 0 ? 0 : FIdxX;
    int32_t row = FIdxY < 0 ? 0 : FIdxY;
    if (k >= u'A' && k <= u'M')
        col = k - u'A';
    else if (k == u'-')
        row = 10;
    else if (k >= u'0' && k <= u'9')
        row = k - u'0';
    else
        return false;
    SelectCell(col, row);
    return true;
}

bool TDlgColors::FormKeyDown(int Key)
{
    // Arrow keys are reported as handled even at the border, so they do not go on to move the
    // focus. Without a selection, left and up do nothing, while right goes to column 1 of row 0.
    int32_t col = FIdxX < 0 ? 0 : FIdxX;
    int32_t row = FIdxY < 0 ? 0 : FIdxY;
    switch (Key) {
    case Qt::Key_Left:
        if (FIdxX > 0)
            SelectCell(FIdxX - 1, row);
        return true;
    case Qt::Key_Up:
        if (FIdxY > 0)
            SelectCell(col, FIdxY - 1);
        return true;
    case Qt::Key_Right:
        if (col < GridColorCols - 1)
            SelectCell(col + 1, row);
        return true;
    case Qt::Key_Down:
        if (row < GridColorRows - 1)
            SelectCell(col, row + 1);
        return true;
    default: return false;
    }
}

bool TDlgColors::eventFilter(QObject* Watched, QEvent* Event)
{
    // Only the first page has a grid to steer. The filter runs before the child sees the key, so
    // the arrows serve the grid there whichever child has the focus.
    if (Event->type() == QEvent::KeyPress && PageControl1->ActivePage() == TSStandard) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (FormKeyDown(key->key()))
            return true;
        // A single character without modifiers is required, so shortcuts are left to others.
        if (key->text().size() == 1 && key->modifiers() == Qt::NoModifier && FormKeyPress(key->text().at(0)))
            return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TDlgColors::keyPressEvent(QKeyEvent* Event)
{
    // The filter is not installed on the form itself, so keys that reach it directly are sent
    // through the same rules here.
    if (eventFilter(this, Event))
        return;
    if (!DialogEscape(this, Event))
        QDialog::keyPressEvent(Event);
}

// ---------------------------------------------------------------- colour space and slider

void TDlgColors::PickColorSpace(int32_t X, int32_t Y)
{
    // Inverse of SpaceRow, in degrees and percent: column 64 and row 192 give hue 90, saturation
    // 100 and value 127 / 255, rounded to 50. The clamps hold a drag that leaves the surface at
    // its border.
    FColorH = Round(std::clamp(X, 0, 255) / 255.0 * 360);
    if (Y < 128) {
        FColorS = uint8_t(Round(std::clamp(2 * Y, 0, 255) / 255.0 * 100));
        FColorV = 100;
    } else {
        FColorS = 100;
        FColorV = uint8_t(Round((255 - std::clamp(2 * Y - 256, 0, 255)) / 255.0 * 100));
    }
    FAktColor = HSVToARGB(FColorH, FColorS, FColorV);
    ARGBChannels(FAktColor, FColorR, FColorG, FColorB);
    UpdateExtendedPage();
    UpdateControls();
}

void TDlgColors::BuildSliderBitmap()
{
    FBmpSlider.fill(Qt::white);
    QPainter painter(&FBmpSlider);
    const int32_t hue = Round(FColorH / 360.0 * 255);
    for (int32_t i = 0; i < 256; ++i) {
        int32_t s = 0;
        int32_t v = 0;
        // The 256 rows use the same shades as one column of the colour space and start at 2, which
        // leaves two blank lines above and below in a height of 260.
        SpaceRow(i, s, v);
        painter.setPen(QColorOfRGB(HSVBytesToColor(int16_t(hue), int16_t(s), int16_t(v))));
        painter.drawLine(4, i + 2, 15, i + 2);
    }
}

void TDlgColors::PaintColorSpace(QPainter& Canvas)
{
    Canvas.drawImage(PBFarbraum->rect(), ColorSpaceBitmap());
    const int x = Round(FColorH / 360.0 * 255);
    // A value of 100 belongs to the upper half, where the row follows the saturation: 50 percent
    // gives 128 / 2 = 64. Below, the row follows the value alone; a value of 50 gives 63 + 128 =
    // 191.
    const int y = FColorV == 100 ? Round(FColorS / 100.0 * 255) / 2 : (255 - Round(FColorV / 100.0 * 255)) / 2 + 128;
    const QColor color = FMouseDown ? QColor(0xC0, 0xC0, 0xC0) : FColorV == 100 ? Qt::black : Qt::white;
    Canvas.setPen(QPen(color, 3));
    // Four strokes, each starting 3 pixels from the point, leave the chosen colour itself visible
    // in the middle.
    Canvas.drawLine(x, y - 8, x, y - 3);
    Canvas.drawLine(x, y + 3, x, y + 8);
    Canvas.drawLine(x - 8, y, x - 3, y);
    Canvas.drawLine(x + 3, y, x + 8, y);
}

void TDlgColors::PaintSlider(QPainter& Canvas)
{
    Canvas.drawImage(PBSlider->rect(), FBmpSlider);
    // The same rows as in PaintColorSpace, moved down by the two blank lines at the top of the
    // bitmap.
    const int y =
        FColorV == 100 ? Round(FColorS / 100.0 * 255) / 2 + 2 : (255 - Round(FColorV / 100.0 * 255)) / 2 + 130;
    TRect r(1, y - 1, 20, y + 1);
    Frame3D(Canvas, r, clBtnHighlight, clBtnShadow, 1);
}

void TDlgColors::PaintTransPreview(QPainter& Canvas, const QRect& Rect, ARGB Color)
{
    Canvas.drawImage(Rect, FBmpTransBG);
    // Blended over the strip: alpha 255 hides it, while smaller values show how the colour looks
    // on checker board, black, white and colours.
    Canvas.fillRect(Rect, QColorOfARGB(Color));
}

// ---------------------------------------------------------------- pages, set and pipette

void TDlgColors::PageControl1Change()
{
    TMyTabSheet* page = PageControl1->ActivePage();
    if (page == TSStandard) {
        // Several panels exist once and move to the page in front. Qt hides a widget when it gets
        // a new parent, hence the calls of show.
        NBZusatz->setParent(TSStandard);
        NBZusatz->move(5, 335);
        // The colour may have been changed on another page, so the selected cell is looked up
        // again.
        LocateInGrid();
        FPUsedColors->setParent(TSStandard);
        FPUsedColors->setGeometry(356, 3, 301, 382);
        setProperty("HelpContext", HelpCtxColorStandard);
    } else {
        PnFarbwerte->setParent(page);
        PnVorschau->setParent(page);
        PnFarbwerte->move(317, 3);
        PnVorschau->move(317, 240);
        PnFarbwerte->show();
        PnVorschau->show();
        NBZusatz->setParent(page);
        NBZusatz->move(317, 176);
        FPUsedColors->setParent(page);
        FPUsedColors->setGeometry(3, 321, 654, 65);
        setProperty("HelpContext", page == TSErweitert ? HelpCtxColorErweitert : HelpCtxColorFarbkreis);
    }
    NBZusatz->show();
    FPUsedColors->show();
    // The room for the swatches changes between 301 and 654 pixels in width, so their rows are
    // laid out again.
    FlowChildren(FPUsedColors);
}

QList<TKalPanel*> TDlgColors::ColorSetPanels() const
{
    return FPUsedColors->findChildren<TKalPanel*>(Qt::FindDirectChildrenOnly);
}

void TDlgColors::BuildColorSetPanels()
{
    // The old swatches are deleted at once, so this must not be called from the click of one of
    // them. New ones are made before the dialog is shown, as children added to a visible parent
    // would stay hidden without show.
    qDeleteAll(FPUsedColors->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    for (const ARGB entry : ColorSet()) {
        auto* panel = new TColorSetPanel(FPUsedColors, entry);
        panel->resize(53, 24);
        panel->SetBorderWidth(3);
        // The colour is captured by value, since the set may be rearranged while the swatch
        // exists.
        panel->OnClick = [this, entry](TObject*) {
            SetCurrentColor(entry);
            LocateInGrid();
            DGColors->update();
        };
        // These panels come after the constructor installed the key filter, so they need it set
        // here.
        panel->installEventFilter(this);
    }
    FlowChildren(FPUsedColors);
}

void TDlgColors::AddToColorSet()
{
    QList<ARGB>& set = ColorSet();
    // Stored with the opacity of the track bar, so the same colour with two opacities makes two
    // entries.
    const ARGB entry = (ARGB(FColorA) << 24) | (FAktColor & 0xFFFFFF);
    const qsizetype at = set.indexOf(entry);
    // The set is ordered by last use: a known colour moves to the front, a new one is put there
    // and may push out the oldest.
    if (at >= 0)
        set.move(at, 0);
    else {
        set.prepend(entry);
        if (set.size() > MaxColorSetCount)
            set.removeLast();
    }
}

void TDlgColors::BtnPipetteClick()
{
    if (!BtnPipette->isEnabled())
        return;
    FPipetteActive = true;
    setCursor(Qt::CrossCursor);
    setMouseTracking(true); // every move, with or without a button
    // The grab brings moves and the release to the dialog even when the pointer is outside its
    // window, which picking from the screen needs.
    grabMouse();
}

void TDlgColors::mouseMoveEvent(QMouseEvent* Event)
{
    if (FPipetteActive && ReadScreenPixel) {
        FPipetteClr = ReadScreenPixel(Event->globalPosition().toPoint());
        PBPipette->update();
    }
    QDialog::mouseMoveEvent(Event);
}

void TDlgColors::mouseReleaseEvent(QMouseEvent* Event)
{
    // A release ends the pipette only once a colour was read; until then it stays active and keeps
    // the grab.
    if (FPipetteActive && FPipetteClr != clNone) {
        FPipetteActive = false;
        setMouseTracking(false);
        releaseMouse();
        unsetCursor();
        // A pixel of the screen has no transparency, so the colour is taken as opaque.
        SetCurrentColor(RGBToARGB(255, FPipetteClr));
        FPipetteClr = clNone;
    }
    QDialog::mouseReleaseEvent(Event);
}
