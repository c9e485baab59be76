/*
 * Shows how an object field displays its object and lets the user change that or remove the
 * object. SetInfos binds the field and sets the radio buttons with FUpdating raised, so that their
 * handlers write nothing back. A change by the user goes into the field first and is then reported
 * through OnObjektChanged.
 */
#include "ui/properties/frames/FraObjObjekt.h"

#include "fields/graphic/FeldObjekt.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/KalPanel.h"

#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

TFraObjObjekt::TFraObjObjekt(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 6);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    const auto knopf = [this, haupt](const QString& Caption, int32_t Bild) {
        auto* b = new TImgButton(this);
        b->SetCaption(Caption);
        b->SetDefaultImages(true);
        b->SetEnabledIndex(Bild);
        haupt->addWidget(b, 0, Qt::AlignLeft);
        return b;
    };
    BtnBearbeiten = knopf(QStringLiteral("Objekt bearbeiten ..."), 15);
    BtnDatei = knopf(QStringLiteral("Neues Objekt erzeugen und einfügen ..."), 14);
    BtnZwischenablage = knopf(QStringLiteral("Objekt aus Zwischenablage einfügen"), 41);
    BtnLoeschen = knopf(QStringLiteral("Objekt entfernen"), 13);
    LbHinweis = new QLabel(QStringLiteral("Eingebettete Objekte werden unter Linux nicht unterstützt."), this);
    LbHinweis->setWordWrap(true);
    haupt->addWidget(LbHinweis);
    // Objects can be neither made, edited nor pasted here.
    for (TImgButton* b : {BtnBearbeiten, BtnDatei, BtnZwischenablage}) {
        b->setEnabled(false);
        b->setToolTip(LbHinweis->text());
    }
    GBAnzeige = new TKalGroupBox(this);
    GBAnzeige->SetCaption(QStringLiteral("Anzeige des Objektes:"));
    auto* anzeige = new QVBoxLayout(GBAnzeige);
    RBScale = new TMyRadioButton(GBAnzeige);
    RBScale->setText(QStringLiteral("Seitenverhältnis beibehalten"));
    RBStretch = new TMyRadioButton(GBAnzeige);
    RBStretch->setText(QStringLiteral("Komplett ausfüllend (sofern möglich)"));
    anzeige->addWidget(RBScale);
    anzeige->addWidget(RBStretch);
    haupt->addWidget(GBAnzeige);
    haupt->addStretch(1);

    BtnLoeschen->OnClick = [this](TObject*) { BtnLoeschenClick(); };
    // Both buttons share one handler, and the one that is not checked leaves it early, so a switch
    // is reported once. The value is read from RBStretch in either case: with RBScale checked it
    // is false.
    for (TMyRadioButton* rb : {RBScale, RBStretch})
        rb->OnClick = [this, rb](TObject*) {
            if (FUpdating || !FFeld || !rb->Checked())
                return;
            FFeld->SetStretch(RBStretch->Checked());
            DoObjektChanged();
        };
    UpdateButtons();
}

TFraObjObjekt::~TFraObjObjekt() = default;

// Accepts null: the frame then shows the aspect-ratio choice and disables the remove button. The
// guard lowers FUpdating on every way out.
void TFraObjObjekt::SetInfos(TFeldObjekt* Feld)
{
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FFeld = Feld;
    (Feld && Feld->Stretch() ? RBStretch : RBScale)->SetChecked(true);
    UpdateCaption();
    UpdateButtons();
}

void TFraObjObjekt::UpdateButtons() { BtnLoeschen->setEnabled(FFeld && FFeld->HasObjekt()); }

void TFraObjObjekt::UpdateCaption()
{
    if (OnChangeCaption)
        OnChangeCaption(this, QStringLiteral("Informationen zum Objekt (OLE): "));
}

// The test is repeated although the button is disabled without an object, since the method is
// public. The field is emptied and told of it before the button state is read again, so the button
// goes grey before the host hears of the change.
void TFraObjObjekt::BtnLoeschenClick()
{
    if (!FFeld || !FFeld->HasObjekt())
        return;
    FFeld->SetObjekt({});
    FFeld->ObjektChanged();
    UpdateButtons();
    DoObjektChanged();
}

void TFraObjObjekt::DoObjektChanged()
{
    if (OnObjektChanged)
        OnObjektChanged(this);
}
