/*
 * Runs one modal edit of a region in three steps: Execute fetches the form, Vorbereiten loads the
 * region's values into the controls, and Abschluss writes them back once the modal loop has ended.
 * This code sets the region's properties in Abschluss alone; until then the margins live in the
 * inputs and the fill in FFuellung. Margins are tenths of a millimetre in the region and
 * millimetres in the form. Vorbereiten has to run before Abschluss, which relies on the region and
 * the fill copy stored there.
 */
#include "workspace/dialogs/BereichLayoutDlg.h"

#include "document/layout/LayoutBasis.h"
#include "fills/Fuellungen.h"
#include "fills/ui/FraFuellung3.h"
#include "foundation/settings/Zentral.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"
#include "workspace/dialogs/DlgFragen.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>

#include <cmath>

TDlgBereichLayout::TDlgBereichLayout(QWidget* Parent) : QDialog(Parent)
{
    auto* haupt = new QVBoxLayout(this);
    GBRaender = new TKalGroupBox(this);
    GBRaender->SetCaption(QStringLiteral(" Ränder: "));
    auto* kreuz = new QGridLayout(GBRaender);
    MsgRangeError = std::make_unique<TExtDialog>(this);
    MsgRangeError->Title = QStringLiteral("Fehlerhafter Wert!");
    MsgRangeError->Info = {QStringLiteral("Der eingegebene Wert muss"), QStringLiteral("zwischen %s und %s liegen!")};
    // Puts caption, input and unit into three neighbouring cells, so a margin takes the columns
    // spalte to spalte + 2. The four calls form a cross: Oben and Unten use columns 3 to 5, Links
    // 0 to 2 and Rechts 6 to 8.
    const auto rand = [&](const QString& caption, int zeile, int spalte) {
        auto* input = new TFloatInput(GBRaender);
        input->SetPrecision(1);
        input->SetMin(0);
        input->SetMax(30);
        input->SetIncrement(1);
        input->SetAutoRange(false);
        // The handler outlives this constructor, so it captures this and none of the locals.
        input->OnRangeError = [this](TObject* s, const QString& mn, const QString& mx, const QString&) {
            RangeError(s, mn, mx);
        };
        kreuz->addWidget(new QLabel(caption, GBRaender), zeile, spalte);
        kreuz->addWidget(input, zeile, spalte + 1);
        kreuz->addWidget(new QLabel(QStringLiteral("mm"), GBRaender), zeile, spalte + 2);
        return input;
    };
    FIOben = rand(QStringLiteral("Oben:"), 0, 3);
    FILinks = rand(QStringLiteral("Links:"), 1, 0);
    FIRechts = rand(QStringLiteral("Rechts:"), 1, 6);
    FIUnten = rand(QStringLiteral("Unten:"), 2, 3);
    haupt->addWidget(GBRaender);
    FraFuellung = new TKalGroupBox(this);
    FraFuellung->SetCaption(QStringLiteral(" Hintergrundfüllung: "));
    FraFuellung->setMinimumHeight(120);
    auto* fuellung = new QVBoxLayout(FraFuellung);
    FraFuellung3 = new TFraFuellung3(FraFuellung);
    fuellung->addWidget(FraFuellung3);
    haupt->addWidget(FraFuellung);
    FraSchrift = new TKalGroupBox(this);
    FraSchrift->SetCaption(QStringLiteral("Bereichsschrift auswählen:"));
    auto* schrift = new QVBoxLayout(FraSchrift);
    CBWieBlatt = new TMyCheckBox(FraSchrift);
    CBWieBlatt->SetCaption(QStringLiteral("wie Blatt"));
    schrift->addWidget(CBWieBlatt);
    haupt->addWidget(FraSchrift);
    CBAlleSeiten = new TMyCheckBox(this);
    CBAlleSeiten->SetCaption(QStringLiteral("Alle Angaben auch auf die anderen Seiten übertragen."));
    haupt->addWidget(CBAlleSeiten);
    auto* knoepfe = new QHBoxLayout;
    haupt->addLayout(knoepfe);
    // Abschluss takes mrYes alone as consent, so the two must change together.
    const TDlgKnoepfe k = DlgSchlussKnoepfe(this, knoepfe, mrYes);
    BtnUebernehmen = k.Uebernehmen;
    BtnVerwerfen = k.Verwerfen;
    BtnHilfe = k.Hilfe;
}

// Defined here, where TExtDialog and TFillInfo are complete types; the header only declares them,
// and the unique_ptr members need the full types to delete.
TDlgBereichLayout::~TDlgBereichLayout() = default;

bool TDlgBereichLayout::Execute(TLayoutBereich* LayoutBereich, const TSetBereichLayout& OnSetBereichLayout,
                                bool ZeigeAlleSeiten, TLayoutBereich* Bereich)
{
    static TDlgBereichLayout* dlg = nullptr;
    if (!dlg)
        dlg = new TDlgBereichLayout(QApplication::activeWindow());
    // The form is reused, so whatever must not carry over from the last run has to be set again in
    // Vorbereiten.
    dlg->Vorbereiten(LayoutBereich, OnSetBereichLayout, ZeigeAlleSeiten, Bereich);
    return dlg->Abschluss(dlg->exec());
}

void TDlgBereichLayout::Vorbereiten(TLayoutBereich* LayoutBereich, const TSetBereichLayout& OnSetBereichLayout,
                                    bool ZeigeAlleSeiten, TLayoutBereich* Bereich)
{
    FLayoutBereich = LayoutBereich;
    FBereich = Bereich;
    CBAlleSeiten->SetVisible(ZeigeAlleSeiten);
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96;
    // The sizes are meant for 96 dpi and grow with the screen: at 120 dpi the width becomes 408 *
    // 120 / 96 = 510. The form is taller when the checkbox for the other pages is shown.
    resize(static_cast<int>(std::lround(408 * dpi / 96)),
           static_cast<int>(std::lround((ZeigeAlleSeiten ? 477 : 454) * dpi / 96)));
    setWindowIcon(LayoutBereich->DlgIcon());
    // The callback runs before the controls are filled, so margins or a tick it sets are
    // overwritten below. Without one, title and caption are both written again, since an earlier
    // run's callback may have changed them.
    if (OnSetBereichLayout) {
        OnSetBereichLayout(this, LayoutBereich);
    } else {
        setWindowTitle(QStringLiteral("Eigenschaften: ") + LayoutBereich->Name());
        CBWieBlatt->SetCaption(QStringLiteral("wie Blatt"));
    }
    FILinks->SetValue(LayoutBereich->RandLinks() / 10.0);
    FIRechts->SetValue(LayoutBereich->RandRechts() / 10.0);
    FIOben->SetValue(LayoutBereich->RandOben() / 10.0);
    FIUnten->SetValue(LayoutBereich->RandUnten() / 10.0);
    FFuellung = std::make_unique<TFillInfo>(LayoutBereich->Fuellung());
    FraFuellung3->SetFillInfo(FFuellung.get(), true, Bereich);
    CBWieBlatt->SetChecked(LayoutBereich->UseParentFont());
    setResult(0);
}

bool TDlgBereichLayout::Abschluss(int32_t ModalResult)
{
    // The frame has to let go of the working copy first, because the copy is deleted or handed
    // over below.
    FraFuellung3->SetFillInfo(nullptr, true, nullptr);
    if (ModalResult != mrYes || !FLayoutBereich) {
        FFuellung.reset();
        return false;
    }
    // Recorded before the setters run, while the region still has its old values.
    if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoRegion(FLayoutBereich, true);
    // Rounding takes out the binary error of the decimal input, so 2.5 mm goes back as exactly 25
    // tenths.
    FLayoutBereich->SetRandLinks(static_cast<float>(std::nearbyint(FILinks->Value() * 10)));
    FLayoutBereich->SetRandRechts(static_cast<float>(std::nearbyint(FIRechts->Value() * 10)));
    FLayoutBereich->SetRandOben(static_cast<float>(std::nearbyint(FIOben->Value() * 10)));
    FLayoutBereich->SetRandUnten(static_cast<float>(std::nearbyint(FIUnten->Value() * 10)));
    // release() gives up the dialog's ownership, so FFuellung is empty after an accepted run until
    // Vorbereiten makes a new copy.
    FLayoutBereich->PutFuellung(FFuellung.release());
    FLayoutBereich->SetUseParentFont(CBWieBlatt->Checked());
    LayoutModified = true;
    return true;
}

void TDlgBereichLayout::RangeError(TObject*, const QString& MinValue, const QString& MaxValue)
{
    MsgRangeError->ExecuteParams({MinValue, MaxValue});
}
