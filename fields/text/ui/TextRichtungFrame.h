// What the two text direction frames share (the text direction frame of texts and forms, and the text
// formatting frame of the graphic text): the direction group with "Normal" to "Geschwungen" and the
// rotation angle, and the pages of circular and of curved text, with the handlers that write these
// settings into the TTextInfo shown. A frame adds its own directions, pages and alignment controls.
#pragma once

#include "platform/vcl/Controls.h"
#include "text/effects/TextInfo.h"

#include <QPoint>
#include <QString>

class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;
class TDataComboBox;
class TFloatInput;
class TIntInput;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TMyRadioButton;

class TTextRichtungFrame : public TCustomControlBase {
public:
    ~TTextRichtungFrame() override;

    TTextInfo* Info() const { return FInfo; }
    // What the mouse over the direction group shows: the hint for a disabled control, or nothing.
    void DirectionMouseMove(QPoint Pos);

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

    TNotifyEvent OnChangeInput;
    TNotifyEvent OnTextAusrChanged;

protected:
    // Builds the shared controls: the direction group and the pages (empty, circle, curve) in the left
    // column of FHaupt.
    explicit TTextRichtungFrame(QWidget* Owner);

    // A further direction at the end of the group.
    TMyRadioButton* AddRichtung(const QString& Caption, const QString& Hint);
    // The button of a direction; nil for one the frame does not offer.
    virtual TMyRadioButton* RichtungButton(int32_t Richtung) const;
    // Reports a change of the settings.
    virtual void Report() = 0;
    // Brings the controls in line with the direction chosen.
    virtual void UpdateControls() = 0;
    // The hint over a disabled direction; the default text stays unless a frame replaces it.
    virtual void DisabledText(QWidget* Control, QString& Text) { (void)Control, (void)Text; }
    void ReportAlignment();
    void RichtungClick(TTextRichtung Richtung);
    // Reports typing in a number input (not while the frame fills its controls).
    void ChangedInput();
    // Shows the direction, rotation, circle and curve settings of FInfo (FChanging set by the caller).
    void ShowRichtung();
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    QHBoxLayout* FHaupt;
    TTextInfo* FInfo = nullptr;
    bool FChanging = false;

private:
    void FillPfadTypen(int32_t CurvePoints);

    QVBoxLayout* FRichtungen;
};
