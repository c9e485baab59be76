// "Rahmen-Zeichen festlegen ...": the font character a symbol border repeats: font, size, colour and
// the character from a grid of the glyphs the font really has; a preview shows it eight times. The
// dialog edits working values and writes them back only on "Übernehmen".
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QChar>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class TBitmapGrid;
class TDataComboBox;
class TExtDialog;
class TFloatInput;
class TImgButton;
class TKalColorBox;
class TKalGroupBox;
class TPaintBox;
class TRSFontChar;

// The characters of codes 33 to 255 that the family has a glyph of positive width for, ascending.
std::vector<QChar> FontGridChars(const QString& FontName);

// Why a symbol of font FontName cannot be shown, in the words the previews show in its place (Short: the
// few words a small preview has room for); empty when the font draws the character.
QString SymbolCharProblem(const QString& FontName, QChar Char, bool Short = false);

class TDlgRahmenZeichen : public QDialog {
public:
    explicit TDlgRahmenZeichen(QWidget* Parent = nullptr);
    ~TDlgRahmenZeichen() override;

    // True when the dialog ended with "Übernehmen"; RSFontChar is untouched otherwise.
    static bool Execute(TRSFontChar* RSFontChar);

    void Begin(const TRSFontChar* RSFontChar);
    bool Finish(int32_t ModalResult, TRSFontChar* RSFontChar);

    // Fills the character grid with the glyphs of FName; the cell of FZeichen becomes current.
    void FillCharGrid();
    // The character of the current cell, none when no cell is current.
    QChar CurrentCellChar() const;

    const QString& Name() const { return FName; }
    float Size() const { return FSize; }
    ARGB Color() const { return FColor; }
    ARGB BGround() const { return FBGround; }
    QChar Zeichen() const { return FZeichen; }
    const QString& Vorschau() const { return FVorschau; }
    // What the preview shows instead of the symbol when the font cannot draw it; empty when it can.
    QString PreviewProblem() const;
    // The preview font's size in millimetres.
    float PreviewFontSize() const;

    void SGZeichenClick(int32_t Index);
    void CBFontNameChange();

    void done(int Result) override;

    TKalGroupBox* GBSchrift;
    TDataComboBox* CBFontName;
    TKalColorBox* CBFontColor;
    TFloatInput* FIFontSize;
    TBitmapGrid* SGZeichen;
    TPaintBox* PBVorschau;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnVerwerfen;
    TImgButton* BtnHilfe;
    std::unique_ptr<TExtDialog> MsgRangeError;

private:
    void UpdateBGround();
    void PaintPreview(QPainter& Canvas, const QRect& Rect);

    QString FName;
    float FSize = 20;
    ARGB FColor = 0xFF000000;
    ARGB FBGround = 0xFFFFFFFF;
    QChar FZeichen;
    QString FVorschau;
    QString FGridFont; // the font the grid was filled for
};
