#include "ui/properties/dialogs/BorderDlgParts.h"

#include "ui/controls/buttons/ImageButtons.h"

#include <QBoxLayout>
#include <QDialog>

void AddTakeOverButtons(QDialog* Dialog, QBoxLayout* Box, int32_t HelpContext, TImgButton*& Uebernehmen,
                        TImgButton*& Verwerfen, TImgButton*& Hilfe)
{
    Dialog->setProperty("HelpContext", HelpContext);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The kinds bring the pictures and the modal results 6 and 7; the captions come after them.
    Uebernehmen = new TImgButton(Dialog);
    Uebernehmen->SetKind(bkYes);
    Uebernehmen->SetCaption(QStringLiteral("&Übernehmen"));
    Verwerfen = new TImgButton(Dialog);
    Verwerfen->SetKind(bkNo);
    Verwerfen->SetCaption(QStringLiteral("&Verwerfen"));
    Verwerfen->SetCancel(true);
    Hilfe = new TImgButton(Dialog);
    Hilfe->SetKind(bkHelp);
    Hilfe->SetCaption(QStringLiteral("&Hilfe"));
    row->addWidget(Uebernehmen);
    row->addWidget(Verwerfen);
    row->addWidget(Hilfe);
    Box->addLayout(row);
}
