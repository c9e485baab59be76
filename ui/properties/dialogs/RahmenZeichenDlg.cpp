/*
 * Chooses the symbol of a frame: font, size, colour and one character from a grid of those the
 * font really has. Begin copies the caller's values into FName, FSize, FColor and FZeichen, the
 * controls change these fields, and Finish writes them back only for result 6. A new font refills
 * the grid but keeps the character, so the two may not fit together; the preview then names the
 * problem instead of drawing. FVorschau holds the row of symbols shown there and has to follow
 * FZeichen.
 */
#include "ui/properties/dialogs/RahmenZeichenDlg.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldRahmen.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/FontStuff.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontFamilies.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/grid/BitmapGrid.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/dialogs/BorderDlgParts.h"
#include "ui/properties/dialogs/FontFamilyList.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int32_t CharGridCols = 10;
constexpr int32_t CharGridCell = 34;
constexpr int32_t CharGridFontPx = 18;
// The preview is at most a 20 mm font: half the point size in millimetres.
constexpr float MaxPreviewFontMM = 20;

// Used both to find the characters and to draw the cells, so that the grid offers what this very
// font can show.
QFont CharGridFont(const QString& FontName)
{
    QFont f(FontName);
    f.setPixelSize(ScaleToDpi(CharGridFontPx));
    // A glyph the family lacks must not be drawn from another one.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

} // namespace

// Returns the characters from code 33 to 255 for which the font has a visible glyph of its own.
// The result is empty when the font cannot be loaded, and the grid then stays empty too.
std::vector<QChar> FontGridChars(const QString& FontName)
{
    std::vector<QChar> chars;
    const QRawFont raw = QRawFont::fromFont(CharGridFont(FontName));
    if (!raw.isValid())
        return chars;
    QString all;
    for (char16_t code = 33; code <= 255; ++code)
        all.append(QChar(code));
    // The loop below pairs glyph and character by position, so a list of another length cannot be
    // used.
    const QList<quint32> glyphs = raw.glyphIndexesForString(all);
    if (glyphs.size() != all.size())
        return chars;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    // Glyph 0 is the font's sign for a missing character. Glyphs without an advance take up no
    // width and are left out as well.
    for (qsizetype i = 0; i < all.size(); ++i)
        if (glyphs[i] != 0 && i < advances.size() && advances[i].x() > 0)
            chars.push_back(all[i]);
    return chars;
}

// An empty result means that the font has the character. A missing family is reported before a
// missing character, as the advice differs: choose another font, or another character. Short gives
// just the two words without that advice.
QString SymbolCharProblem(const QString& FontName, QChar Char, bool Short)
{
    switch (FamilyGlyphPresence(FontName, Char)) {
    case TGlyphPresence::Present: return {};
    case TGlyphPresence::NoFamily:
        return Short ? QStringLiteral("Schrift fehlt")
                     : QStringLiteral("Die Schrift »%1« ist nicht installiert.\nWählen Sie eine andere Schrift.")
                           .arg(FontName);
    case TGlyphPresence::NoGlyph: break;
    }
    return Short ? QStringLiteral("Zeichen fehlt")
                 : QStringLiteral("Die Schrift »%1« hat kein Zeichen mit dem Code %2.\n"
                                  "Wählen Sie ein Zeichen aus der Tabelle.")
                       .arg(FontName)
                       .arg(Char.unicode());
}

// Builds and connects the controls but sets no symbol: Begin has to supply font, size, colour and
// character.
TDlgRahmenZeichen::TDlgRahmenZeichen(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgRahmenZeichen"));
    setWindowTitle(QStringLiteral("Rahmen-Zeichen festlegen ..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* box = new QVBoxLayout(this);

    GBSchrift = new TKalGroupBox(this);
    GBSchrift->SetCaption(QStringLiteral("Symbol-Schrift: "));
    auto* g = new QGridLayout(GBSchrift);
    auto* lbName = new QLabel(QStringLiteral("Schrift:"), GBSchrift);
    CBFontName = new TDataComboBox(GBSchrift);
    CBFontName->SetStyle(csOwnerDrawFixed);
    CBFontName->SetItemHeight(24);
    CBFontName->SetDropDownCount(16);
    CBFontName->setMinimumWidth(ScaleToDpi(220));
    lbName->setBuddy(CBFontName);
    g->addWidget(lbName, 0, 0);
    g->addWidget(CBFontName, 0, 1, 1, 3);
    auto* lbFarbe = new QLabel(QStringLiteral("Farbe:"), GBSchrift);
    CBFontColor = new TKalColorBox(GBSchrift);
    CBFontColor->setMinimumWidth(ScaleToDpi(100));
    CBFontColor->setMinimumHeight(CBFontColor->height()); // the box keeps its own height
    lbFarbe->setBuddy(CBFontColor);
    g->addWidget(lbFarbe, 1, 0);
    g->addWidget(CBFontColor, 1, 1);
    auto* lbGroesse = new QLabel(QStringLiteral("Größe:"), GBSchrift);
    FIFontSize = new TFloatInput(GBSchrift);
    FIFontSize->SetMin(6);
    FIFontSize->SetMax(100);
    FIFontSize->SetIncrement(1);
    FIFontSize->SetPrecision(1);
    FIFontSize->setAccessibleName(QStringLiteral("Größe"));
    lbGroesse->setBuddy(FIFontSize);
    g->addWidget(lbGroesse, 1, 2, Qt::AlignRight);
    g->addWidget(FIFontSize, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("pt"), GBSchrift), 1, 4);
    g->setColumnStretch(1, 1);
    box->addWidget(GBSchrift);

    SGZeichen = new TBitmapGrid(this);
    SGZeichen->setAccessibleName(QStringLiteral("Zeichen der Schrift"));
    SGZeichen->SetColCount(CharGridCols);
    SGZeichen->SetDefaultColWidth(ScaleToDpi(CharGridCell));
    SGZeichen->SetDefaultRowHeight(ScaleToDpi(CharGridCell));
    SGZeichen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SGZeichen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is a multiple of the scaled cell, not the scaled total, so that rounding cannot
    // leave a gap or cut off a column. The scroll bar is permanently visible and its width is
    // included; the height shows six rows.
    SGZeichen->setFixedSize(CharGridCols * ScaleToDpi(CharGridCell) + SGZeichen->verticalScrollBar()->sizeHint().width() + 4,
                            6 * ScaleToDpi(CharGridCell) + 4);
    box->addWidget(SGZeichen, 0, Qt::AlignHCenter);

    auto* lbSymbol = new QLabel(QStringLiteral("Symbol:"), this);
    box->addWidget(lbSymbol);
    PBVorschau = new TPaintBox(this);
    PBVorschau->setFixedHeight(ScaleToDpi(90));
    PBVorschau->setAccessibleName(QStringLiteral("Symbol"));
    lbSymbol->setBuddy(PBVorschau);
    PBVorschau->OnPaint = [this](QPainter& Canvas, const QRect& Rect) { PaintPreview(Canvas, Rect); };
    box->addWidget(PBVorschau);

    AddTakeOverButtons(this, box, 176, BtnUebernehmen, BtnVerwerfen, BtnHilfe);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    FIFontSize->OnRangeError = RangeErrorHandler(MsgRangeError.get());

    // The program's installed families, each painted in its own face.
    const TStringList* namen = FontKindList();
    // The object beside each name is taken along because FontKindOf looks up the font's kind in
    // this list when an item is drawn.
    for (int i = 0; i < namen->Count(); ++i)
        CBFontName->Items()->AddObject(namen->Get(i), namen->GetObject(i));
    CBFontName->OnDrawItem = [this](TObject*, int32_t Index, const TRect& R, TOwnerDrawState, QPainter* Canvas) {
        DrawFontListItem(*Canvas, QRect(R.Left, R.Top, R.Width(), R.Height()), CBFontName->Items()->Get(Index),
                         FontKindOf(CBFontName->Items(), Index), TFontItemMode::CharPicker);
    };
    CBFontName->OnSelect = [this](TObject*) { CBFontNameChange(); };
    CBFontColor->OnBtnClick = ColorWithOpacityClick();
    // The background depends on the colour, so it must be renewed before the repaint.
    CBFontColor->OnChanged = [this](TObject*) {
        FColor = CBFontColor->GetGPColor();
        UpdateBGround();
        PBVorschau->update();
    };
    FIFontSize->OnChangeValue = [this](TObject*) {
        FSize = float(FIFontSize->Value());
        PBVorschau->update();
    };
    // Data is the character code of the cell. A cell with 0 or less has no character, but its
    // background is still painted so that no old content remains.
    SGZeichen->OnDrawCell = [this](TBitmapGrid*, int32_t, int32_t, intptr_t Data, TRect& R, bool Selected,
                                   QPainter* Canvas) {
        const QRect cell(R.Left, R.Top, R.Width(), R.Height());
        Canvas->fillRect(cell, Selected ? palette().highlight() : palette().base());
        if (Data <= 0)
            return;
        Canvas->setFont(CharGridFont(FGridFont));
        Canvas->setPen(Selected ? palette().highlightedText().color() : palette().text().color());
        // Widening the cell by 4 pixels on the left moves its centre, and with it the character, 2
        // pixels to the left.
        Canvas->drawText(cell.adjusted(-4, 0, 0, 0), Qt::AlignCenter, QString(QChar(char16_t(Data))));
    };
    SGZeichen->OnSelectCell = [this](TBitmapGrid*, int32_t, int32_t, intptr_t) { SGZeichenClick(SGZeichen->ItemIndex()); };
}

TDlgRahmenZeichen::~TDlgRahmenZeichen() = default;

bool TDlgRahmenZeichen::Execute(TRSFontChar* RSFontChar)
{
    return RunTakeOverDialog<TDlgRahmenZeichen>(RSFontChar);
}

// FillCharGrid reads FName and FZeichen, so the fields are set first. The preview text is the
// character eight times in a row.
void TDlgRahmenZeichen::Begin(const TRSFontChar* RSFontChar)
{
    FName = RSFontChar->FontName();
    FSize = RSFontChar->FontSize();
    FColor = RSFontChar->FontColor();
    FZeichen = RSFontChar->Char();
    FillCharGrid();
    FVorschau = QString(8, FZeichen);
    CBFontName->SetItemIndex(CBFontName->FindExact(FName));
    FIFontSize->ApplyValue(double(FSize));
    CBFontColor->SetGPColor(FColor);
    UpdateBGround();
    PBVorschau->update();
}

// Writes all four values together. With another result or a null target the caller's symbol stays
// unchanged.
bool TDlgRahmenZeichen::Finish(int32_t ModalResult, TRSFontChar* RSFontChar)
{
    if (ModalResult != 6 || !RSFontChar)
        return false;
    RSFontChar->SetFontName(FName);
    RSFontChar->SetFontSize(FSize);
    RSFontChar->SetFontColor(FColor);
    RSFontChar->SetChar(FZeichen);
    return true;
}

// A size outside 6 to 100 keeps the dialog open when it is to be taken over. The size is read once
// more because a typed value may not have reached FSize yet.
void TDlgRahmenZeichen::done(int Result)
{
    if (Result == 6) {
        if (!InputsInRange({FIFontSize}))
            return;
        FSize = float(FIFontSize->Value());
    }
    QDialog::done(Result);
}

// Refills the grid for FName and selects FZeichen in it. If the font lacks that character, current
// stays -1 and nothing is selected, while FZeichen keeps its value. FGridFont records the font the
// cells are drawn with.
void TDlgRahmenZeichen::FillCharGrid()
{
    FGridFont = FName;
    const std::vector<QChar> chars = FontGridChars(FName);
    std::vector<intptr_t> data;
    data.reserve(chars.size());
    int32_t current = -1;
    for (const QChar c : chars) {
        if (c == FZeichen)
            current = int32_t(data.size());
        data.push_back(intptr_t(c.unicode()));
    }
    SGZeichen->Fill(data);
    SGZeichen->SetItemIndex(current);
}

// Splits the running index into column and row: with ten columns, index 23 is column 3 in row 2.
// Without a valid selection the result is the null character.
QChar TDlgRahmenZeichen::CurrentCellChar() const
{
    const int32_t i = SGZeichen->ItemIndex();
    if (i < 0 || i >= SGZeichen->Count())
        return {};
    return QChar(char16_t(SGZeichen->GetData(i % SGZeichen->ColCount(), i / SGZeichen->ColCount())));
}

// An index outside the filled cells is ignored, so the last symbol stays chosen. The item index
// has to be set before CurrentCellChar, which reads it from the grid.
void TDlgRahmenZeichen::SGZeichenClick(int32_t Index)
{
    if (Index < 0 || Index >= SGZeichen->Count())
        return;
    SGZeichen->SetItemIndex(Index);
    FZeichen = CurrentCellChar();
    FVorschau = QString(8, FZeichen);
    PBVorschau->update();
}

// The chosen character is kept across the change of font. If the new font lacks it, the grid shows
// no selection and the preview reports it until another one is picked.
void TDlgRahmenZeichen::CBFontNameChange()
{
    FName = CBFontName->Text();
    FillCharGrid();
    PBVorschau->update();
}

// A size of 24 pt is previewed at 12 mm; from 40 pt upwards the preview stays at 20 mm and no
// longer grows.
float TDlgRahmenZeichen::PreviewFontSize() const { return std::min(FSize * 0.5f, MaxPreviewFontMM); }

// Colours up to a grey value of 192 are shown on white, lighter ones on medium grey, where they
// stand out better.
void TDlgRahmenZeichen::UpdateBGround() { FBGround = GrayValue(FColor) <= 192 ? 0xFFFFFFFF : 0xFF808080; }

QString TDlgRahmenZeichen::PreviewProblem() const
{
    return FVorschau.isEmpty() ? QString() : SymbolCharProblem(FName, FZeichen);
}

// The background is cleared before any early return, so an empty preview leaves no old picture
// behind. The negated comparison also stops a size that is not a number, which a test for <= 0
// would let through.
void TDlgRahmenZeichen::PaintPreview(QPainter& Canvas, const QRect& Rect)
{
    TMyGraphics g(&Canvas, false, false);
    g.Clear(FBGround);
    if (FVorschau.isEmpty() || !(PreviewFontSize() > 0))
        return;
    // Another font's glyph in place of the symbol would mislead: the preview says what is missing.
    if (const QString problem = PreviewProblem(); !problem.isEmpty()) {
        Canvas.setPen(QColor(0xC0, 0, 0));
        // The message uses the dialog's own font, since the chosen one may be missing or lack the
        // letters.
        Canvas.setFont(font());
        Canvas.drawText(Rect.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, problem);
        return;
    }
    const TGPFont font(FName, PreviewFontSize(), FontStyleRegular, UnitMillimeter);
    // Millimetre mode: one world unit is one pixel of the box.
    g.DrawStringCentered(FVorschau, &font, FColor, float(Rect.width()) / 2, float(Rect.height()) / 2, 0);
}
