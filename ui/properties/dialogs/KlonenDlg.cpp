/*
 * Asks in one modal dialog for a number of copies, a direction and a gap. Execute loads the inputs
 * from static values shared by all instances, runs the dialog and, after OK, writes the answers
 * both to those statics and to the public fields. OK passes through accept, which validates both
 * numbers before the dialog may close.
 */
#include "ui/properties/dialogs/KlonenDlg.h"

#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

int32_t TDlgKlonen::LastKopien = 1;
int32_t TDlgKlonen::LastAbstand = 30;
bool TDlgKlonen::LastHorizontal = true;

TDlgKlonen::TDlgKlonen(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgKlonen"));
    setWindowTitle(QStringLiteral("Klonen ..."));
    auto* box = new QVBoxLayout(this);
    // The controls read as one sentence.
    auto* zeile1 = new QHBoxLayout;
    LblKopien = new QLabel(QStringLiteral("Kopie in"), this);
    zeile1->addWidget(LblKopien);
    IIKopien = new TIntInput(this);
    IIKopien->SetMin(1);
    IIKopien->SetMax(9);
    IIKopien->ApplyValue(1);
    // Index 0 puts the input ahead of the label already in the row, so that it reads "3 Kopien
    // in".
    zeile1->insertWidget(0, IIKopien);
    IIKopien->OnChangeValue = [this](TObject*) { CountChanged(); };
    IIKopien->OnChangeText = [this](TObject*) { CountChanged(); };
    zeile1->addStretch();
    box->addLayout(zeile1);
    RBHorizontal = new QRadioButton(QStringLiteral("horizontaler Richtung"), this);
    RBVertikal = new QRadioButton(QStringLiteral("vertikaler Richtung"), this);
    RBHorizontal->setChecked(true);
    box->addWidget(RBHorizontal);
    box->addWidget(RBVertikal);
    box->addWidget(new QLabel(QStringLiteral("erstellen."), this));
    auto* zeile2 = new QHBoxLayout;
    zeile2->addWidget(new QLabel(QStringLiteral("Dabei einen Abstand von jeweils "), this));
    FIAbstand = new TFloatInput(this);
    FIAbstand->SetMin(0);
    FIAbstand->SetMax(50);
    FIAbstand->SetIncrement(1);
    FIAbstand->SetPrecision(1);
    FIAbstand->ApplyValue(Abstand / 10.0);
    zeile2->addWidget(FIAbstand);
    zeile2->addWidget(new QLabel(QStringLiteral("mm einhalten."), this));
    box->addLayout(zeile2);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // accept is virtual, so this connection reaches the override below and its validation.
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(knoepfe);
    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    const TInputRangeError bereich = RangeErrorHandler(MsgRangeError.get());
    IIKopien->OnRangeError = bereich;
    FIAbstand->OnRangeError = bereich;
}

bool TDlgKlonen::Execute()
{
    // The answers of the last call are offered again.
    IIKopien->ApplyValue(LastKopien);
    // Called directly, so the label fits the restored count even if ApplyValue raises no change
    // event.
    CountChanged();
    FIAbstand->ApplyValue(LastAbstand / 10.0);
    (LastHorizontal ? RBHorizontal : RBVertikal)->setChecked(true);
    if (exec() != QDialog::Accepted)
        return false;
    Kopien = LastKopien = IIKopien->Value();
    // 2.5 mm becomes 25. Rounding to nearest keeps a product that lands just below a whole number
    // from losing a tenth, as truncation would.
    Abstand = LastAbstand = int32_t(std::lround(FIAbstand->Value() * 10));
    Horizontal = LastHorizontal = RBHorizontal->isChecked();
    return true;
}

void TDlgKlonen::CountChanged()
{
    LblKopien->setText(IIKopien->Value() == 1 ? QStringLiteral("Kopie in") : QStringLiteral("Kopien in"));
}

// Validates the count first, then the gap. The first input to fail gets the focus and ends the
// check; only when both pass does the base class close the dialog.
void TDlgKlonen::accept()
{
    for (TCustomInput* input : {static_cast<TCustomInput*>(IIKopien), static_cast<TCustomInput*>(FIAbstand)})
        if (!input->ValidateValue()) {
            input->SetFocus();
            return;
        }
    QDialog::accept();
}

// Defined here because the unique_ptr needs the complete TExtDialog, which the header only
// declares.
TDlgKlonen::~TDlgKlonen() = default;
