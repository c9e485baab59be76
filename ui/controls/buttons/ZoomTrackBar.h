// A panel holding a track bar with value labels beside it: the zoom slider of the main window and
// the strength sliders of the picture-effect frames. Every scroll of the inner bar is reported
// through OnScroll with its scroll code; setting Position from code reports scEndScroll and takes
// the position the handler leaves.
#pragma once

#include "ui/controls/panels/KalPanel.h"

#include <QSlider>

#include <cstdint>
#include <functional>
#include <memory>

enum TScrollCode : uint8_t {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int32_t& ScrollPos)>;
enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
enum TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };

class TZoomTrackBar : public TCustomKalPanel {
public:
    explicit TZoomTrackBar(QWidget* AOwner = nullptr);
    ~TZoomTrackBar() override;

    int32_t Min() const { return FTrackBar->minimum(); }
    void SetMin(int32_t Value);
    int32_t Max() const { return FTrackBar->maximum(); }
    void SetMax(int32_t Value);
    int32_t Frequency() const { return FTrackBar->tickInterval(); }
    void SetFrequency(int32_t Value);
    int32_t LineSize() const { return FTrackBar->singleStep(); }
    void SetLineSize(int32_t Value) { FTrackBar->setSingleStep(Value); }
    int32_t PageSize() const { return FTrackBar->pageStep(); }
    void SetPageSize(int32_t Value) { FTrackBar->setPageStep(Value); }
    int32_t Position() const { return FTrackBar->value(); }
    void SetPosition(int32_t Value);
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark Value);
    int32_t ThumbLength() const { return FThumbLength; }
    void SetThumbLength(int32_t Value);
    const QStringList& Labels() const { return FLabels; }
    void SetLabels(const QStringList& Value);
    bool LabelsVisible() const { return FLabelsVisible; }
    void SetLabelsVisible(bool Value);
    void SetEnabled(bool Value) override;
    QSlider* TrackBar() const { return FTrackBar; }
    // The texts under the ticks: the Labels, or the numbers Min, Min + Frequency ... Max.
    QStringList LabelTexts() const;
    // The bar with its labels in full: a label line under (or beside) the track, every label with
    // room of its own.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    TScrollEvent OnScroll;

protected:
    virtual void Scroll(TScrollCode ScrollCode, int32_t& ScrollPos);
    void Paint(QPainter& Canvas) override;
    bool CascadeSkips(const QWidget* Child) const override { return Child == FTrackBar; }
    void resizeEvent(QResizeEvent* Event) override;

private:
    void LayoutTrackBar();
    void Notify(TScrollCode Code);
    QSlider* FTrackBar;
    QStringList FLabels;
    bool FLabelsVisible = true;
    TTrackBarOrientation FOrientation = trHorizontal;
    TTickMark FTickMarks = tmBottomRight;
    int32_t FThumbLength = 20;
    bool FSettingPosition = false;
};
