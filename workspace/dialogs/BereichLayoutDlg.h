// The region dialog: a label region's four inner margins, its background fill and its font. Accepting
// records the region for undo and writes margins, fill and the parent-font choice back; "Verwerfen"
// leaves the region as it was. The form is made on first use and kept.
//
// The dialog holds a copy of the region's fill, which the compact fill button edits, and the
// parent-font choice itself.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>

#include <functional>
#include <memory>

class TExtDialog;
class TFillInfo;
class TFloatInput;
class TFraFuellung3;
class TImgButton;
class TKalGroupBox;
class TLayoutBereich;
class TMyCheckBox;
class QVBoxLayout;

class TDlgBereichLayout : public QDialog, public TObject {
public:
    using TSetBereichLayout = std::function<void(TDlgBereichLayout* Sender, TLayoutBereich* Bereich)>;

    explicit TDlgBereichLayout(QWidget* Parent = nullptr);
    ~TDlgBereichLayout() override;

    static bool Execute(TLayoutBereich* LayoutBereich, const TSetBereichLayout& OnSetBereichLayout,
                        bool ZeigeAlleSeiten, TLayoutBereich* Bereich);
    // Steps before and after the modal run.
    void Vorbereiten(TLayoutBereich* LayoutBereich, const TSetBereichLayout& OnSetBereichLayout, bool ZeigeAlleSeiten,
                     TLayoutBereich* Bereich);
    bool Abschluss(int32_t ModalResult);
    void RangeError(TObject* Sender, const QString& MinValue, const QString& MaxValue);

    TKalGroupBox* GBRaender;
    TFloatInput *FILinks, *FIOben, *FIRechts, *FIUnten;
    TKalGroupBox* FraFuellung;
    TFraFuellung3* FraFuellung3;
    TKalGroupBox* FraSchrift;
    TMyCheckBox* CBWieBlatt;
    TMyCheckBox* CBAlleSeiten;
    TImgButton *BtnUebernehmen, *BtnVerwerfen, *BtnHilfe;
    std::unique_ptr<TExtDialog> MsgRangeError;
    TLayoutBereich* FBereich = nullptr;
    // The working copy of the region's fill that the fill frame edits.
    TFillInfo* Fuellung() const { return FFuellung.get(); }

private:
    TLayoutBereich* FLayoutBereich = nullptr;
    std::unique_ptr<TFillInfo> FFuellung;
};
