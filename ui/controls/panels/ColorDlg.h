// The colour dialog "Farben" and the colour set.
//
// The colour set is the program-wide list of recently chosen colours (ARGB): the dialog shows it and
// puts each confirmed colour at its front (60 at most); it is kept in a file of its own (".clrs" in
// the local application-data folder) and in every layout file (ReadColorSet / WriteColorSet).
//
// The dialog offers three pages: "Standard" (143 named colours, the set, and a transparency box or
// an opacity bar), "Erweitert" (hue/saturation/value space, slider and screen pipette) and
// "Farbkreis" (the colour wheel with six channel sliders and inputs). Execute opens it modally;
// OpenWith and TakeResult are the two halves around the modal run, for callers and tests that drive
// the window themselves.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/vcl/Colors.h"

#include <QDialog>
#include <QImage>
#include <QList>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QStackedWidget;
class TColorCircle;
class TColorSlider;
class TImgButton;
class TIntInput;
class TKalPanel;
class TMultilineCheckBox;
class TMyPageControl;
class TMyTabSheet;
class TPaintBox;
class TReader;
class TWriter;
class TZoomTrackBar;

// ---------------------------------------------------------------- colour set

// At most this many colours: the dialog drops the oldest beyond it, and a record read keeps the first.
inline constexpr int32_t MaxColorSetCount = 60;

// The program's colour set (ARGB values, the newest first).
QList<ARGB>& ColorSet();
// Black, the twelve full hues 0, 30 ... 330 degrees, white.
QList<ARGB> DefaultColorSet();
// The record: count, then each colour as a signed integer. Reading empties the set first; a count
// that the rest of the stream cannot hold raises the stream's read error and leaves the set as it
// was. Entries beyond MaxColorSetCount are read past and dropped.
void ReadColorSet(TReader* Reader);
void WriteColorSet(TWriter* Writer);
// "<local application data>/<program name>.clrs".
QString ColorSetFileName();
// Reads the set from the file; a missing or damaged file gives the default set (false for damaged).
bool LoadColorSetFile(const QString& FileName);
// Writes the set through TFileWriter (its folder made first). Raises EFileWriteError and leaves the old
// file as it was when it cannot be written.
void SaveColorSetFile(const QString& FileName);

// ---------------------------------------------------------------- grid and colour space

inline constexpr int32_t GridColorRows = 11;
inline constexpr int32_t GridColorCols = 13;
// The colours of the "Standard" grid as TColor (0xBBGGRR), rows "0" to "9" and "-", columns "A" to "M".
extern const std::array<std::array<TColor, GridColorCols>, GridColorRows> GridColors;
// 256 x 256: hue left to right; white to the full colour down to the middle, then to black.
const QImage& ColorSpaceBitmap();

// Help contexts of the three pages, set by the program globals.
extern int32_t HelpCtxColorStandard;
extern int32_t HelpCtxColorErweitert;
extern int32_t HelpCtxColorFarbkreis;

// ---------------------------------------------------------------- dialog

class TDlgColors : public QDialog {
public:
    explicit TDlgColors(QWidget* AOwner = nullptr);
    ~TDlgColors() override;

    // Opened with a TColor and an optional transparent choice; OK gives 0x10FFFFFF for a ticked box,
    // else the colour; "Keine Farbe" gives clNone. False on cancel (Color unchanged).
    static bool Execute(TColor& Color, bool Transparent);
    // With an opacity byte on the "Deckung" page; "Keine Farbe" gives clNone and 0.
    static bool Execute(TColor& Color, uint8_t& Deckung);
    // An ARGB colour; "Keine Farbe" gives 0.
    static bool Execute(ARGB& Color);

    void OpenWith(TColor Color, bool Transparent);
    void OpenWith(TColor Color, uint8_t Deckung);
    void OpenWithARGB(ARGB Color);
    bool TakeResult(int32_t ModalResult, TColor& Color) const;
    bool TakeResult(int32_t ModalResult, TColor& Color, uint8_t& Deckung) const;
    bool TakeResultARGB(int32_t ModalResult, ARGB& Color) const;

    // What the dialog shows.
    ARGB AktColor() const { return FAktColor; }
    ARGB OldColor() const { return FOldColor; }
    uint8_t ColorA() const { return FColorA; }
    int32_t IdxX() const { return FIdxX; }
    int32_t IdxY() const { return FIdxY; }
    int32_t ColorH() const { return FColorH; }
    uint8_t ColorS() const { return FColorS; }
    uint8_t ColorV() const { return FColorV; }
    TMyPageControl* PageControl() const { return PageControl1; }
    TMyTabSheet* SheetStandard() const { return TSStandard; }
    TMyTabSheet* SheetErweitert() const { return TSErweitert; }
    TMyTabSheet* SheetFarbkreis() const { return TSFarbkreis; }
    // 0 "Nichts", 1 "Transparent", 2 "Deckung".
    int32_t ZusatzPage() const;
    QString ColorNameShown() const;
    TMultilineCheckBox* TransparentBox() const { return CBTransparent; }
    TZoomTrackBar* DeckungBar() const { return TBDeckung; }
    TPaintBox* Grid() const { return DGColors; }
    TPaintBox* ColorSpace() const { return PBFarbraum; }
    TPaintBox* Slider() const { return PBSlider; }
    QWidget* UsedColors() const { return FPUsedColors; }
    QList<TKalPanel*> ColorSetPanels() const;
    TImgButton* ButtonOK() const { return BtnOK; }
    TImgButton* ButtonKeineFarbe() const { return BtnKeineFarbe; }
    TImgButton* ButtonCancel() const { return BtnCancel; }
    TImgButton* ButtonHelp() const { return BtnHelp; }
    TImgButton* ButtonPipette() const { return BtnPipette; }
    TIntInput* InputHue() const { return IIHue; }
    TIntInput* InputRed() const { return IIRed; }
    // The grid cell (column, row) under a point of the grid; -1 in gaps and headers.
    QPoint CellAt(QPoint P) const;
    // The rectangle of grid colour (Col, Row) in the grid.
    QRect CellRect(int32_t Col, int32_t Row) const;
    // Reads a screen pixel for the pipette (replaceable; the default grabs the screen).
    std::function<TColor(QPoint GlobalPos)> ReadScreenPixel;
    TColor PipetteColor() const { return FPipetteClr; }
    bool PipetteAvailable() const;

    void reject() override { done(2); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void FormCreate();
    void InitDialog(TColor Color, uint8_t Opacity);
    void SetCurrentColor(ARGB Color);
    void UpdateFromHSV();
    void UpdateFromRGB();
    void UpdateControls();
    void UpdateExtendedPage();
    void ShowColorName();
    void UpdateTransparentState();
    void LocateInGrid();
    void SelectCell(int32_t Col, int32_t Row);
    void PageControl1Change();
    void BuildColorSetPanels();
    void AddToColorSet();
    void BuildSliderBitmap();
    void PickColorSpace(int32_t X, int32_t Y);
    bool FormKeyPress(QChar Key);
    bool FormKeyDown(int Key);
    void DGColorsDrawCell(QPainter& Canvas, int32_t Col, int32_t Row, const QRect& Rect);
    void PaintColorSpace(QPainter& Canvas);
    void PaintSlider(QPainter& Canvas);
    void PaintTransPreview(QPainter& Canvas, const QRect& Rect, ARGB Color);
    void BtnPipetteClick();

    TMyPageControl* PageControl1;
    TMyTabSheet* TSStandard;
    TMyTabSheet* TSErweitert;
    TMyTabSheet* TSFarbkreis;
    TPaintBox* DGColors;
    QLabel* LbFarbe;
    TKalPanel* PnFarbe;
    QStackedWidget* NBZusatz;
    TMultilineCheckBox* CBTransparent;
    QLabel* Label9;
    TZoomTrackBar* TBDeckung;
    QWidget* FPUsedColors;
    TKalPanel* PnFarbraum;
    TPaintBox* PBFarbraum;
    TPaintBox* PBSlider;
    TImgButton* BtnPipette;
    TPaintBox* PBPipette;
    TColorCircle* ColorCircle1;
    TKalPanel* PnFarbwerte;
    std::array<TColorSlider*, 6> FSliders{};
    std::array<TIntInput*, 6> FInputs{};
    TIntInput* IIHue = nullptr;
    TIntInput* IIRed = nullptr;
    TKalPanel* PnVorschau;
    TPaintBox* PBAktuell;
    TPaintBox* PBVorher;
    TPaintBox* PBAktTrans;
    TPaintBox* PBVorTrans;
    TImgButton* BtnOK;
    TImgButton* BtnKeineFarbe;
    TImgButton* BtnCancel;
    TImgButton* BtnHelp;

    int32_t FColClicked = -1;
    int32_t FRowClicked = -1;
    int32_t FIdxX = -1;
    int32_t FIdxY = -1;
    QImage FBmpSlider;
    QImage FBmpTransBG;
    uint8_t FColorA = 255;
    uint8_t FColorR = 0;
    uint8_t FColorG = 0;
    uint8_t FColorB = 0;
    int32_t FColorH = 0;
    uint8_t FColorS = 0;
    uint8_t FColorV = 0;
    bool FMouseDown = false;
    TColor FPipetteClr = clNone;
    bool FPipetteActive = false;
    ARGB FAktColor = 0xFF000000;
    ARGB FOldColor = 0xFF000000;
    bool FUpdating = false; // controls are being set from the current colour
};
