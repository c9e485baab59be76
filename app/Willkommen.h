// The splash window: the program's picture with its version and copyright notice while the program
// starts. The second start-up step hides it, fading out when the desktop animates tool tips; a modal
// window opening during the start-up hides it at once.
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

class TFrmWillkommen : public QWidget {
public:
    explicit TFrmWillkommen(QWidget* Parent = nullptr);

    // Hides the window, fading it out over 200 ms when the desktop animates tool tips.
    void HideAnimated();
    // True while a show or hide animation runs.
    bool Animating() const { return FAnimating; }

    QLabel* LbVersion;
    QLabel* LbCopyright;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    // Steps aside for a modal window that opens while the splash is shown.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QImage FGraphic;
    bool FAnimating = false;
};

// The copyright notice of the splash and the info panel.
QString ProgCopyright();
