// Helpers for the document dialogs: typing a value into an input as a user does, answering the
// next message box by the caption of one of its buttons, and a sheet pool in a temporary folder.
#pragma once

#include "../../ui/controls/edits/EditTestSupport.h"
#include "document/sheets/EtikettenPool.h"
#include "ui/controls/edits/NumInput.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

// Focuses the input, replaces its text and leaves it with Tab.
template <class TInput>
void Eingeben(TInput* Input, const QString& Text)
{
    Input->SetFocus();
    Input->SelectAll();
    SendKey(Input->Edit(), Qt::Key_Backspace);
    TypeText(Input->Edit(), Text);
    SendKey(Input->Edit(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// Clicks the button with the caption on the next modal message box that opens; Gesehen gets its text.
inline void AntworteMit(const QString& Knopf, QString* Gesehen = nullptr)
{
    QTimer::singleShot(0, [Knopf, Gesehen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (Gesehen)
            *Gesehen = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(u'&') == Knopf) {
                b->click();
                return;
            }
    });
}

// The sheet pool and favourites of the program, in a temporary folder while the scope lives. The pool
// holds only the sheets a test adds: the shipped standard sheets are not there to be taken in when the
// pool writes its file.
struct TPoolScope {
    QTemporaryDir dir;
    TPoolScope()
    {
        const QString p = dir.path();
        InitEtikettenModul({p, p, p, p});
        QFile::remove(EtikettenPool()->Dateien().Std);
    }
    ~TPoolScope() { DoneEtikettenModul(); }
};
