// The columns of a table: a strip of column tabs (number and title; a tab dragged elsewhere moves
// its column with its texts), buttons to append, insert and remove columns, and every setting of
// the chosen column: title, width (fixed, relative or automatic), line breaks, fill mode, and the
// font and alignment of its header and of its contents. After a change of the columns or a title,
// SpChanged tells the host to refresh the contents grid.
#pragma once

#include "fields/table/ui/TabFrame.h"

#include "platform/vcl/Colors.h"
#include "platform/vcl/VclTypes.h"

class QLabel;
class QTableWidget;
class TCustomEditBase;
class TDataComboBox;
class TExtDialog;
class TFontInfo;
class TImgButton;
class TKalGroupBox;
class TTabSpalte;

// The named colours of the column font lists (Windows colours) with their German names; the list
// ends with "Weitere Farben ...".
int32_t TabFarbenAnzahl();
TColor TabFarbe(int32_t Index);
QString TabFarbName(int32_t Index);

class TFraTabSpalten : public TTabFrame {
public:
    explicit TFraTabSpalten(QWidget* Owner = nullptr);
    ~TFraTabSpalten() override;

    // Shows column Index in the controls.
    void ShowSpalte(int32_t Index);
    int32_t SpIndex() const { return FSpIndex; }
    bool SpChanged() const { return FSpChanged; }
    void ClearSpChanged() { FSpChanged = false; }

    // The header or contents font group of a column.
    struct TFontGruppe {
        TKalGroupBox* Gruppe;
        TMyCheckBox *CBArt, *CBStyle, *CBGroesse, *CBFarbe;
        TDataComboBox *CoBArt, *CoBStyle, *CoBFarbe;
        TFloatInput* FIGroesse;
        TMyRadioButton *RBLinks, *RBZentriert, *RBRechts, *RBOben, *RBMittig, *RBUnten;
    };

    QTableWidget* SGSpalten;
    TImgButton *BtnSpHinzufuegen, *BtnSpEinfuegen, *BtnSpEntfernen;
    TKalGroupBox* GBSpalte;
    TCustomEditBase* EdtTitel;
    QLabel* LbQuelle;
    TDataComboBox* CBQuelle;
    TMyRadioButton *RBBreiteFest, *RBBreiteRelativ, *RBBreiteAuto;
    TFloatInput *FIBreiteFest, *FIBreiteRelativ, *FIBreiteMax;
    TMyCheckBox* CBSpWordBreak;
    TMyRadioButton *RBFueKomplett, *RBFueEinzeln;
    TMyCheckBox* CBFueAuchSpK;
    TFontGruppe SpK{}, Inh{};
    std::unique_ptr<TExtDialog> DlgLoeschen;

    void AddClick();
    void InsertClick();
    void RemoveClick();
    void ColumnMoved(int32_t From, int32_t To);

protected:
    void ShowInfos() override;

private:
    void BuildFontGruppe(TFontGruppe& G, const QString& Caption, bool Kopf);
    void ShowFontGruppe(TFontGruppe& G, const TFontInfo* Font, bool Kopf);
    void ShowFarbe(TDataComboBox* Box, uint32_t Argb);
    void FarbeChange(TFontGruppe& G, bool Kopf);
    TFontInfo* GruppenFont(bool Kopf) const;
    void FillStrip();
    void FitStripHeight();
    void SelectStrip(int32_t Index);
    void SpaltenGeaendert();
    void UpdateBreite();

    int32_t FSpIndex = 0;
    TTabSpalte* FSpalte = nullptr;
    bool FSpChanged = false;
};
