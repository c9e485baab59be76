/*
 * Draws a table of the character codes 32 to 255 in 7 rows of 32 and lets the user pick one by
 * mouse or arrow key. CharGridStep and CharGridCodeAt are plain arithmetic that turn a key or a
 * point into a code; KeyDown and MouseDown pass that code to Select, which stores it and fires
 * OnSelChange. Painting goes through FBuffer: PaintBuffer redraws the whole table there and
 * paintEvent copies it to the screen. The selection is kept as a grid code, and CharOfCode turns a
 * code into the character to draw.
 */
#include "ui/properties/dialogs/CharListBox.h"

#include "foundation/settings/Basics.h"
#include "platform/gdiplus/Font.h"
#include "platform/rtl/CodePage1252.h"
#include "platform/vcl/SwitchedOff.h"
#include "platform/vcl/VclTypes.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>

namespace {

constexpr int32_t GridRand = 10;
constexpr int32_t GridSpalten = 32;
constexpr int32_t GridZeilen = 7;
constexpr int32_t ErsterCode = 32;
constexpr int32_t LetzterCode = 255;

} // namespace

// Returns the code an arrow key leads to, or -1 for other keys. Left and right run through the
// table in code order and wrap at its ends; up and down stay in the column. 192 is six rows of 32:
// up from 40 gives 232 in the last row, and down from 232 gives 40 again. With nothing selected,
// left starts at 255 and the other arrows at 32.
int32_t CharGridStep(int32_t Code, uint16_t Key)
{
    const bool gewaehlt = Code >= ErsterCode;
    switch (Key) {
    case VK_LEFT: return !gewaehlt ? LetzterCode : Code == ErsterCode ? LetzterCode : Code - 1;
    case VK_RIGHT: return !gewaehlt ? ErsterCode : Code >= LetzterCode ? ErsterCode : Code + 1;
    case VK_UP: return !gewaehlt ? ErsterCode : Code < ErsterCode + GridSpalten ? Code + 192 : Code - GridSpalten;
    case VK_DOWN: return !gewaehlt ? ErsterCode : Code >= LetzterCode + 1 - GridSpalten ? Code - 192 : Code + GridSpalten;
    default: return -1;
    }
}

// Answers 0 for a point outside the table, which cannot clash with a cell because codes start at
// 32. With cells of 20 by 25, the point (95, 40) gives column 85 / 20 = 4 and row 30 / 25 = 1, so
// 32 + 32 + 4 = 68.
int32_t CharGridCodeAt(int32_t X, int32_t Y, int32_t CellWidth, int32_t CellHeight)
{
    if (CellWidth <= 0 || CellHeight <= 0)
        return 0;
    // Truncation toward zero puts the margin above and left of the cells into the first row and column.
    const int32_t spalte = (X - GridRand) / CellWidth;
    const int32_t zeile = (Y - GridRand) / CellHeight;
    if (spalte < 0 || zeile < 0 || spalte >= GridSpalten || zeile >= GridZeilen)
        return 0;
    return ErsterCode + zeile * GridSpalten + spalte;
}

TCharListBox::TCharListBox(QWidget* Owner)
    : TCustomControlBase(Owner), FCellWidth(ScaleToDpi(20)), FCellHeight(ScaleToDpi(25))
{
    setObjectName(QStringLiteral("CharListBox1"));
    setAccessibleName(QStringLiteral("Zeichentabelle"));
    DimWhenSwitchedOff(this);
    setFocusPolicy(Qt::StrongFocus);
    // The extra 24 pixels are the margin of 10 plus 2 pixels of sunken edge, on both sides.
    setFixedSize(GridSpalten * FCellWidth + 24, GridZeilen * FCellHeight + 24);
    FBuffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    // Qt no longer clears the background before painting, so PaintBuffer has to fill the whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCharListBox::SetFontname(const QString& Value)
{
    if (Value == FFontName)
        return;
    FFontName = Value;
    const TGPFontFamily family(FFontName);
    // Worked out once per font change, because CharOfCode needs the answer for every cell of every
    // repaint.
    FSymbolFont = QFontDatabase::writingSystems(family.IsAvailable() ? family.QtFamily() : FFontName)
                      .contains(QFontDatabase::Symbol);
    update();
}

// In a non-symbol font, codes 0x80 to 0x9F are read as code page 1252, so 0x80 becomes the euro
// sign. Control characters such as 127 give the null character, and their cell stays empty.
QChar TCharListBox::CharOfCode(int32_t Code) const
{
    if (Code < ErsterCode || Code > LetzterCode)
        return QChar(0);
    QChar ch = QChar(char16_t(Code));
    if (!FSymbolFont && Code >= 0x80 && Code <= 0x9F)
        ch = AnsiToString(QByteArray(1, char(Code))).at(0);
    return ch.category() == QChar::Other_Control ? QChar(0) : ch;
}

// Changes the selection silently; only Select fires OnSelChange.
void TCharListBox::SetSelChar(QChar Value)
{
    if (Value == FSelChar)
        return;
    FSelChar = Value;
    update();
}

// Code 68 is index 36, hence column 4 and row 1; with cells of 20 by 25 its corner lies at (92,
// 37).
QRect TCharListBox::CellRect(int32_t Code) const
{
    const int32_t i = Code - ErsterCode;
    const int32_t innen = GridRand + 2;
    return QRect(innen + (i % GridSpalten) * FCellWidth, innen + (i / GridSpalten) * FCellHeight, FCellWidth, FCellHeight);
}

void TCharListBox::PaintBuffer()
{
    if (FBuffer.size() != size())
        FBuffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&FBuffer);
    p.fillRect(FBuffer.rect(), palette().color(QPalette::Window));
    const QRect innen = rect().adjusted(GridRand, GridRand, -GridRand, -GridRand);
    // The sunken edge: dark above and left, light below and right.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(innen.topLeft(), innen.topRight());
    p.drawLine(innen.topLeft(), innen.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(innen.bottomLeft(), innen.bottomRight());
    p.drawLine(innen.topRight(), innen.bottomRight());
    const QRect zellen(innen.left() + 2, innen.top() + 2, GridSpalten * FCellWidth, GridZeilen * FCellHeight);
    p.fillRect(zellen, Qt::white);
    p.setPen(QColor(128, 128, 128));
    for (int32_t z = 1; z < GridZeilen; ++z)
        p.drawLine(zellen.left(), zellen.top() + z * FCellHeight, zellen.right(), zellen.top() + z * FCellHeight);
    for (int32_t s = 1; s < GridSpalten; ++s)
        p.drawLine(zellen.left() + s * FCellWidth, zellen.top(), zellen.left() + s * FCellWidth, zellen.bottom());
    const TGPFontFamily family(FFontName);
    QFont font(family.IsAvailable() ? family.QtFamily() : FFontName);
    font.setPixelSize(ScaleToDpi(16));
    p.setFont(font);
    p.setPen(Qt::black);
    const int32_t sel = FSelChar.unicode();
    // The selected character is left out here, as it is drawn larger at the end, on top of its
    // neighbours.
    for (int32_t c = ErsterCode; c <= LetzterCode; ++c)
        if (c != sel)
            if (const QChar ch = CharOfCode(c); !ch.isNull())
                p.drawText(CellRect(c), Qt::AlignCenter, QString(ch));
    if (sel < ErsterCode || sel > LetzterCode)
        return;
    // The box reaches 10 pixels into the neighbouring cells. Beside the table it still fits, since
    // the cells start 12 pixels from the control's edge. The translucent white fades what lies
    // beneath before the marking colour goes on.
    const QRect box = CellRect(sel).adjusted(-10, -10, 10, 10);
    p.fillRect(box, QColor(255, 255, 255, 160));
    QColor markierung = hasFocus() ? palette().color(QPalette::Highlight) : QColor(255, 255, 0);
    markierung.setAlpha(hasFocus() ? 128 : 64);
    p.fillRect(box, markierung);
    p.setPen(QColor(128, 128, 128));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the reduction.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    font.setPixelSize(ScaleToDpi(32));
    p.setFont(font);
    p.setPen(Qt::black);
    if (const QChar ch = SelCharacter(); !ch.isNull())
        p.drawText(box, Qt::AlignCenter, QString(ch));
}

void TCharListBox::paintEvent(QPaintEvent*)
{
    Guarded([&] {
        // The painter on FBuffer ends when PaintBuffer returns, so the image is complete before it
        // is copied.
        PaintBuffer();
        QPainter p(this);
        p.drawImage(0, 0, FBuffer);
    });
}

// Fires OnSelChange even if the code was already selected, because SetSelChar's early return does
// not reach this far.
void TCharListBox::Select(int32_t Code)
{
    SetSelChar(QChar(Code));
    if (OnSelChange)
        OnSelChange(this);
}

void TCharListBox::KeyDown(uint16_t& Key, TShiftState Shift)
{
    const int32_t neu = CharGridStep(FSelChar.unicode(), Key);
    if (neu >= 0) {
        Select(neu);
        update();
    }
    // The key goes on to the base class unchanged, including an arrow key that has just moved the
    // selection.
    TCustomControlBase::KeyDown(Key, Shift);
}

void TCharListBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    // A click beside the cells keeps the selection: the grid holds the codes 32 to 255 only.
    if (const int32_t code = CharGridCodeAt(X, Y, FCellWidth, FCellHeight); code != 0)
        Select(code);
    update();
    // The base class receives the point relative to the table's edge, while the hit test above
    // uses the control's own coordinates.
    TCustomControlBase::MouseDown(Button, Shift, X - GridRand, Y - GridRand);
    SetFocus();
}

void TCharListBox::DblClick() { TCustomControlBase::DblClick(); }

bool TCharListBox::event(QEvent* Event)
{
    // The marking has another colour and opacity with focus than without, so both changes need a
    // repaint.
    if (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut)
        update();
    return TCustomControlBase::event(Event);
}
