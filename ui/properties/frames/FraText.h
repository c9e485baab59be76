// The text input frame: the text of a text-bearing field (form and shape fields) in a memo with the
// font tool panel. Every keystroke is stored in the field at once; the change is reported 500 ms
// after the last one. The frame keeps no copy: undo and cancel belong to its host.
#pragma once

#include "platform/vcl/Controls.h"

#include <QString>

class TFeldTextBasis;
class TFraSchrift;
class TFraTextInfos;
class TKalGroupBox;
class TPromptMemo;
class TSchriftWerkzeuge;
class TTimer;

class TFraText : public TCustomControlBase {
public:
    explicit TFraText(QWidget* Owner = nullptr);
    ~TFraText() override;

    // Binds the field and the host's font and text direction frames (either may be nil), and shows
    // the text with Prompt while it is empty.
    void SetInfos(TFeldTextBasis* OrgFeld, TFraSchrift* FraSchrift, TFraTextInfos* FraTextInfos,
                  const QString& Prompt);
    // Drops the field's laid-out characters and reports the change.
    void NotifyChange();
    void UpdateMemoFont();

    TKalGroupBox* GBText;
    TSchriftWerkzeuge* PnSchrift;
    TPromptMemo* MmText;
    TTimer* Timer1;

    TNotifyEvent OnChange;

private:
    void MemoChanged();
    void TimerFired();

    TFeldTextBasis* FOrgFeld = nullptr;
    TFraSchrift* FFraSchrift = nullptr;
    TFraTextInfos* FFraTextInfos = nullptr;
    bool FUpdating = false;
};
