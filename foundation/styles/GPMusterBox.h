// The texture picker: a list of the library's textures with a sample of each beside its name, and
// a button "Hinzufügen ..." that adds a picture file to the library (copied into the pattern folder).
#pragma once

#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/panels/KalPanel.h"

class TGPTexture;

class TGPMusterBox : public TKalPanel {
public:
    explicit TGPMusterBox(QWidget* AOwner = nullptr);

    void Reload();
    // Adds the file to the library, lists it at its sorted place, selects it and notifies.
    void LoadAndAddBitmap(const QString& FileName);
    // What the add-file dialog does with a confirmed file: a file from another folder is first
    // copied into Path under a free name.
    void AddChosenFile(const QString& FileName);

    bool AutoLoad() const { return FAutoLoad; }
    void SetAutoLoad(bool Value) { FAutoLoad = Value; }
    int32_t BtnWidth() const { return FImgButton->width(); }
    void SetBtnWidth(int32_t Value);
    int32_t ItemIndex() const { return FComboBox->ItemIndex(); }
    void SetItemIndex(int32_t Value);
    QString Path() const { return FPath; }
    void SetPath(const QString& Value) { FPath = Value; }
    QString Text() const;
    void SetText(const QString& Value);
    TGPTexture* Texture() const;
    void SetTexture(TGPTexture* Value);
    bool DoNotify() const { return FDoNotify; }
    void SetDoNotify(bool Value) { FDoNotify = Value; }

    TNotifyEvent OnChange;
    TNotifyEvent OnBtnClick;

    TDataComboBox* ComboBox() const { return FComboBox; }
    TImgButton* Button() const { return FImgButton; }

    // The child controls' events.
    void ComboBoxClick(TObject* Sender);
    void ButtonClick(TObject* Sender);
    void ComboBoxDrawItem(TObject* Control, int32_t Index, const TRect& Rect, TOwnerDrawState State, QPainter* Canvas);

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Notify();
    void Arrange();
    void RunAddFileDialog();

    TDataComboBox* FComboBox;
    TImgButton* FImgButton;
    int32_t FItemIndex = -1;
    bool FAutoLoad = false;
    bool FDoNotify = true;
    QString FPath;
};
