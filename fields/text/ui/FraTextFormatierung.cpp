/*
 * Adds two alignment lists to the inherited text direction frame and limits which directions it
 * offers. User choices are written straight into the TTextInfo given to SetInfos and then
 * reported, ending in OnChangeFormat. While SetInfos fills the controls, FChanging keeps the list
 * handlers from treating this as user input.
 */
#include "fields/text/ui/FraTextFormatierung.h"

#include "text/effects/TextInfo.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <initializer_list>

TFraTextFormatierung::TFraTextFormatierung(QWidget* Owner) : TTextRichtungFrame(Owner)
{
    // Circular text is not made here; the button only keeps a circular text's direction.
    RBRichtKreisfoermig->setVisible(false);
    GBKreis->setVisible(false);

    GBAAusrichtung = new TKalGroupBox(this);
    GBAAusrichtung->SetCaption(QStringLiteral("Textausrichtung:"));
    auto* ausr = new QGridLayout(GBAAusrichtung);
    const auto liste = [this, ausr](const QString& label, int zeile, std::initializer_list<const char*> texte) {
        auto* lb = new QLabel(label, GBAAusrichtung);
        ausr->addWidget(lb, zeile, 0);
        auto* c = new TDataComboBox(GBAAusrichtung);
        c->SetStyle(csDropDownList);
        intptr_t i = 0;
        // Each entry carries its position as data, counted from 0.
        for (const char* t : texte)
            c->AddData(QString::fromUtf8(t), i++);
        c->setAccessibleName(label);
        lb->setBuddy(c);
        ausr->addWidget(c, zeile, 1);
        return c;
    };
    // The order is binding, because the handlers cast the data to StringAlignment: "Links" is 0
    // (near), "Mitte" 1 (center), "Rechts" 2 (far). The vertical list follows the same scheme.
    CBHorzAusrichtung = liste(QStringLiteral("Horizontal:"), 0, {"Links", "Mitte", "Rechts"});
    CBVertAusrichtung = liste(QStringLiteral("Vertikal:"), 1, {"Oben", "Mitte", "Unten"});
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(GBAAusrichtung);
    rechts->addStretch(1);
    FHaupt->addLayout(rechts);

    CBHorzAusrichtung->OnSelect = [this](TObject*) {
        // Ignores selections made by SetInfos, a frame without settings and a list with nothing
        // selected.
        if (!FChanging && FInfo && CBHorzAusrichtung->ItemIndex() >= 0) {
            FInfo->SetAlignmentH(StringAlignment(CBHorzAusrichtung->Data()));
            ReportAlignment();
        }
    };
    CBVertAusrichtung->OnSelect = [this](TObject*) {
        if (!FChanging && FInfo && CBVertAusrichtung->ItemIndex() >= 0) {
            FInfo->SetAlignmentV(StringAlignment(CBVertAusrichtung->Data()));
            ReportAlignment();
        }
    };
}

TFraTextFormatierung::~TFraTextFormatierung() = default;

void TFraTextFormatierung::SetInfos(TTextInfo* Info)
{
    FChanging = true;
    // Clears the flag on every way out, including the early return for null.
    const auto ende = qScopeGuard([this] { FChanging = false; });
    // Only the pointer is kept, so the settings must outlive their use here. Null detaches the
    // frame, and the controls go on showing the last values.
    FInfo = Info;
    if (!Info)
        return;
    CBHorzAusrichtung->SelectByData(Info->AlignmentH());
    CBVertAusrichtung->SelectByData(Info->AlignmentV());
    // Directions beyond the curve (form-filling text) keep the button last checked.
    ShowRichtung();
    UpdateControls();
}

void TFraTextFormatierung::UpdateControls()
{
    PnGedreht->SetEnabled(RBRichtGedreht->isChecked());
    const bool besonders = RBRichtKreisfoermig->isChecked() || RBRichtGeschwungen->isChecked();
    // Vertical alignment cannot be chosen for circular or curved text.
    CBVertAusrichtung->setEnabled(!besonders);
    // The empty page stands for directions without settings of their own.
    QWidget* seite = TSLeer;
    if (RBRichtKreisfoermig->isChecked())
        seite = TSKreis;
    else if (RBRichtGeschwungen->isChecked())
        seite = TSKurve;
    PCTextRichtung->setCurrentWidget(seite);
}

void TFraTextFormatierung::UpdateTextRichtungen(const QString& Text)
{
    // Either character counts as a break, so "A\nB" disables both directions. A direction already
    // checked is not changed.
    const bool eineZeile = !Text.contains(u'\r') && !Text.contains(u'\n');
    RBRichtSenkrecht->setEnabled(eineZeile);
    RBRichtGeschwungen->setEnabled(eineZeile);
}

void TFraTextFormatierung::Report()
{
    if (OnChangeFormat)
        OnChangeFormat(this);
}
