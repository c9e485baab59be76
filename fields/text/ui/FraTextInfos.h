// The text direction frame: edits a text's layout settings (TTextInfo) — its direction (normal,
// turned either way, rotated by an angle, vertical, circular, along a curve, filling or fitted to a
// form), the settings of circular and curved text, the line-break replacement of form-filling text,
// and alignment, line height and overflow in the new and the old alignment model. Every change goes
// into the settings at once and is reported; the frame keeps no copy.
//
// The host says which special directions it offers and tells the frame the current text, because
// the vertical and curved directions are offered only for one-line texts.
#pragma once

#include "fields/text/ui/TextRichtungFrame.h"
#include "text/effects/TextInfo.h"

#include <QPoint>
#include <QString>

#include <functional>

class QStackedWidget;
class TCustomEditBase;
class TDataComboBox;
class TImgSpeedBtn;
class TFloatInput;
class TIntInput;
class TKalCheckPanel;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TMyPageControl;
class TMyRadioButton;
class TMyTabSheet;

class TFraTextInfos : public TTextRichtungFrame {
public:
    explicit TFraTextInfos(QWidget* Owner = nullptr);
    ~TFraTextInfos() override;

    // Shows Info; of the special directions only those in Erlaubt are offered.
    void SetInfos(TTextInfo* Info, TTextRichtungen Erlaubt);
    // Keeps the field's current text and re-evaluates the one-line directions.
    void TextChanged(const QString& Text);
    // Disables the circular, curved and form-filling directions named in DoDisable, enables the others.
    void FormChanged(TTextRichtungen DoDisable);
    void ChangeEnabled(bool Value);
    bool Changing() const { return FChanging; }

    TMyRadioButton *RBRichtFormFuellung, *RBRichtDeformieren;
    QWidget* TSTextFuellung;
    TKalCheckPanel* CPTextFuellung;
    TCustomEditBase* EdtLFChars;
    TImgSpeedBtn* BtnLFChars;
    TMyPageControl* PCAusrichtung;
    TMyTabSheet *TSNeu, *TSAlt;
    TFloatInput* FIZeilenhoehe;
    TDataComboBox *CBNHorzAusrichtung, *CBNVertAusrichtung, *CBAHorzAusrichtung, *CBAVertAusrichtung;
    TMyCheckBox *CBVarCharWidth, *CBTextFill, *CBAddDescent;
    TKalGroupBox* GBUeberlauf;
    TMyRadioButton *RBAbschneiden, *RBUmbrechen;

    TNotifyEvent OnChange;
    // The host may replace the hint shown for a disabled direction (Control) under the mouse.
    std::function<void(TFraTextInfos* Frame, QWidget* Control, QString& Text)> OnGetDisabledText;

    // The special-character picker (font name and character in and out, symbol mode, font change
    // allowed; the modal result, 2 for cancel). It belongs to the dialogs above the fields, which
    // set it; the button beside EdtLFChars stays disabled while it is unset.
    static std::function<int32_t(QString& FontName, QString& Zeichen, bool Symbole, bool FontChange)> Sonderzeichen;

    void LFCharsClick();

protected:
    TMyRadioButton* RichtungButton(int32_t Richtung) const override;
    void Report() override;
    void UpdateControls() override;
    void DisabledText(QWidget* Control, QString& Text) override;

private:
    void UpdateOneLineDirections();

    QString FText;
    TTextRichtungen FDisabled = 0;
};
