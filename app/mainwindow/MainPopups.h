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
class TFrmMain;
class TLayoutMouse;
class TMainActions;
class TMainCommands;

// The font for a hint over an area: Font at LargestPoints, a point smaller at a time (down to 6)
// until Text, wrapped at its words and centred, fits Area.
QFont FitHintFont(QFont Font, const QRect& Area, const QString& Text, qreal LargestPoints);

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
