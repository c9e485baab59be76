// What the font chooser and the character picker share: the group of the seven family-class check
// boxes with "Alle Schriftklassen anzeigen", and the painting of a font list entry, which shows the
// class picture and the family's name in its own face. Nothing here keeps a font or a selection.
#pragma once

#include "foundation/settings/FontStuff.h"
#include "platform/vcl/Controls.h"
#include "ui/controls/panels/KalPanel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QPainter;
class TDataComboBox;
class QIcon;
class QRect;
class TImgButton;
class TMyCheckBox;

// The picture of a family kind (fkUnknown … fkSymbol), 16 × 16.
QIcon FontKindIcon(int32_t Kind);

// The classes every list offers after "Alle Schriftklassen anzeigen" in the character picker: all
// but the families of no class.
inline TFontKinds AllFontKindsButUnknown()
{
    return TFontKinds((1u << fkRoman) | (1u << fkSwiss) | (1u << fkModern) | (1u << fkScript) |
                      (1u << fkDecorative) | (1u << fkSymbol));
}
inline TFontKinds AllFontKinds() { return TFontKinds(0x7F); }

class TFontClassGroup : public TKalGroupBox {
public:
    explicit TFontClassGroup(QWidget* Owner = nullptr);

    // Checks the boxes of Kinds without reporting.
    void ShowKinds(TFontKinds Kinds);
    TFontKinds CheckedKinds() const;
    // The check box of a kind (fkUnknown … fkSymbol).
    TMyCheckBox* Box(int32_t Kind) const { return FBoxes[size_t(Kind)]; }

    TMyCheckBox *CBDontCare, *CBRoman, *CBSwiss, *CBModern, *CBScript, *CBDecorative, *CBSymbol;
    TImgButton* BtnAllFamilies;

    // A box was clicked by the user: its kind and whether it is checked now.
    std::function<void(int32_t Kind, bool Checked)> OnKindClick;
    TNotifyEvent OnAllFamilies;

private:
    std::array<TMyCheckBox*, 7> FBoxes{};
    bool FShowing = false;
};

// How a font list entry is painted. The chooser skips entries above the list's top and adds the
// plain name in parentheses only for script and decorative families or names drawn far above their
// line; the character picker paints every entry and adds it already for a name drawn slightly high.
enum class TFontItemMode { Chooser, CharPicker };

// Paints entry Name of kind Kind into Rect (the background and text colours are the painter's pen
// and brush as the list set them).
void DrawFontListItem(QPainter& Canvas, const QRect& Rect, const QString& Name, int32_t Kind, TFontItemMode Mode);

// Fills Box with the installed families of Kinds (each with its kind as datum) and Current, also
// when Current is not installed, and selects Current (nothing when it is empty).
void FillFontFamilyBox(TDataComboBox* Box, TFontKinds Kinds, const QString& Current);
