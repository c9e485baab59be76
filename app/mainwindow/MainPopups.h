// The pop-ups of the layout window prepared as they open (text alignment of a plain text field, the
// property pages of the field's dialog, new guide lines at the clicked point), the status line with
// its hints, and the work area while no sheet is chosen: a line asking for a click, and the click
// that starts a new layout.
#pragma once

#include "platform/rtl/Object.h"

#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>

class QMenu;
class QPaintDevice;
class QPainter;
class TFrmMain;
class TLayoutMouse;
class TMainActions;
class TMainCommands;

// The font for a hint over an area of Device: Font at LargestPoints, a point smaller at a time (down to
// 4) until Text, wrapped at its words into at most MaxLines lines and centred, fits Area as Device draws
// it (its resolution, not the screen's, sets the size of a point).
QFont FitHintFont(QFont Font, const QRect& Area, const QString& Text, qreal LargestPoints, const QPaintDevice* Device,
                  int MaxLines = 3);
// The hint of the work area while no label sheet is chosen, and its painting into Sheet (pixels of
// Canvas's device): grey, bold italic, 24 points on a screen of ScreenDpi or smaller until it fits in
// at most three lines. With Label (the label drawn on the sheet, same pixels) it stands in the free
// part of the sheet below the label, or above it where that part is larger.
QString SheetHintText();
void PaintSheetHint(QPainter& Canvas, const QRect& Sheet, QFont Font, int ScreenDpi, const QRect& Label = QRect());
// The part of Sheet where the hint stands: inside a margin, clear of Label.
QRect SheetHintArea(const QRect& Sheet, const QRect& Label);

class TMainPopups : public QObject {
public:
    TMainPopups(TFrmMain* Form, TMainActions* Actions, TMainCommands* Commands, TLayoutMouse* Mouse);
    ~TMainPopups() override;

    // What the pop-ups show for the current field and the point of the right click.
    void PrepareFieldMenu();
    void PrepareSheetMenu();
    // The status line's hint for an entry's status text ("Aktion: …", "Layout laden: …").
    static QString HintText(const QString& Tip);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void NewGuideLine(float Winkel);
    void PaintEmptySheet();

    TFrmMain* FForm;
    TMainActions* FActions;
    TMainCommands* FCommands;
    TLayoutMouse* FMouse;
    QWidget* FPnStatus = nullptr;
    TNotifyEvent FPaint;
};
