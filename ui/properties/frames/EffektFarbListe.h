// One colour list of the text effects frame: the colours of a multi-coloured outline or of a
// multi-coloured fill. A row of colour cells (one per entry, scrolling sideways) with the current
// colour, buttons to append, insert and delete a colour, to match the list to the number of
// characters and to draw new random colours, and the range, grey and oscillation settings. The
// entries are reordered by dragging a cell onto another.
#pragma once

#include "drawing/text/GPTextCharPaths.h"
#include "platform/gdiplus/GdiPlusTypes.h"

#include <QWidget>

#include <cstdint>

class QScrollArea;
class TDataComboBox;
class TEffektFarbGrid;
class TFraSchriftEffekte;
class TImgButton;
class TKalColorBox;
class TMyCheckBox;

class TEffektFarbListe : public QWidget {
public:
    // Umriss: the outline colours (else the fill colours).
    TEffektFarbListe(TFraSchriftEffekte* Frame, QWidget* Parent, bool Umriss);
    ~TEffektFarbListe() override;

    // The width of one cell of the grid in pixels.
    static constexpr int32_t CellWidth = 36;

    // Shows the list of the frame's settings: one column per colour, the first one current.
    void ShowList();
    // The delete button: only while the list's panel is enabled and more than one colour is left.
    void ApplyDeleteRule();
    int32_t Col() const;
    QWidget* Grid() const;
    int32_t Columns() const;
    const TGPColors& Colors() const;

    // What the controls do (also reachable from tests).
    void SelectCell(int32_t Column);
    void MoveTo(int32_t Column);
    void AppendClick();
    void InsertClick();
    void DeleteClick();
    void AnzahlClick();
    void ZufallClick();

    TEffektFarbGrid* DGColors;
    QScrollArea* SBColors;
    TKalColorBox* CBCurrentColor;
    TImgButton *BtnColorAppend, *BtnColorInsert, *BtnColorDelete, *BtnAnzahl, *BtnZufall;
    TDataComboBox* CBColorRange;
    TMyCheckBox *CBGrayAllowed, *CBOszilieren;

private:
    void ApplyRowHeight();
    void ListChanged(int32_t NewCol);
    // The colour the user chose for a new entry (0: none).
    ARGB AskNewColor();
    // Asks for a colour and puts it at the current column (AtCol) or at the end.
    void AddColor(bool AtCol);
    ARGB RandomOpaque() const;

    TFraSchriftEffekte* FFrame;
    bool FUmriss;
};
