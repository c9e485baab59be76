// The colour list of the thread, confetti and square pages: one cell per colour in a row, the
// current cell framed; a colour box shows and changes the current colour; buttons append, insert
// and delete colours. The list itself lives in the pattern, reached through the callbacks.
#pragma once

#include "platform/gdiplus/GdiPlusColors.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class TImgSpeedBtn;
class TKalColorBox;

class TFarbListe : public QWidget {
public:
    struct TAccess {
        std::function<int32_t()> Count;
        std::function<ARGB(int32_t)> Get;
        std::function<void(int32_t, ARGB)> Set;
        std::function<void(ARGB)> Add;
        std::function<void(ARGB, int32_t)> Insert; // empty: no insert button
        std::function<void(int32_t)> Delete;
        std::function<void(int32_t, int32_t)> Move;
        // The colour a new entry starts from in the colour dialog.
        std::function<ARGB()> NewColor;
    };
    TFarbListe(QWidget* Parent, const QString& Name, TAccess Access);

    // Count answers 0 outside a run of the dialog (no pattern to read).
    // Shows the list anew with the first colour current.
    void Load();
    int32_t Current() const { return FCurrent; }
    void SetCurrent(int32_t Index);
    void AppendClick();
    void InsertClick();
    void DeleteClick();
    // Moves the current colour to Index and makes Index current (a drop on that cell).
    void DropOn(int32_t Index);
    // Disabled delete button also when the list is off, as with a panel that is not in use.
    void SetListEnabled(bool Value);

    TKalColorBox* ColorBox;
    TImgSpeedBtn *BtnAppend, *BtnInsert, *BtnDelete;
    // Runs after every change of the list or of a colour.
    std::function<void()> OnChange;

private:
    class TCells;
    void Changed();
    void UpdateDeleteButton();
    TAccess F;
    TCells* FCells;
    int32_t FCurrent = 0;
    bool FListEnabled = true;
};
