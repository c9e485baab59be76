// What the document dialogs share: the questions they ask (a message with buttons of German captions,
// a name to enter; both modal on top of the dialog that asks) and their captioned push buttons.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QBoxLayout;
class QWidget;
class TImgButton;

// A push button of the dialogs with its caption.
TImgButton* DlgKnopf(QWidget* Parent, const QString& Caption);
// The closing buttons of the document dialogs: "&Übernehmen" (default; closes with UebernehmenResult
// unless 0), "&Verwerfen" (cancel; closes with mrNo) and "&Hilfe"; laid out in Zeile, help at the left
// and the other two at the right.
struct TDlgKnoepfe {
    TImgButton* Uebernehmen;
    TImgButton* Verwerfen;
    TImgButton* Hilfe;
};
TDlgKnoepfe DlgSchlussKnoepfe(QWidget* Parent, QBoxLayout* Zeile, int32_t UebernehmenResult);

// Shows Text under Title with one button per caption and returns the index of the button clicked;
// Standard is the default button and what closing the window answers.
int32_t FrageKnopf(QWidget* Parent, const QString& Title, const QString& Text, const QStringList& Knoepfe,
                   int32_t Standard);
// Asks for a name (at most MaxLen characters, pre-filled with Name); false when cancelled.
bool FrageName(QWidget* Parent, const QString& Title, const QString& Prompt, QString& Name, int32_t MaxLen = 255);
