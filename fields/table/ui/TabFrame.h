// What the property frames of a table share: the bound table, the guard while the controls are
// filled, the two notifications and the range message, and helpers that build the usual controls
// (a millimetre input over a value in tenths, a check box, a radio button) already wired to write
// into the table and report. The frames edit the table in place and keep no copy; undo and discard
// are the host's business.
#pragma once

#include "platform/vcl/Controls.h"

#include <QString>

#include <functional>
#include <memory>

class QGridLayout;
class TDataComboBox;
class TExtDialog;
class TFeldTabelle;
class TFloatInput;
class TKalColorBox;
class TMyCheckBox;
class TMyRadioButton;

// The question before a column or row is deleted: "Soll die %s %d %s " / "wirklich gelöscht
// werden?" with Yes and No, titled Title.
std::unique_ptr<TExtDialog> MakeLoeschenDialog(QWidget* Owner, const QString& Title);

class TTabFrame : public TCustomControlBase {
public:
    explicit TTabFrame(QWidget* Owner = nullptr);
    ~TTabFrame() override;

    // Binds the table and shows it (the controls change nothing while they are filled).
    void SetInfos(TFeldTabelle* Feld);
    TFeldTabelle* Feld() const { return FFeld; }
    bool Updating() const { return FUpdating; }

    // A control changed the table.
    TNotifyEvent OnChanged;
    // A value input's text changed (before the value is taken).
    TNotifyEvent OnInputChanged;
    std::unique_ptr<TExtDialog> MsgRangeError;

protected:
    // Fills the controls from FFeld (called with the guard set).
    virtual void ShowInfos() = 0;
    // Fires OnChanged.
    void Report();
    // Whether the table may grow to Zeilen rows and Spalten columns; if not, says so and what a table
    // holds at most.
    bool DarfWachsen(int64_t Zeilen, int64_t Spalten);
    // Says that a change was not taken because the table would hold more than it may.
    void ZuGross();
    // An input of Min … Max in the display unit; Write gets the value taken; QuietWhileFilling keeps
    // the text-change notification back while the frame fills itself.
    TFloatInput* Input(QWidget* Parent, double Min, double Max, double Increment, int32_t Precision,
                       std::function<void(double)> Write, bool QuietWhileFilling = true);
    TMyCheckBox* Check(QWidget* Parent, const QString& Caption, std::function<void(bool)> Write);
    TMyRadioButton* Radio(QWidget* Parent, const QString& Caption, std::function<void()> Write);
    // A colour box with opacity whose button opens the colour dialog; Write gets the ARGB colour.
    TKalColorBox* ColorBox(QWidget* Parent, const QString& Name, std::function<void(uint32_t)> Write);
    // The five dash styles drawn as line samples; the item index is the style, Write gets it.
    TDataComboBox* DashStyleList(QWidget* Parent, const QString& Name, std::function<void(int32_t)> Write);
    // "Caption" Input "Unit" as one row of Grid.
    static void AddRow(QGridLayout* Grid, int32_t Row, const QString& Caption, QWidget* Control,
                       const QString& Unit = QString());
    // Sets the guard for the lifetime of the returned object.
    [[nodiscard]] std::shared_ptr<void> Filling();

    TFeldTabelle* FFeld = nullptr;
    bool FUpdating = false;
};
