// "Informationen zum Bild:": the modal dialog in which the user edits one picture. It shows the
// source frame, one panel per effect of the chain and the output frame in a group of collapsible
// panels, and a preview of the source picture (with the cut-out frame), of the picture after the
// selected effect, or of the final picture. Effects are added from the effect menu, re-ordered by
// dragging their panels and deleted with their header buttons; colours are picked from the preview.
//
// The dialog edits a working copy; the caller's picture changes only on "Übernehmen". One form
// serves every run (PictureDialog()); Execute runs it modally. Begin and Finish are the two halves of
// a run around the modal loop, for callers and tests that drive the form themselves.
#pragma once

#include "foundation/settings/Basics.h"
#include "platform/gdi/WinTypes.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <cstdint>
#include <memory>

class QMenu;
class QScrollArea;
class TBildFilterBasis;
class TDragablePanel;
class TDragablePanelGroup;
class TExtDialog;
class TFraBFAusgabe;
class TFraBFOriginal;
class TGPBitmap;
class TImageInfos;
class TImgButton;
class TImgSpeedBtn;
class TInfoLabel;
class TKalColorBox;
class TMyRadioButton;
class TMyUpDown;

class TDlgBildQuelle : public QDialog, public TObject {
public:
    enum TShowImage : uint8_t { siOriginal, siEffekt, siAusgabe };

    explicit TDlgBildQuelle(QWidget* Parent = nullptr);
    ~TDlgBildQuelle() override;

    // True when the user closed with "Übernehmen"; ImageInfos then holds the edited picture. With
    // Seriendruck the output frame offers its no-picture fill and the registry of mail-merge
    // pictures follows the picture.
    static bool Execute(TImageInfos* ImageInfos, bool Seriendruck);

    void Begin(TImageInfos* ImageInfos, bool Seriendruck);
    // Ends a run with the modal result; true (and ImageInfos updated) for mrYes.
    bool Finish(int32_t ModalResult);

    // ---- what a run works on
    TImageInfos* WorkingCopy() const { return FImageInfos.get(); }
    bool Changed() const { return FChanged; }
    TShowImage ShowImage() const { return FShowImage; }
    void SetShowImage(TShowImage Value);
    TBildFilterBasis* AktEffekt() const { return FAktEffekt; }
    TBildFilterBasis* PickEffekt() const { return FColPickEffekt; }
    const TRect& BmpRect() const { return FBmpRect; }
    const TRect& PicRect() const { return FPicRect; }
    double Zoom() const { return FZoom; }

    // Appends an effect of the code (2 to 38) as the effect menu does.
    void EffektMenuClick(int32_t Code);
    void BtnVerwerfenClick();

    // ---- the form's parts
    TMyRadioButton *RBOriginal, *RBEffekt, *RBAusgabe;
    TInfoLabel* TxtZoom;
    TMyUpDown* UDZoom;
    QScrollArea* SBBild;
    QWidget* PBBild; // the paint box of the preview
    TImgSpeedBtn* BtnAddEffekt;
    TDragablePanelGroup* DPGEffekte;
    TImgButton *BtnUebernehmen, *BtnVerwerfen;
    QMenu* PMAddEffekt;
    std::unique_ptr<TExtDialog> DlgDeleteFilter;
    std::unique_ptr<TExtDialog> DlgDoCancel;
    TFraBFOriginal* FraBFOriginal() const { return FFraBFOriginal; }
    TFraBFAusgabe* FraBFAusgabe() const { return FFraBFAusgabe; }

    // ---- the preview's mouse and paint handling (TPicturePreview forwards here)
    // Computes the picture the preview shows when it changed; PBBildPaint then draws it.
    void PreparePreview();
    void PBBildPaint(QPainter& Canvas);
    void PBBildMouseDown(Qt::MouseButton Button, Qt::MouseButtons Buttons, int32_t X, int32_t Y);
    void PBBildMouseMove(Qt::MouseButtons Buttons, int32_t X, int32_t Y);
    void PBBildMouseUp(Qt::MouseButton Button, int32_t X, int32_t Y);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void reject() override {}
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    // Where the preview draws Bitmap inside the paint box's Client rectangle.
    QRect PreviewArea(const QRect& Client, TGPBitmap* Bitmap) const;
    void AddEffektPanel(TBildFilterBasis* Effekt);
    void BuildEffektPanels();
    void SetPickEffekt(TBildFilterBasis* Effekt);
    void CancelPick();
    void UpdateBitmapInfo();
    void ApplyZoom();
    // Drops the working copy's output and the kept preview, and repaints.
    void InvalidatePicture();
    void EffektChanged();
    void OriginalImageChanged();
    void ColorPickerRequest(TImgSpeedBtn* Button, TKalColorBox* ColorBox, TBildFilterBasis* Effekt);
    void PanelSelected(TDragablePanel* Panel);
    void PanelCanDelete(TDragablePanel* Panel, bool& Allowed);
    void PanelDelete(TDragablePanel* Panel);
    void PanelDraged(TDragablePanel* Panel);
    // The picture the preview shows now (owned by the working copy), or nullptr.
    TGPBitmap* PreviewBitmap();
    bool PicturePoint(int32_t X, int32_t Y, int32_t& BX, int32_t& BY) const;
    QRect VisiblePreview() const;
    TRect FrameInPreview() const;

    std::unique_ptr<TImageInfos> FImageInfos;
    TImageInfos* FTarget = nullptr;
    bool FSeriendruck = false;
    bool FChanged = false;
    TShowImage FShowImage = siOriginal;
    TGPBitmap* FOrgBitmap = nullptr;
    int32_t FBmpWidth = 0;
    int32_t FBmpHeight = 0;
    TRect FBmpRect;
    TRect FPicRect;
    THitArea FHitArea = haNoHit;
    int32_t FMouseX = 0;
    int32_t FMouseY = 0;
    double FFaktorX = 0;
    double FFaktorY = 0;
    double FZoom = 1.0;
    TBildFilterBasis* FAktEffekt = nullptr;
    QPointer<TImgSpeedBtn> FColorPicker;
    QPointer<TKalColorBox> FColorBox;
    TBildFilterBasis* FColPickEffekt = nullptr;
    TFraBFOriginal* FFraBFOriginal;
    TFraBFAusgabe* FFraBFAusgabe;
    // The preview as last painted (picture only, without the cut-out frame); kept until something
    // changes, so that a repaint draws no effect again.
    QImage FShown;
    bool FShownValid = false;
    bool FPreparing = false;
};

// The program-wide form, made on first use.
TDlgBildQuelle* PictureDialog();
void DonePictureDialog();
