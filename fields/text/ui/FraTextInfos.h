// The text direction frame: edits a text's layout settings (TTextInfo) — its direction (normal,
// turned either way, rotated by an angle, vertical, circular, along a curve, filling or fitted to a
// form), the settings of circular and curved text, the line-break replacement of form-filling text,
// and alignment, line height and overflow in the new and the old alignment model. Every change goes
// into the settings at once and is reported; the frame keeps no copy.
//
// The host says which special directions it offers and tells the frame the current text, because
// the vertical and curved directions are offered only for one-line texts.
#pragma once

#include "platform/vcl/Controls.h"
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

// The rotation input's view of a text angle: folded into -90 … 90.
double FoldedTextAngle(float Angle);
// Fills List with the program's path kinds, "%d" replaced by CurvePoints; the kind chosen stays.
void FillTextPfadTypen(TDataComboBox* List, int32_t CurvePoints);
// The hint over a disabled control of a direction group (the controls of Inner, a panel in the
// group, count as the group's own); Replace may change the text. Over an enabled control or none
// the hint is hidden.
void ShowDirectionHint(QWidget* Group, QWidget* Inner, QPoint Pos,
                       const std::function<void(QWidget* Control, QString& Text)>& Replace);

class TFraTextInfos : public TCustomControlBase {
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

    TKalGroupBox* GBRichtung;
    TMyRadioButton *RBRichtNormal, *RBRichtNachUnten, *RBRichtNachOben, *RBRichtGedreht, *RBRichtSenkrecht;
    TMyRadioButton *RBRichtKreisfoermig, *RBRichtGeschwungen, *RBRichtFormFuellung, *RBRichtDeformieren;
    TKalPanel* PnGedreht;
    TFloatInput* FIGedreht;
    QStackedWidget* PCTextRichtung;
    QWidget *TSLeer, *TSKreis, *TSKurve, *TSTextFuellung;
    TKalGroupBox* GBKreis;
    TMyRadioButton *RBVollkreis, *RBHalbOben, *RBHalbUnten;
    TKalPanel* PnVollkreis;
    TIntInput *FIVonWinkel, *FIBisWinkel;
    TMyRadioButton *RBNormal, *RBUmgekehrt;
    TDataComboBox* CBTextPfadTyp;
    TMyCheckBox* CBRotateChars;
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
    TNotifyEvent OnChangeInput;
    TNotifyEvent OnTextAusrChanged;
    // The host may replace the hint shown for a disabled direction (Control) under the mouse.
    std::function<void(TFraTextInfos* Frame, QWidget* Control, QString& Text)> OnGetDisabledText;

    // The special-character picker (font name and character in and out, symbol mode, font change
    // allowed; the modal result, 2 for cancel). It belongs to the dialogs above the fields, which
    // set it; the button beside EdtLFChars stays disabled while it is unset.
    static std::function<int32_t(QString& FontName, QString& Zeichen, bool Symbole, bool FontChange)> Sonderzeichen;

    // What the mouse over the direction group shows: the hint for a disabled control, or nothing.
    void DirectionMouseMove(QPoint Pos);
    void LFCharsClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TMyRadioButton* RichtungButton(TTextRichtung Richtung) const;
    void UpdateControls();
    void UpdateOneLineDirections();
    void Report();
    void ReportAlignment();
    void RichtungClick(TTextRichtung Richtung);
    void FillPfadTypen();

    TTextInfo* FInfo = nullptr;
    QString FText;
    bool FChanging = false;
    TTextRichtungen FDisabled = 0;
};
