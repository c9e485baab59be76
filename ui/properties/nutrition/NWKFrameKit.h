// What the property frames of the nutrition fields share: the base of a frame (its field binding
// flag, change and range events) and the makers of its controls, each bound at once to the value it
// edits. A control's handler does nothing while the frame shows a field (FUpdating), so showing
// never writes back or reports; otherwise it stores the value and reports the change (DoChanged).
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"
#include "foundation/stream/ValueStream.h"
#include "platform/vcl/Controls.h"
#include "ui/controls/edits/NumInput.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class TFraRahmenLinien;
class TDataComboBox;
class TFillInfo;
class TFloatInput;
class TFontInfo;
class TFormatLabel;
class TIntInput;
class TKalCheckPanel;
class TKalColorBox;
class TMyCheckBox;
class TImgSpeedBtn;

// The colour dialog of the colour boxes and the fill dialog of the fill buttons; replaceable for tests.
std::function<bool(ARGB& Color)>& NWKAskColor();
std::function<bool(TFillInfo* Fill)>& NWKAskFill();

// A fill preview with its button: the preview paints the fill, a click on it runs the button.
struct TNWKFillRow {
    QWidget* Preview = nullptr;
    TImgSpeedBtn* Button = nullptr;
    std::function<TFillInfo*()> Fill;
    // Runs the fill dialog on the fill; on OK repaints the preview and reports. True on OK.
    std::function<bool()> Click;
};

class TFraNWKBasis : public QWidget, public TObject {
public:
    explicit TFraNWKBasis(QWidget* Parent);

    TNotifyEvent OnChanged;
    // Hands the handler to every numeric input of the frame.
    void SetOnRangeError(const TInputRangeError& Handler);
    const TInputRangeError& OnRangeError() const { return FOnRangeError; }
    bool Updating() const { return FUpdating; }

protected:
    // Reports an edit; frames put what must happen first (dropping cached paths) in front.
    virtual void DoChanged();
    // Runs Show with FUpdating set (cleared on every way out).
    void Showing(const std::function<void()>& Show);
    // Wraps a store: nothing while showing, else the store and the report.
    std::function<void()> Edit(std::function<void()> Store);

    // Controls, each added to Into (a row with its caption where it has one).
    TFloatInput* Mm(QWidget* Parent, QBoxLayout* Into, const QString& Caption, double Min, double Max, double Step,
                    std::function<void(double)> Store, const QString& Unit = QStringLiteral("mm"));
    TIntInput* Int(QWidget* Parent, QBoxLayout* Into, const QString& Caption, int32_t Min, int32_t Max,
                   std::function<void(int32_t)> Store);
    TMyCheckBox* Check(QWidget* Parent, QBoxLayout* Into, const QString& Caption, std::function<void(bool)> Store);
    TKalCheckPanel* CheckPanel(QWidget* Parent, QBoxLayout* Into, const QString& Caption,
                               std::function<void(bool)> Store);
    QRadioButton* Radio(QWidget* Parent, QBoxLayout* Into, const QString& Caption, std::function<void()> Store);
    TKalColorBox* Colour(QWidget* Parent, QBoxLayout* Into, const QString& Caption, std::function<void(ARGB)> Store);
    TDataComboBox* List(QWidget* Parent, QBoxLayout* Into, const QString& Caption,
                        const std::vector<std::pair<QString, intptr_t>>& Items, std::function<void(intptr_t)> Store);
    TNWKFillRow* FillRow(QWidget* Parent, QBoxLayout* Into, std::function<TFillInfo*()> Fill);
    // The frame-lines frame of a border, offering the five outline forms; its edits are the frame's.
    TFraRahmenLinien* RahmenLinien(QWidget* Parent, QBoxLayout* Into);
    // The contents layout of a check panel or group (margins below its caption).
    static QVBoxLayout* Inner(QWidget* Box);
    // The frame's own column of controls.
    static QVBoxLayout* Haupt(QWidget* W);
    // A plain panel in Into with its column of controls.
    static QWidget* Panel(QWidget* Parent, QBoxLayout* Into, QVBoxLayout*& Inhalt);
    static class TKalGroupBox* Gruppe(QWidget* Parent, QBoxLayout* Into, const QString& Caption);
    // The style of a style list's chosen entry (regular when none is chosen).
    static TFontStyles GewaehlterStyle(TDataComboBox* Box);

    bool FUpdating = false;
    std::vector<TFloatInput*> FFloatInputs;
    std::vector<TIntInput*> FIntInputs;
    std::vector<std::unique_ptr<TNWKFillRow>> FFillRows;

private:
    TInputRangeError FOnRangeError;
};

// The x-height of a font in millimetres as the frames show it: "%.1f" above 9.9, else "%.1f mm", with
// the decimal comma.
QString NWKXHoeheText(float XHoehe);

// The five outline forms the nutrition frames offer, with their form type; Kissen names the cushion.
std::vector<std::pair<QString, intptr_t>> NWKFormListe(const QString& Kissen);
QString NWKKissenOben();
QString NWKKissenSeiten();
