// The text formatting frame of the graphic-text field: the direction of its text (normal, turned
// either way, rotated by an angle, vertical, along a curve), the curve settings and the alignment.
// The smaller sibling of the text direction frame (FraTextInfos.h): no form-related directions, no
// line-break replacement, one alignment model, and circular text is not offered (a text that is
// already circular shows its circle page without the group). Every change goes into the settings at
// once and is reported; the frame keeps no copy.
#pragma once

#include "platform/vcl/Controls.h"

#include <QString>

class QStackedWidget;
class TDataComboBox;
class TFloatInput;
class TIntInput;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TMyRadioButton;
class TTextInfo;

class TFraTextFormatierung : public TCustomControlBase {
public:
    explicit TFraTextFormatierung(QWidget* Owner = nullptr);
    ~TFraTextFormatierung() override;

    // Shows Info (edited in place).
    void SetInfos(TTextInfo* Info);
    TTextInfo* Info() const { return FInfo; }
    // "Senkrecht" and "Geschwungen" are offered exactly while Text holds no line break.
    void UpdateTextRichtungen(const QString& Text);
    bool Updating() const { return FUpdating; }

    TKalGroupBox* GBRichtung;
    TMyRadioButton *RBRichtNormal, *RBRichtNachUnten, *RBRichtNachOben, *RBRichtGedreht, *RBRichtSenkrecht;
    TMyRadioButton *RBRichtKreisfoermig, *RBRichtGeschwungen;
    TKalPanel* PnGedreht;
    TFloatInput* FIGedreht;
    QStackedWidget* PCTextRichtung;
    QWidget *TSLeer, *TSKreis, *TSKurve;
    TKalGroupBox* GBKreis;
    TMyRadioButton *RBVollkreis, *RBHalbOben, *RBHalbUnten;
    TKalPanel* PnVollkreis;
    TIntInput *FIVonWinkel, *FIBisWinkel;
    TMyRadioButton *RBNormal, *RBUmgekehrt;
    TKalGroupBox* GBKurve;
    TDataComboBox* CBTextPfadTyp;
    TMyCheckBox* CBRotateChars;
    TKalGroupBox* GBAAusrichtung;
    TDataComboBox *CBHorzAusrichtung, *CBVertAusrichtung;

    TNotifyEvent OnChangeFormat;
    TNotifyEvent OnChangeInput;
    TNotifyEvent OnTextAusrChanged;

    // What the mouse over the direction group shows: the hint for a disabled control, or nothing.
    void DirectionMouseMove(QPoint Pos);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TMyRadioButton* RichtungButton(int32_t Richtung) const;
    void UpdateControls();
    void Report();
    void ReportAlignment();

    TTextInfo* FInfo = nullptr;
    bool FUpdating = false;
};
