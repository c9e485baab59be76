// The character grid of the special-character picker: the 224 characters with the codes 32 to 255
// of one font family in 7 rows of 32 cells; the chosen one is drawn enlarged over its neighbours.
// Arrow keys wrap around the grid; a click picks the cell under the mouse. The grid paints into an
// off-screen picture first, so a repaint after a key is one copy to the screen.
#pragma once

#include "platform/vcl/Controls.h"

#include <QImage>
#include <QString>

#include <cstdint>

// The code an arrow key (VK_LEFT … VK_DOWN) leads to from Code (below 32: no selection); -1 for
// any other key.
int32_t CharGridStep(int32_t Code, uint16_t Key);
// The code of the cell at (X, Y) in control pixels (the cells start 10 pixels in; the margin above
// and left of them counts as the first row and column); 0 right of or below the cells.
int32_t CharGridCodeAt(int32_t X, int32_t Y, int32_t CellWidth, int32_t CellHeight);

class TCharListBox : public TCustomControlBase {
public:
    explicit TCharListBox(QWidget* Owner = nullptr);

    const QString& Fontname() const { return FFontName; }
    void SetFontname(const QString& Value);
    // The code (32 … 255) of the chosen cell, 0 when none is chosen.
    QChar SelChar() const { return FSelChar; }
    void SetSelChar(QChar Value);
    // The character the chosen cell shows: codes 0x80 to 0x9F are those of code page 1252 (the euro sign at
    // 0x80) unless the font is a symbol font, whose glyphs sit at the codes themselves; 0 when no cell or a
    // cell without a character (the five codes 1252 leaves unused, and 0x7F) is chosen.
    QChar SelCharacter() const { return CharOfCode(FSelChar.unicode()); }
    QChar CharOfCode(int32_t Code) const;
    int32_t CellWidth() const { return FCellWidth; }
    int32_t CellHeight() const { return FCellHeight; }
    // The rectangle of the cell of Code (32 … 255) in control pixels.
    QRect CellRect(int32_t Code) const;

    // Renders the grid into the off-screen picture (what a repaint copies to the screen).
    void PaintBuffer();
    const QImage& Buffer() const { return FBuffer; }

    // The selection changed by mouse or key.
    TNotifyEvent OnSelChange;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void DblClick() override;
    bool event(QEvent* Event) override;

private:
    void Select(int32_t Code);

    QImage FBuffer;
    QChar FSelChar = QChar(0);
    QString FFontName = QStringLiteral("Arial");
    bool FSymbolFont = false;
    int32_t FCellWidth;
    int32_t FCellHeight;
};
