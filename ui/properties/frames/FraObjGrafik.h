// The frame "Eigenschaften der Grafik" of a graphic field: loads the vector picture (WMF or EMF) from a
// file or from the clipboard and chooses whether it keeps its aspect ratio or fills the field. The
// clipboard button follows the clipboard: it is enabled exactly while the clipboard holds a metafile or
// a list of files with one. A file that holds no drawable metafile is refused with a German message; the
// field then keeps its picture and the names of its file.
#pragma once

#include "platform/vcl/Controls.h"

#include <functional>

class TFeldGrafik;
class TImgButton;
class TKalGroupBox;
class TMyRadioButton;

class TFraObjGrafik : public TCustomControlBase {
public:
    explicit TFraObjGrafik(QWidget* Owner = nullptr);
    ~TFraObjGrafik() override;

    // Binds the field and shows its display mode; reports nothing.
    void SetInfos(TFeldGrafik* Feld);
    TFeldGrafik* Feld() const { return FFeld; }

    TImgButton* BtnDatei;
    TImgButton* BtnZwischenablage;
    TKalGroupBox* GBAnzeige;
    TMyRadioButton* RBScale;
    TMyRadioButton* RBStretch;

    TNotifyEvent OnGrafikChanged;

    void BtnDateiClick();
    void BtnZwischenablageClick();
    // Loads the file into the field, or shows why not; true when the field took it.
    bool LadeDatei(const QString& FileName);
    // The clipboard changed: the clipboard button follows it.
    void ClipboardChanged();

    // Shows a refused file's message; a hook so that tests need no modal run.
    static std::function<void(QWidget* Parent, const QString& Text)>& ShowErrorHook();

private:
    void DoGrafikChanged();

    TFeldGrafik* FFeld = nullptr;
    bool FUpdating = false;
};
