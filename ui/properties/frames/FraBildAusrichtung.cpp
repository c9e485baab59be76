/*
 * Lets the user choose how a picture is aligned inside its field and writes the choice straight
 * into the bound TFeldBild. The constructor builds two boxes of three radio buttons with one
 * helper and puts a check box below them; their handlers store the choice and call Report.
 * SetInfos goes the other way and shows the field's values with FChanging set, which makes the
 * handlers return before they store or report.
 */
#include "ui/properties/frames/FraBildAusrichtung.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "fields/graphic/FeldBild.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/KalPanel.h"

#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

TFraBildAusrichtung::TFraBildAusrichtung(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 213);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->addWidget(new QLabel(QStringLiteral("Falls das ausgegebene Bild die Objektfläche nicht komplett ausfüllt,\n"
                                               "dann wird das Bild in Bezug auf die Objektfläche wie folgt ausgerichtet:"),
                                this));
    const auto gruppe = [this, haupt](const QString& Caption, std::array<TMyRadioButton*, 3>& Knoepfe,
                                      std::array<const char*, 3> Texte, bool Horizontal) {
        auto* gb = new TKalGroupBox(this);
        gb->SetCaption(Caption);
        auto* l = new QVBoxLayout(gb);
        for (int32_t i = 0; i < 3; ++i) {
            Knoepfe[size_t(i)] = new TMyRadioButton(gb);
            Knoepfe[size_t(i)]->setText(QString::fromUtf8(Texte[size_t(i)]));
            l->addWidget(Knoepfe[size_t(i)]);
            // Captures i and Horizontal by value, as both are gone when a click arrives. The index
            // doubles as the TRectAlign value, so the texts must stay in the order near, centre,
            // far.
            Knoepfe[size_t(i)]->OnClick = [this, i, Horizontal](TObject*) {
                if (FChanging || !FFeld)
                    return;
                if (Horizontal)
                    FFeld->SetHAlign(TRectAlign(i));
                else
                    FFeld->SetVAlign(TRectAlign(i));
                Report();
            };
        }
        haupt->addWidget(gb);
    };
    gruppe(QStringLiteral("Horizontale Ausrichtung:"), RBHorz, {"am linken Rand", "zentriert", "am rechten Rand"}, true);
    gruppe(QStringLiteral("Vertikale Ausrichtung:"), RBVert, {"am oberen Rand", "zentriert", "am unteren Rand"}, false);
    CBAlignPic = new TMultilineCheckBox(this);
    CBAlignPic->setText(QStringLiteral("Alle Aktionen im Hauptfenster bei \"Position\" und \"Ausrichten / Größe\" beziehen "
                                       "sich auf das dargestellte Bild und nicht auf die umgebende Objektfläche."));
    haupt->addWidget(CBAlignPic);
    haupt->addStretch(1);
    CBAlignPic->OnClick = [this](TObject*) {
        if (FChanging || !FFeld)
            return;
        FFeld->SetAlignPic(CBAlignPic->Checked());
        Report();
    };
}

// Feld must not be null, since its values are read at once; the null tests in the handlers cover
// the time before the first call.
void TFraBildAusrichtung::SetInfos(TFeldBild* Feld)
{
    FChanging = true;
    auto fertig = qScopeGuard([this] { FChanging = false; });
    FFeld = Feld;
    // A value above raFar has no button and would index past the array of three; the buttons then
    // stay as they were.
    if (Feld->HAlign() <= raFar)
        RBHorz[Feld->HAlign()]->setChecked(true);
    if (Feld->VAlign() <= raFar)
        RBVert[Feld->VAlign()]->setChecked(true);
    CBAlignPic->SetChecked(Feld->AlignPic());
}

void TFraBildAusrichtung::Report()
{
    if (OnChanged)
        OnChanged(this);
}
