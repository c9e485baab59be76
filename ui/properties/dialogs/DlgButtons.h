// The button row every field dialog docks at its right edge: preview, apply, reset, take over and
// close, discard and close, help, and four small buttons that move the dialog into a corner of the
// screen. The row reports every button except the corner ones through OnBtnClick; it neither
// applies nor restores anything itself (the dialog's protocol does, FeldDialog.h).
#pragma once

#include "platform/vcl/Controls.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>

class TExtDialog;
class TImgButton;

enum TFraDlgBtnType : uint8_t { fdbPreview, fdbOpenChange, fdbReset, fdbCloseChange, fdbCancel, fdbHelp };
using TFraDlgBtnClick = std::function<void(TObject* Sender, TFraDlgBtnType BtnType)>;

enum TDlgCorner : uint8_t { dcTopLeft, dcTopRight, dcBottomLeft, dcBottomRight };
// Where a window of Size goes for a corner of WorkArea (left and top).
QPoint DlgCornerPos(const QRect& WorkArea, QSize Size, TDlgCorner Corner);

class TFraDlgButtons : public TCustomControlBase {
public:
    explicit TFraDlgButtons(QWidget* Owner = nullptr);
    ~TFraDlgButtons() override;

    // Apply, reset and take-over follow Enabled; preview only without the automatic preview.
    // Discard, help and the corner buttons stay enabled. (The row itself stays enabled.)
    void SetEnabled(bool Enabled);
    // True when nothing is unapplied; otherwise asks "Verwerfen?" and answers Yes.
    bool CanClose();

    TImgButton *BtnTopLeft, *BtnTopRight, *BtnButtomLeft, *BtnButtonRight;
    TImgButton *BtnVorschau, *BtnZuweisen, *BtnReset, *BtnUebernehmen, *BtnVerwerfen, *BtnHilfe;
    std::unique_ptr<TExtDialog> DlgDoCancel;

    TFraDlgBtnClick OnBtnClick;

private:
    void BtnClick(TFraDlgBtnType BtnType);
    void MoveToCorner(TDlgCorner Corner);
};
