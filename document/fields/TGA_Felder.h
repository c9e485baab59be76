// The program's field list: the shared field list plus the program's own field kinds (texts, tables,
// barcodes, hazard labels, nutrition fields), pasting fields from the clipboard, moving all fields to
// another label region, and passing merge-data and value updates to every field.
//
// Clipboard data of fields, under "KLT: VXM-Field" or (as soon as one field is special)
// "KLT: TGA-Field": each field's own record as the field stream holds it (True, the 32-bit type code,
// the record), then False. Readers stop at the closing False.
#pragma once

#include "document/fields/Felder.h"
#include "platform/rtl/Exceptions.h"

#include <functional>

// The edit helper's selection as the paste reaches it; set by the workspace at start-up.
struct TPasteSelection {
    std::function<void()> Clear;
    std::function<void(TFeldBasis*)> Add;
    std::function<void()> AddUndoPaste;
};
extern TPasteSelection PasteSelection;

// The registered numbers of "KLT: VXM-Field" and "KLT: TGA-Field".
uint16_t VXMFieldClipboardFormat();
uint16_t TGAFieldClipboardFormat();

class TTGAFelder : public TFelder {
public:
    using TFelder::TFelder;

    void ConvertOldText(TFeldBasis*& Feld) override;
    TFeldBasis* CreateFeld(int32_t FldID) override;
    TTreeNode* GetTypeNode(TFeldType FeldType) override;

    void ChangeEtikett(TLayoutBereich* ZuEtikett);
    void ResetSDFelder();
    void UpdateValues();
    // Pastes the fields on the clipboard into the active layer and the region (nil: the whole sheet).
    // False when the clipboard holds no fields. Damaged data (any record that does not read, whatever
    // the reader raised) raises EZwischenablageBeschaedigt and pastes nothing.
    bool ClipboardPaste(TLayoutBereich* Bereich);
};

// Field data on the clipboard that does not read: the user's to replace by copying again, not a fault
// of the program. The message is the sentence to show.
class EZwischenablageBeschaedigt : public Exception {
public:
    EZwischenablageBeschaedigt();
};

// Replaces a text field carrying rich text by a rich-text field; set by the text fields.
extern std::function<TFeldBasis*(TFeldBasis* Feld)> ConvertOldTextHook;
