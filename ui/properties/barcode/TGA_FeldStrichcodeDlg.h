// The property dialog of the linear barcode field, "Eigenschaften des Strichcodefeldes:", with its two
// frames: the content frame (type, content, margins, data cleaning, the human-readable line or the
// EAN options) and the add-on frame (text and place of the 2- or 5-digit add-on of EAN-13, UPC-A and
// UPC-E). Font, position and snap point come from the shared frames. The frames write every edit
// into the field at once; typed texts are reported 500 ms after the last keystroke.
#pragma once

#include "platform/rtl/Object.h"
#include "ui/controls/ExtDialog.h"
#include "ui/properties/dialogs/FeldDialog.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QToolButton;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class TBarcodeMergeBar;
class TFeldStrichcode;
class TKalColorBox;
class TMyRichEdit;
class TFloatInput;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraSchrift;

class TFraObjStrichcode : public QWidget, public TObject {
public:
    explicit TFraObjStrichcode(QWidget* Parent = nullptr);

    void SetInfos(TFeldStrichcode* Feld);
    TFeldStrichcode* Feld() const { return FFeld; }
    // Reports a typed content at once instead of after the pause.
    void FlushTyping();
    // Rebuilds the merge-field menu and the record bar after the data source or its record changed.
    void UpdateSeriendruck();
    // Inserts the reference »name« of the data source's field at the caret, protected as a whole.
    void InsertMergeField(int32_t FieldIdx);

    TNotifyEvent OnChanged;
    TNotifyEvent OnTypeChanged;
    // The record bar changed the current record or the preview switch; OnChanged follows.
    TNotifyEvent OnSDChanged;

    QComboBox* CBBarcodeType;
    // One line of content; references »name« are underlined and can only be deleted whole.
    TMyRichEdit* REText;
    // The merge-field button and the record bar above the content.
    TBarcodeMergeBar* MergeBar;
    QToolButton* TBSerInsert;
    QMenu* PMFields;
    QPushButton* BtnAutoText;
    TFloatInput *FIHorzAbstand, *FIVertAbstand, *FIVertTextAbst;
    QCheckBox *CBOhneBlanks, *CBCheckDigit, *CPKlartext, *CBShowStartStop, *CBEANNormHoehe, *CBHZIndikator;
    QLineEdit* EdtOhneTrenner;
    QStackedWidget* PageControl1;
    QWidget *TSNormal, *TSEAN;
    QRadioButton *RBTextOben, *RBTextUnten;
    QComboBox *CBTextHorzAusr, *CBEANVertLage;
    TKalColorBox *CBBarColor, *CBBackColor;
    QTimer* Timer1;

private:
    void Changed();
    void ShowTypeParts();
    TFeldStrichcode* FFeld = nullptr;
    bool FUpdating = false;
    std::unique_ptr<TExtDialog> MsgRangeError;
};

class TFraBarcodeZusatz : public QWidget, public TObject {
public:
    explicit TFraBarcodeZusatz(QWidget* Parent = nullptr);

    void SetInfos(TFeldStrichcode* Feld);
    TFeldStrichcode* Feld() const { return FFeld; }
    void FlushTyping();
    // Rebuilds the merge-field menu after the data source changed.
    void UpdateSeriendruck();
    void InsertMergeField(int32_t FieldIdx);

    TNotifyEvent OnChanged;

    TBarcodeMergeBar* MergeBar;
    QToolButton* TBZTSerInsert;
    QMenu* PMFields;
    // One line; a reference inserted from the menu is underlined and can only be deleted whole.
    TMyRichEdit* REZusText;
    QPushButton* BtnZTAutoText;
    QRadioButton *RBEANZusTextOben, *RBEANZusTextUnten;
    QTimer* Timer1;

private:
    TFeldStrichcode* FFeld = nullptr;
    bool FUpdating = false;
};

class TDlgFeldStrichcode : public TFeldDialog {
public:
    explicit TDlgFeldStrichcode(QWidget* Parent = nullptr);
    ~TDlgFeldStrichcode() override;

    static bool Execute(TFeldStrichcode* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldStrichcode* Instance();
    // The properties submenu of the field's context menu; "Code-Zusatz" only for the types with an add-on.
    static void FillPageMenu(QMenu* MenuItem, const TFeldStrichcode* Feld);

    TMyTabSheet *TSStrichcodeInfos, *TSZusatz, *TSSchrift, *TSLageGroesse, *TSEinrastpunkt;
    TFraObjStrichcode* FraObjStrichcode;
    TFraBarcodeZusatz* FraBarcodeZusatz;
    TFraSchrift* FraSchrift;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

    // Shows the add-on page only for EAN-13, UPC-A and UPC-E.
    void UpdateAddOnPage();

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void PlaceFirst() override;
    QWidget* FirstControl() const override;
    void FlushInput() override;
    bool TakeOverAllowed() override;

private:
    TFeldStrichcode* OrgFeld() const;
};
