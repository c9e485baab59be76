/*
 * Builds the message box, the name prompt and the closing buttons that dialogs share. The two
 * questions run their own modal loop and return when it ends, while the button helpers only create
 * and lay out widgets. The closing buttons act through their modal results, so the dialog reads
 * the answer from its own exec().
 */
#include "workspace/dialogs/DlgFragen.h"

#include "platform/vcl/VclTypes.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <QBoxLayout>

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

int32_t FrageKnopf(QWidget* Parent, const QString& Title, const QString& Text, const QStringList& Knoepfe,
                   int32_t Standard)
{
    QMessageBox box(QMessageBox::Warning, Title, Text, QMessageBox::NoButton, Parent);
    QList<QPushButton*> buttons;
    for (const QString& k : Knoepfe)
        buttons << box.addButton(k, QMessageBox::ActionRole);
    if (Standard >= 0 && Standard < buttons.size()) {
        box.setDefaultButton(buttons[Standard]);
        // Escape and closing the window answer like the default button, so Standard should be the
        // harmless choice.
        box.setEscapeButton(buttons[Standard]);
    }
    box.exec();
    // indexOf gives -1 when none of the listed buttons was clicked; Standard is then returned as
    // it was passed, even if it is out of range.
    const int32_t index = static_cast<int32_t>(buttons.indexOf(static_cast<QPushButton*>(box.clickedButton())));
    return index < 0 ? Standard : index;
}

bool FrageName(QWidget* Parent, const QString& Title, const QString& Prompt, QString& Name, int32_t MaxLen)
{
    QInputDialog dlg(Parent);
    dlg.setWindowTitle(Title);
    dlg.setLabelText(Prompt);
    dlg.setTextValue(Name);
    dlg.setOkButtonText(QStringLiteral("&Ja"));
    dlg.setCancelButtonText(QStringLiteral("&Nein"));
    dlg.setMinimumWidth(300);
    // QInputDialog has no length setting of its own, so the limit goes on its line edit.
    if (auto* edit = dlg.findChild<QLineEdit*>())
        edit->setMaxLength(MaxLen);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Name is written only on acceptance, and cut once more in case no line edit was found above.
    Name = dlg.textValue().left(MaxLen);
    return true;
}

TImgButton* DlgKnopf(QWidget* Parent, const QString& Caption)
{
    auto* b = new TImgButton(Parent);
    b->SetCaption(Caption);
    // The small glyphs: the button is no taller than its caption needs.
    b->SetDefaultSize(dsImages18);
    return b;
}

TDlgKnoepfe DlgSchlussKnoepfe(QWidget* Parent, QBoxLayout* Zeile, int32_t UebernehmenResult)
{
    // The values are matched by position, so their order must follow the fields of TDlgKnoepfe.
    TDlgKnoepfe k{DlgKnopf(Parent, QStringLiteral("&Übernehmen")), DlgKnopf(Parent, QStringLiteral("&Verwerfen")),
                  DlgKnopf(Parent, QStringLiteral("&Hilfe"))};
    k.Uebernehmen->SetDefault(true);
    k.Uebernehmen->SetModalResult(UebernehmenResult);
    k.Verwerfen->SetCancel(true);
    k.Verwerfen->SetModalResult(mrNo);
    // The platform's order: help at the left, the confirming button before the discarding one at the right.
    Zeile->addWidget(k.Hilfe);
    Zeile->addStretch(1);
    Zeile->addWidget(k.Uebernehmen);
    Zeile->addWidget(k.Verwerfen);
    return k;
}
