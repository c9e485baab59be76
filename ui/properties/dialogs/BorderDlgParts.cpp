/*
 * Holds the helpers shared by small modal editors: a button row, a range check and a colour
 * handler. A dialog adds the buttons while it is built and calls InputsInRange before it writes
 * its values back.
 */
#include "ui/properties/dialogs/BorderDlgParts.h"

#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"

#include <QBoxLayout>
#include <QDialog>

void AddTakeOverButtons(QDialog* Dialog, QBoxLayout* Box, int32_t HelpContext, TImgButton*& Uebernehmen,
                        TImgButton*& Verwerfen, TImgButton*& Hilfe)
{
    Dialog->setProperty("HelpContext", HelpContext);
    auto* row = new QHBoxLayout;
    // The stretch takes the spare width and pushes the buttons to the right.
    row->addStretch(1);
    // The kinds bring the pictures and the modal results 6 and 7; the captions come after them.
    Uebernehmen = new TImgButton(Dialog);
    Uebernehmen->SetKind(bkYes);
    Uebernehmen->SetCaption(QStringLiteral("&Übernehmen"));
    Verwerfen = new TImgButton(Dialog);
    Verwerfen->SetKind(bkNo);
    Verwerfen->SetCaption(QStringLiteral("&Verwerfen"));
    Hilfe = new TImgButton(Dialog);
    Hilfe->SetKind(bkHelp);
    Hilfe->SetCaption(QStringLiteral("&Hilfe"));
    row->addWidget(Uebernehmen);
    row->addWidget(Verwerfen);
    row->addWidget(Hilfe);
    Box->addLayout(row);
}

bool InputsInRange(std::initializer_list<TCustomInput*> Inputs)
{
    // Stops at the first failure, so later inputs are not checked and one message appears at a
    // time. An empty list counts as in range.
    for (TCustomInput* input : Inputs)
        if (!input->ValidateValue()) {
            input->SetFocus();
            return false;
        }
    return true;
}

TKCBBtnClick ColorWithOpacityClick()
{
    return [](TObject*, uint32_t& Color, uint8_t& Alpha, bool& Changed) {
        // The dialog works on a local TColor, and Color is overwritten only when Execute returns
        // true.
        TColor c = Color;
        Changed = TDlgColors::Execute(c, Alpha);
        if (Changed)
            Color = c;
    };
}
