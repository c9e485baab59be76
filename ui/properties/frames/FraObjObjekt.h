// The frame "Eigenschaften des Objektes" of an object field. Embedded objects cannot be made, edited or
// pasted here: those buttons stay disabled under a German note. What works is choosing whether the
// object keeps its aspect ratio or fills the field, and removing the object's data from the field.
#pragma once

#include "foundation/styles/StyleTypes.h"
#include "platform/vcl/Controls.h"

class QLabel;
class TFeldObjekt;
class TImgButton;
class TKalGroupBox;
class TMyRadioButton;

class TFraObjObjekt : public TCustomControlBase {
public:
    explicit TFraObjObjekt(QWidget* Owner = nullptr);
    ~TFraObjObjekt() override;

    // Binds the field and shows its display mode and whether it holds an object; reports nothing but
    // the caption.
    void SetInfos(TFeldObjekt* Feld);
    TFeldObjekt* Feld() const { return FFeld; }

    TImgButton* BtnBearbeiten;
    TImgButton* BtnDatei;
    TImgButton* BtnZwischenablage;
    TImgButton* BtnLoeschen;
    QLabel* LbHinweis;
    TKalGroupBox* GBAnzeige;
    TMyRadioButton* RBScale;
    TMyRadioButton* RBStretch;

    TNotifyEvent OnObjektChanged;
    TFrameChangeCaption OnChangeCaption;

    void BtnLoeschenClick();

private:
    void DoObjektChanged();
    void UpdateCaption();
    void UpdateButtons();

    TFeldObjekt* FFeld = nullptr;
    bool FUpdating = false;
};
