// "Segment-Rahmen bearbeiten ...": the tool window in which a segment frame is built from a picture.
// Left, the picture is chosen, zoomed and divided: two division lists and guide lines dragged over the
// picture, and a transparent rectangle marked with the mouse. Right, the segment counts and fixed
// sizes, and the frame at 40 %; clicking one of its corner or side cells opens that segment's editor
// in a balloon beside the cell.
//
// Every run works on a copy of the caller's frame. The window has no control that accepts, so the
// caller's frame is never changed: it is a preview tool. One window serves every run
// (SegmentRahmenDialog()); Begin and Finish are the two halves of a run around the modal loop.
#pragma once

#include "fields/graphic/segmentframe/SegmentRahmen.h"
#include "foundation/settings/Basics.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class TBalloonDialog;
class TDataComboBox;
class TExtDialog;
class TFloatInput;
class TFraSR_Ecke;
class TFraSR_Seite;
class TImgButton;
class TImgSpeedBtn;
class TInfoLabel;
class TIntInput;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TMyUpDown;
class TPaintBox;

struct TFieldKind;

// The segment frame's parts in a kind's description (the decorative frame's): the main window's
// segment frame button and the tool window with its segment editors in the dialog check (added to the
// description's windows, which the caller sets anew before).
void RegisterSegmentRahmen(TFieldKind& Kind);

class TDlgSegmentRahmen : public QDialog, public TObject {
public:
    explicit TDlgSegmentRahmen(QWidget* Parent = nullptr);
    ~TDlgSegmentRahmen() override;

    // Runs the window on a copy of SegmentRahmen; true (and the frame changed) only for result 6.
    static bool Execute(TSegmentRahmen* SegmentRahmen, QWidget* Owner = nullptr);
    void Begin(TSegmentRahmen* SegmentRahmen);
    bool Finish(int32_t ModalResult);

    // ---- what a run works on
    TSegmentRahmen* WorkingCopy() const { return FSegmentRahmen.get(); }
    const std::vector<int32_t>& VertLines() const { return FVertLines; }
    const std::vector<int32_t>& HorzLines() const { return FHorzLines; }
    int32_t VertCenter() const { return FVertCenter; }
    const TRect& BmpRect() const { return FBmpRect; }
    const TRect& TransRectEdit() const { return FTransRect; }
    int32_t AktCol() const { return FAktCol; }
    int32_t AktRow() const { return FAktRow; }
    double Zoom() const { return FZoom; }
    // The cell's editor in the balloon beside it, as a click on the preview opens it.
    void OpenSegmentEditor(int32_t Col, int32_t Row);

    // ---- the window's parts
    TImgButton *BtnGetBitmap, *BtnDelBitmap;
    // "Übernehmen" closes with 6 and hands the work to the caller; "Verwerfen" (and Escape) drops it.
    TImgButton *BtnUebernehmen, *BtnVerwerfen;
    TKalPanel* PnZoom;
    TInfoLabel* TxtZoom;
    TMyUpDown* UDZoom;
    TMyCheckBox* CBTransRect;
    TKalPanel* PnTransRect;
    TInfoLabel* TxtTransRect;
    TImgSpeedBtn* BtnTransRect;
    TDataComboBox *CBHorzAufteilung, *CBVertAufteilung;
    QScrollArea* SBBitmap;
    TPaintBox* PBBitmap;
    TIntInput *IIHorzSegmente, *IIVertSegmente;
    TKalGroupBox* GBFesteGroessen;
    TFloatInput *FICornerSize, *FIVMiddelSize, *FIHMiddelSize;
    TKalPanel *PnVMiddelSize, *PnHMiddelSize;
    TPaintBox* PBRahmen;
    std::unique_ptr<TExtDialog> DlgRemoveBitmap;
    std::unique_ptr<TBalloonDialog> BalloonDialog1;
    TFraSR_Ecke* FFraSR_Ecke;
    TFraSR_Seite* FFraSR_Seite;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool HasPicture() const { return FSegmentRahmen && FSegmentRahmen->ImageInfos(); }
    void BuildLeft(QWidget* Panel);
    void BuildRight(QWidget* Panel);
    void WireEvents();
    void FillDivisionList(TDataComboBox* List, bool Digits);
    void DrawDivisionItem(TDataComboBox* List, int32_t Index, const TRect& Rect, QPainter* Canvas, bool Digits);
    void DivisionChanged(bool Horz);
    void ResizeLines();
    void UpdateTransPanel();
    void LayoutView();
    void RefreshViews();
    void GetBitmap();
    void DelBitmap();

    // ---- source view
    void PaintBitmap(QPainter& Canvas, const QRect& Client);
    void CalcRuler(bool Horz, const QRect& Client);
    void PaintRuler(QPainter& Canvas, bool Horz, const QRect& Client);
    void BitmapMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void BitmapMouseMove(TShiftState Shift, int32_t X, int32_t Y);
    void BitmapMouseUp(TMouseButton Button, int32_t X, int32_t Y);
    void WriteLine(bool Horz, int32_t Index, float P);
    QRect TransFrame() const;

    // ---- frame preview
    void PaintRahmen(QPainter& Canvas, const QRect& Client);
    void RahmenMouseMove(int32_t X, int32_t Y);
    void ClearHighlight();

    TSegmentRahmen* FTarget = nullptr; // the caller's frame
    std::unique_ptr<TSegmentRahmen> FSegmentRahmen;
    double FFaktorX = 1, FFaktorY = 1;
    THitArea FHitArea = haNoHit;
    int32_t FMouseX = 0, FMouseY = 0;
    double FZoom = 1.0;
    int32_t FBmpWidth = 0, FBmpHeight = 0;
    bool FEditTrans = false;
    TRect FTransRect;
    TRect FBmpRect;
    std::vector<int32_t> FHorzLines;
    int32_t FHorzCenter = 0;
    int32_t FHorzHit = -1;
    std::vector<int32_t> FVertLines;
    int32_t FVertCenter = 0;
    int32_t FVertHit = -1;
    bool FDragging = false;
    bool FUpdate = false;
    int32_t FAktCol = -1, FAktRow = -1;
    TRect FAktRect;
};

// The one window of the program, made on first use with Owner as its parent.
TDlgSegmentRahmen* SegmentRahmenDialog(QWidget* Owner = nullptr);
