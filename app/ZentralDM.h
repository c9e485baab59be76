// The central data module: the message boxes that dialogs throughout the program show, and the
// application-wide hint routing: a hint over the main window itself becomes the status text.
#pragma once

#include "ui/controls/ExtDialog.h"

#include <QObject>
#include <QPointer>

class QMainWindow;
class TCustomImageList;

class TDMZentral : public QObject {
public:
    explicit TDMZentral(QMainWindow* MainWindow);
    ~TDMZentral() override;

    TExtDialog DlgVorlagenInternet;
    TExtDialog MsgNoConnect;
    TExtDialog DlgGalerieInternet;
    TExtDialog MsgVZRReadError;
    TExtDialog MsgVZRWrongVers;
    TExtDialog MsgRangeError;
    // The 22-pixel menu images (field kinds, panel groups, dialog pages) by their indices.
    TCustomImageList* ILMenue22;

    // A hint that reached the main window: over the window itself a non-empty one is the status text,
    // line breaks as blanks; an empty one lets the selection status show again. Over Control (a child)
    // nothing changes.
    void ApplicationEvents1Hint(const QString& Hint, const QWidget* Control);

    // Set while a cursor-key move or size of the selection is in progress.
    bool FKeyPosChange = false;
    bool FKeySizeChange = false;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<QMainWindow> FMainWindow;
};

// The program's data module; null before the main window made it.
TDMZentral* DMZentral();
