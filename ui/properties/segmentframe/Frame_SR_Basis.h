// What the two segment editors share: the source pages with the section list and its preview, the
// rotation buttons, the mirror boxes and the two buttons that close the balloon they sit in
// ("Übernehmen" 6, "Verwerfen" 7). An editor edits its segment in place and reports every change
// through OnChanged; Cancel brings back the state the segment had when SetInfos started the edit.
#pragma once

#include "fields/graphic/segmentframe/SegmentRahmen.h"
#include "platform/vcl/VclTypes.h"

#include <QWidget>

#include <memory>

class QLabel;
class TDataComboBox;
class TImgButton;
class TImgSpeedBtn;
class TMyCheckBox;
class TMyPageControl;
class TMyRadioButton;
class TMyTabSheet;
class TPaintBox;
class QVBoxLayout;

class TFraSRBasis : public QWidget, public TObject {
public:
    TNotifyEvent OnChanged;

    // Ends an edit keeping the segment's state.
    void Apply();
    // Ends an edit bringing back the state at its start.
    void Cancel();
    // Whether an edit runs (SetInfos was called and neither Apply nor Cancel since).
    virtual bool Editing() const = 0;

    TMyPageControl* PCQuelle;
    TMyTabSheet *TSBitmap, *TSMetafile;
    QLabel* Label2;
    TDataComboBox* CBBmpSource;
    TPaintBox* BPBitmap;
    TImgSpeedBtn *BtnMetafileEdit, *BtnMetafileDel;
    TPaintBox* PBMetafile;
    QLabel* Label1;
    TMyRadioButton *RBRot0, *RBRot90, *RBRot180, *RBRot270;
    TMyCheckBox *CBFlipHorz, *CBFlipVert;
    TImgButton *BtnUebernehmen, *BtnVerwerfen;

protected:
    explicit TFraSRBasis(QWidget* AOwner);

    // The segment being edited (nil outside an edit) and the frame it belongs to.
    virtual TSRSegmentInfo* Infos() const = 0;
    TSegmentRahmen* FRahmen = nullptr;
    // Section value of the list's datum written to the segment(s).
    virtual void WriteSection(intptr_t Section) = 0;
    virtual void RestoreOld() = 0;
    virtual void DropOld() = 0;
    // Fills the controls from the segment with FUpdate set; SectionValue selects the list item.
    void FillControls(intptr_t SectionValue);
    void Changed();
    // The layout below the page control, for the side editor's output choice.
    QVBoxLayout* FBody;
    bool FUpdate = false;

private:
    void PaintSection(QPainter& Canvas, const QRect& Rect);
    // The segment's own graphic, or what the page is for while it has none.
    void PaintMetafile(QPainter& Canvas, const QRect& Rect);
};
