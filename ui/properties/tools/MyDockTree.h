// The title bar the program gives its dock windows (TMyDockTree), in place of the platform's own:
// a grabber 12 pixels wide with two raised bars, along the top where docked controls are stacked and
// along the left, with a 10 × 10 close button at its top, where they stand side by side (docks at the
// top or bottom). A floating dock shows its caption and the close button.
//
// A dock set up here can never be closed: closing it while it floats docks it back, closing it while
// docked does nothing.
#pragma once

#include "platform/rtl/Object.h"

#include <QWidget>

#include <functional>

class QDockWidget;
class QToolButton;

class TMyDockTree : public QWidget, public TObject {
public:
    static constexpr int GrabberSize = 12;

    explicit TMyDockTree(QDockWidget* Dock);

    // True while the controls stand side by side: the grabber runs down the left edge.
    bool SideBySide() const;
    QToolButton* CloseButton() const { return FClose; }
    // Follows the dock's place: grabber direction and whether the close button shows.
    void UpdateLayout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    QDockWidget* FDock;
    QToolButton* FClose;
};

// Gives Dock the title bar and the closing rules; OnDocked hears after every docking or undocking
// whether the dock floats.
void InstallMyDockTree(QDockWidget* Dock, std::function<void(bool Floating)> OnDocked);
