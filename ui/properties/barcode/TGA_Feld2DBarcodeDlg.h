// The property dialog of the two-dimensional barcode field, "Eigenschaften des 2D-Codefeldes:": the
// content frame (type, content, margins, data cleaning, placement), the options frame with one page
// of library options per type family and the GS1 plain-text options, and the shared font, position
// and snap-point frames. Every edit goes into the field at once; the content is reported 500 ms after
// the last keystroke.
#pragma once

#include "platform/rtl/Object.h"
#include "ui/controls/ExtDialog.h"
#include "ui/properties/dialogs/FeldDialog.h"

#include <QWidget>

#include <memory>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QPushButton;
class QTimer;
class TBarcodeMergeBar;
class TFeld2DBarcode;
class TKalColorBox;
class TMyRichEdit;
class TFloatInput;
class TIntInput;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraSchrift;

class TFraObj2DBarcode : public QWidget, public TObject {
public:
    explicit TFraObj2DBarcode(QWidget* Parent = nullptr);
    void SetInfos(TFeld2DBarcode* Feld);
    TFeld2DBarcode* Feld() const { return FFeld; }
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
    TKalColorBox *CBBarColor, *CBBackColor;
    // The merge-field button and the record bar above the content.
    TBarcodeMergeBar* MergeBar;
    // The content; references »name« are underlined and can only be deleted whole.
    TMyRichEdit* REText;
    QPushButton* BtnAutoText;
    TFloatInput *FIHorzAbstand, *FIVertAbstand;
    QCheckBox* CBOhneBlanks;
    QLineEdit* EdtOhneTrenner;
    QWidget* PnLage;
    QComboBox *CBLageHorz, *CBLageVert;
    QTimer* Timer1;

private:
    void Changed();
    TFeld2DBarcode* FFeld = nullptr;
    bool FUpdating = false;
    std::unique_ptr<TExtDialog> MsgRangeError;
};

class TFraBarcode2DOptionen : public QWidget, public TObject {
public:
    explicit TFraBarcode2DOptionen(QWidget* Parent = nullptr);
    void SetInfos(TFeld2DBarcode* Feld);
    TFeld2DBarcode* Feld() const { return FFeld; }
    // Shows the options page of the type; false when the type has no options.
    bool ChangeBarcodeType(int32_t Type);

    TNotifyEvent OnChanged;
    // The user typed in one of the two PDF417 count inputs, before the value is taken over.
    TNotifyEvent OnInputChanged;

    QStackedWidget* PageControl1;
    QComboBox *CBQRGroesse, *CBQRKorrektur, *CBMQRVersion, *CBMQRKorrektur, *CBDMGroesse, *CBAztGroesse,
        *CBAztKorrektur, *CBC1Version, *CBMCMode, *CBGMGroesse, *CBGMKorrektur, *CBKlartext;
    QCheckBox *CBDMNurQuadrat, *CPAIPraefix;
    TIntInput *IIPDFSpalten, *IIPDFPZiffern;
    QRadioButton *RBPDFSpaltenAuto, *RBPDFSpaltenAnz, *RBPDFPZiffernAuto, *RBPDFPZiffernAnz;
    QPlainTextEdit* PMAIPraefixe;
    // The size and correction panels of QR Code and Data Matrix; the GS1 types show them on their page.
    QWidget *PnQROptionen, *PnDMOptionen;
    // The check panel of the AI prefix texts, open only for plain text on the left or right.
    QWidget* PnAIPraefix;
    QLabel* LbAISyntax;

private:
    void UpdateAIPraefix();
    // Moves Panel into row Row of Page's form (nothing when it is there already).
    void PlacePanel(QWidget* Panel, QWidget* Page, int Row);
    // One PDF417 choice: "Automatisch" stores Auto, "Anzahl:" the number of the input (Min to Max).
    TIntInput* AutoOrCount(const QString& Label, int Min, int Max, int Auto, QRadioButton*& RBAuto,
                           QRadioButton*& RBAnz, std::function<void(int)> Store);
    // A list of (text, value) items bound to a field property.
    QComboBox* OptionList(QWidget* Page, const QString& Label, const std::vector<std::pair<QString, int>>& Items,
                          std::function<void(int)> Store);
    TFeld2DBarcode* FFeld = nullptr;
    bool FUpdating = false;
    std::vector<std::function<void()>> FShow;
    QWidget *FPages[9] = {};
    // "Fehlerhafter Wert!" with the range of the count input that was left with a value outside it.
    std::unique_ptr<TExtDialog> MsgRangeError;
};

class TDlgFeld2DBarcode : public TFeldDialog {
public:
    explicit TDlgFeld2DBarcode(QWidget* Parent = nullptr);
    ~TDlgFeld2DBarcode() override;

    static bool Execute(TFeld2DBarcode* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeld2DBarcode* Instance();
    static void FillPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSStrichcodeInfos, *TSOptionen, *TSSchrift, *TSLageGroesse, *TSEinrastpunkt;
    TFraObj2DBarcode* FraObj2DBarcode;
    TFraBarcode2DOptionen* FraBarcode2DOptionen;
    TFraSchrift* FraSchrift;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

    // Options page for the types with options (its caption the type's name), font page for GS1 only.
    void UpdatePages();

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void PlaceFirst() override;
    QWidget* FirstControl() const override;
    void FlushInput() override;
    bool TakeOverAllowed() override;

private:
    TFeld2DBarcode* OrgFeld() const;
};
