// The text formatting frame of the graphic-text field: the direction of its text (normal, turned
// either way, rotated by an angle, vertical, along a curve), the curve settings and the alignment.
// The smaller sibling of the text direction frame (FraTextInfos.h): no form-related directions, no
// line-break replacement, one alignment model, and circular text is not offered (a text that is
// already circular shows its circle page without the group). Every change goes into the settings at
// once and is reported; the frame keeps no copy.
#pragma once

#include "fields/text/ui/TextRichtungFrame.h"

#include <QString>

class TDataComboBox;
class TKalGroupBox;

class TFraTextFormatierung : public TTextRichtungFrame {
public:
    explicit TFraTextFormatierung(QWidget* Owner = nullptr);
    ~TFraTextFormatierung() override;

    // Shows Info (edited in place).
    void SetInfos(TTextInfo* Info);
    // "Senkrecht" and "Geschwungen" are offered exactly while Text holds no line break.
    void UpdateTextRichtungen(const QString& Text);
    bool Updating() const { return FChanging; }

    TKalGroupBox* GBAAusrichtung;
    TDataComboBox *CBHorzAusrichtung, *CBVertAusrichtung;

    TNotifyEvent OnChangeFormat;

protected:
    void Report() override;
    void UpdateControls() override;
};
