/*
 * Lets the user edit the measurements of one label sheet, with a scaled preview and a test print,
 * and writes them back only on acceptance. Fill loads the sheet into the controls, which hold
 * millimetres where the sheet holds tenths. User edits end in Changed, which recomputes what an
 * endless roll derives and repaints. Preview, test print and duplicate search each run WriteTo on
 * a temporary copy, so the real sheet stays as it was until BtnUebernehmenClick. FFilling marks
 * values set by code and keeps Changed quiet; Fill has to run before the dialog is shown.
 */
#include "workspace/dialogs/EtikettenLayoutDlg.h"

#include "document/sheets/EtikettenPool.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ScreenCursor.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"
#include "workspace/dialogs/BlattVorschau.h"
#include "workspace/dialogs/DlgFragen.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScopeGuard>
#include <QStackedWidget>

#include <cmath>

namespace {

// Turns millimetres from a box into the tenths the sheet stores: 148.5 becomes 1485. It rounds
// because a plain cast would cut a product lying just below a whole number down to the next lower
// tenth.
int32_t Zehntel(double mm) { return static_cast<int32_t>(std::nearbyint(mm * 10)); }

} // namespace

// Builds a box for a length in millimetres and ties it to the dimension line the preview draws for
// it. Tag is stored as a property of the box, not captured, because SetTypControls swaps the tag
// of FIBreite1 between width and diameter later on; the handlers read it afresh at each event.
TFloatInput* TDlgEtikettenLayout::MassInput(QWidget* Parent, double Min, double Max, TBemassung Tag)
{
    auto* input = new TFloatInput(Parent);
    input->SetPrecision(1);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetIncrement(0.1);
    input->setProperty("Bemassung", static_cast<int>(Tag));
    // The handlers are attached after the limits. If setting a limit changed the value, an earlier
    // handler would run Changed while controls built later, such as Preview, do not exist yet.
    input->OnEnter = [this, input](TObject*) {
        FBemassung = static_cast<TBemassung>(input->property("Bemassung").toInt());
        Preview->update();
    };
    input->OnExit = [this](TObject*) {
        FBemassung = bmKeine;
        Preview->update();
    };
    // FBemassung is set before Changed because Changed looks at it and the repaint it asks for
    // draws that dimension.
    input->OnChangeValue = [this, input](TObject*) {
        FBemassung = static_cast<TBemassung>(input->property("Bemassung").toInt());
        Changed();
    };
    return input;
}

// Builds the controls from top to bottom on the left and the preview with the closing buttons on
// the right. The button and selection handlers are attached at the end, when the controls they
// reach exist.
TDlgEtikettenLayout::TDlgEtikettenLayout(QWidget* Parent) : QDialog(Parent)
{
    auto* haupt = new QHBoxLayout(this);
    auto* links = new QGridLayout;
    haupt->addLayout(links);
    int zeile = 0;
    // Adds one labelled row and moves zeile on. An empty unit lets the control fill both remaining
    // columns. The label is returned so that SetTypControls can later hide or rename it for round
    // shapes.
    const auto reihe = [&](const QString& text, QWidget* w, const QString& einheit = QStringLiteral("mm")) {
        auto* label = new QLabel(text, this);
        links->addWidget(label, zeile, 0);
        if (einheit.isEmpty()) {
            links->addWidget(w, zeile, 1, 1, 2);
        } else {
            // The unit right beside its box, however wide the column is.
            auto* wert = new QHBoxLayout;
            wert->addWidget(w);
            wert->addWidget(new QLabel(einheit, this));
            wert->addStretch(1);
            links->addLayout(wert, zeile, 1, 1, 2);
        }
        ++zeile;
        return label;
    };

    CBEtikettenTyp = new TDataComboBox(this);
    reihe(QStringLiteral("Etikettentyp:"), CBEtikettenTyp, QString());
    auto* format = new TKalGroupBox(this);
    format->SetCaption(QStringLiteral("Seitenformat: "));
    auto* formatLayout = new QGridLayout(format);
    RBFormFrei = new TMyRadioButton(format);
    RBFormFrei->SetCaption(QStringLiteral("Freies Format:"));
    RBFormDinA4 = new TMyRadioButton(format);
    RBFormDinA4->SetCaption(QStringLiteral("DIN A4"));
    RBFormDinA5 = new TMyRadioButton(format);
    RBFormDinA5->SetCaption(QStringLiteral("DIN A5"));
    RBFormEndlos = new TMyRadioButton(format);
    RBFormEndlos->SetCaption(QStringLiteral("Endlos"));
    PnSeitenFormat = new TKalPanel(format);
    auto* pnLayout = new QGridLayout(PnSeitenFormat);
    FISeitenHoehe = MassInput(PnSeitenFormat, 0, 297, bmSHoehe);
    FISeitenBreite = MassInput(PnSeitenFormat, 0, 297, bmSBreite);
    pnLayout->addWidget(new QLabel(QStringLiteral("Höhe:"), PnSeitenFormat), 0, 0);
    pnLayout->addWidget(FISeitenHoehe, 0, 1);
    pnLayout->addWidget(new QLabel(QStringLiteral("mm"), PnSeitenFormat), 0, 2);
    pnLayout->addWidget(new QLabel(QStringLiteral("Breite:"), PnSeitenFormat), 1, 0);
    pnLayout->addWidget(FISeitenBreite, 1, 1);
    pnLayout->addWidget(new QLabel(QStringLiteral("mm"), PnSeitenFormat), 1, 2);
    formatLayout->addWidget(RBFormFrei, 0, 0);
    formatLayout->addWidget(PnSeitenFormat, 0, 1, 2, 1);
    formatLayout->addWidget(RBFormDinA4, 2, 0);
    formatLayout->addWidget(RBFormDinA5, 3, 0);
    formatLayout->addWidget(RBFormEndlos, 4, 0);
    links->addWidget(format, zeile++, 0, 1, 3);
    RGOrientierung = new TMyRadioGroup(this);
    RGOrientierung->SetCaption(QStringLiteral("Seitenorientierung: "));
    RGOrientierung->SetItems({QStringLiteral("Normal"), QStringLiteral("−90° gedreht")});
    links->addWidget(RGOrientierung, zeile++, 0, 1, 3);

    FIHoehe1 = MassInput(this, 5, 297, bmHoehe1);
    LblHoehe1 = reihe(QStringLiteral("Höhe:"), FIHoehe1);
    FIBreite1 = MassInput(this, 5, 297, bmBreite1);
    LblBreite1 = reihe(QStringLiteral("Breite:"), FIBreite1);
    FIRandOben1 = MassInput(this, 0, 297, bmRandO1);
    reihe(QStringLiteral("Rand oben:"), FIRandOben1);
    FIRandLinks1 = MassInput(this, 0, 297, bmRandL1);
    reihe(QStringLiteral("Rand links:"), FIRandLinks1);
    IISpalten1 = new TIntInput(this);
    reihe(QStringLiteral("Spalten:"), IISpalten1, QString());
    IIReihen1 = new TIntInput(this);
    reihe(QStringLiteral("Reihen:"), IIReihen1, QString());
    FISpAbst1 = MassInput(this, 0, 200, bmSpAbst1);
    reihe(QStringLiteral("horiz. Abstand:"), FISpAbst1);
    FIReiAbst1 = MassInput(this, 0, 200, bmReiAbst1);
    reihe(QStringLiteral("vert. Abstand:"), FIReiAbst1);
    // The lower limit of 1 matters beyond the input itself: BtnAutoGroesseClick divides by the
    // number of columns and rows.
    for (TIntInput* input : {IISpalten1, IIReihen1}) {
        input->SetMin(1);
        input->SetMax(99);
        input->OnChangeValue = [this](TObject*) { Changed(); };
    }

    // The pages of the special shapes: staggering and inner circle, or the grip hole.
    NBSpezial = new QStackedWidget(this);
    auto* rund = new QWidget(NBSpezial);
    auto* rundLayout = new QGridLayout(rund);
    // Fill selects an entry by using the stored stagger value as its index, and WriteTo casts the
    // index back. The entries must therefore stay in the order of the TEtiVersatz values, with no
    // stagger first, since index 0 also switches the panel below off.
    CBVersatz = new TDataComboBox(rund);
    CBVersatz->AddData(QStringLiteral("Kein Versatz"), etvKein);
    CBVersatz->AddData(QStringLiteral("Jede 2. Spalte ist versetzt"), etvSpalte);
    CBVersatz->AddData(QStringLiteral("Jede 2. Reihe ist versetzt"), etvReihen);
    rundLayout->addWidget(new QLabel(QStringLiteral("Versatz:"), rund), 0, 0);
    rundLayout->addWidget(CBVersatz, 0, 1);
    PnVersatz = new TKalPanel(rund);
    auto* versLayout = new QGridLayout(PnVersatz);
    FIVersRandL = MassInput(PnVersatz, 0, 200, bmVRandL);
    FIVersRandO = MassInput(PnVersatz, 0, 200, bmVRandO);
    BtnHorzMittig = DlgKnopf(PnVersatz, QStringLiteral("mittig"));
    BtnVertMittig = DlgKnopf(PnVersatz, QStringLiteral("mittig"));
    versLayout->addWidget(new QLabel(QStringLiteral("Abstand vom linken Blattrand:"), PnVersatz), 0, 0);
    versLayout->addWidget(FIVersRandL, 0, 1);
    versLayout->addWidget(BtnHorzMittig, 0, 2);
    versLayout->addWidget(new QLabel(QStringLiteral("Abstand vom oberen Blattrand:"), PnVersatz), 1, 0);
    versLayout->addWidget(FIVersRandO, 1, 1);
    versLayout->addWidget(BtnVertMittig, 1, 2);
    CBVersWeniger = new TMyCheckBox(PnVersatz);
    CBVersWeniger->SetCaption(QStringLiteral("In der versetzten Spalte/Reihe ist ein Etikett weniger"));
    versLayout->addWidget(CBVersWeniger, 2, 0, 1, 3);
    rundLayout->addWidget(PnVersatz, 1, 0, 1, 2);
    FIInnenKreis = MassInput(rund, 0, 200, bmDurchmI);
    rundLayout->addWidget(new QLabel(QStringLiteral("Durchmesser des Innenkreises: "), rund), 2, 0);
    rundLayout->addWidget(FIInnenKreis, 2, 1);
    auto* ordner = new QWidget(NBSpezial);
    auto* ordnerLayout = new QGridLayout(ordner);
    FIGriffLoch = MassInput(ordner, 0, 297, bmLochL);
    BtnLochMittig = DlgKnopf(ordner, QStringLiteral("Griffloch vertikal zentrieren"));
    ordnerLayout->addWidget(new QLabel(QStringLiteral("Lage des Griffloches (vom unteren Rand):"), ordner), 0, 0);
    ordnerLayout->addWidget(FIGriffLoch, 0, 1);
    ordnerLayout->addWidget(BtnLochMittig, 1, 0, 1, 2);
    // The order of the pages counts: SetTypControls picks the page by number, 0 for the round
    // shapes and 1 for the folder label.
    NBSpezial->addWidget(rund);
    NBSpezial->addWidget(ordner);
    links->addWidget(NBSpezial, zeile++, 0, 1, 3);

    GBEtikett2 = new TKalGroupBox(this);
    GBEtikett2->SetCaption(QStringLiteral("2. Etikettenart: "));
    auto* art2 = new QGridLayout(GBEtikett2);
    FIHoehe2 = MassInput(GBEtikett2, 5, 297, bmHoehe2);
    FIBreite2 = MassInput(GBEtikett2, 5, 297, bmBreite2);
    FIRandOben2 = MassInput(GBEtikett2, 0, 297, bmRandO2);
    FIRandLinks2 = MassInput(GBEtikett2, 0, 297, bmRandL2);
    FISpAbst2 = MassInput(GBEtikett2, 0, 200, bmSpAbst2);
    FIReiAbst2 = MassInput(GBEtikett2, 0, 200, bmReiAbst2);
    IISpalten2 = new TIntInput(GBEtikett2);
    IIReihen2 = new TIntInput(GBEtikett2);
    for (TIntInput* input : {IISpalten2, IIReihen2}) {
        input->SetMin(1);
        input->SetMax(99);
        input->OnChangeValue = [this](TObject*) { Changed(); };
    }
    const std::pair<const char*, QWidget*> zeilen2[] = {{"Höhe:", FIHoehe2},
                                                        {"Breite:", FIBreite2},
                                                        {"Rand oben:", FIRandOben2},
                                                        {"Rand links:", FIRandLinks2},
                                                        {"Spalten:", IISpalten2},
                                                        {"Reihen:", IIReihen2},
                                                        {"horiz. Abstand:", FISpAbst2},
                                                        {"vert. Abstand:", FIReiAbst2}};
    int z2 = 0;
    // Lays the pairs out two to a row, each taking a label column and an input column. "Rand
    // links:" has z2 = 3, so it lands in row 1 with its label in column 2 and its box in column 3.
    for (const auto& [text, w] : zeilen2) {
        art2->addWidget(new QLabel(QString::fromUtf8(text), GBEtikett2), z2 / 2, (z2 % 2) * 2);
        art2->addWidget(w, z2 / 2, (z2 % 2) * 2 + 1);
        ++z2;
    }
    links->addWidget(GBEtikett2, zeile++, 0, 1, 3);
    BtnAutoGroesse = DlgKnopf(this, QStringLiteral("Etiketten-Größe automatisch ermitteln"));
    links->addWidget(BtnAutoGroesse, zeile++, 0, 1, 3);

    auto* rechts = new QVBoxLayout;
    haupt->addLayout(rechts, 1);
    Preview = new TBlattVorschau(this);
    Preview->setMinimumSize(300, 400);
    Preview->OnPaint = [this](QPainter& p) { PaintPreview(p); };
    rechts->addWidget(Preview, 1);
    auto* knoepfe = new QHBoxLayout;
    rechts->addLayout(knoepfe);
    BtnTestdruck = DlgKnopf(this, QStringLiteral("&Testdruck"));
    BtnTestdruck->setToolTip(QStringLiteral("Gibt ein Testseite auf den gewählten Drucker aus."));
    BtnUebernehmen = DlgKnopf(this, QStringLiteral("&Übernehmen"));
    BtnUebernehmen->SetDefault(true);
    BtnVerwerfen = DlgKnopf(this, QStringLiteral("&Verwerfen"));
    BtnVerwerfen->SetCancel(true);
    // Discarding needs no handler: the modal result closes the dialog, and the sheet is still
    // untouched because only BtnUebernehmenClick writes to it.
    BtnVerwerfen->SetModalResult(mrCancel);
    BtnHilfe = DlgKnopf(this, QStringLiteral("&Hilfe"));
    // The platform's order: help at the left, the confirming button before the discarding one at the right.
    knoepfe->addWidget(BtnHilfe);
    knoepfe->addStretch(1);
    for (TImgButton* b : {BtnTestdruck, BtnUebernehmen, BtnVerwerfen})
        knoepfe->addWidget(b);
    // Level with the closing buttons beside it, at their height.
    BtnAutoGroesse->setMinimumHeight(BtnUebernehmen->sizeHint().height());

    // The controls are matched to the new type before Changed, so that the repaint already reads
    // the right visibility of the second label group.
    CBEtikettenTyp->OnSelect = [this](TObject*) {
        SetTypControls(Typ());
        Changed();
    };
    for (TMyRadioButton* rb : {RBFormFrei, RBFormDinA4, RBFormDinA5, RBFormEndlos})
        rb->OnClick = [this, rb](TObject*) { FormatClick(rb); };
    for (int i = 0; i < 2; ++i)
        RGOrientierung->Buttons(i)->OnClick = [this](TObject*) {
            UpdatePreviewSize();
            Changed();
        };
    CBVersatz->OnSelect = [this](TObject*) {
        PnVersatz->SetEnabled(CBVersatz->ItemIndex() > 0);
        Changed();
    };
    CBVersWeniger->OnClick = [this](TObject*) { Changed(); };
    BtnUebernehmen->OnClick = [this](TObject*) { BtnUebernehmenClick(); };
    BtnAutoGroesse->OnClick = [this](TObject*) { BtnAutoGroesseClick(); };
    BtnHorzMittig->OnClick = [this](TObject*) { BtnHorzMittigClick(); };
    BtnVertMittig->OnClick = [this](TObject*) { BtnVertMittigClick(); };
    BtnLochMittig->OnClick = [this](TObject*) { BtnLochMittigClick(); };
    BtnTestdruck->OnClick = [this](TObject*) { BtnTestdruckClick(); };
}

TDlgEtikettenLayout::~TDlgEtikettenLayout() = default;

// Runs the dialog modally on Blatt. On true with AnderesBlatt null, Blatt itself carries the new
// values; on true with AnderesBlatt set, the user chose an equal sheet already in the pool and
// Blatt is unchanged. On false nothing was taken over.
bool TDlgEtikettenLayout::Execute(TEtikettenBlatt* Blatt, bool Neu, TEtikettenBlatt*& AnderesBlatt)
{
    TDlgEtikettenLayout dlg(QApplication::activeWindow());
    dlg.Fill(Blatt, Neu);
    return dlg.Ergebnis(dlg.exec(), AnderesBlatt);
}

// Writes AnderesBlatt in either case, so a pointer the caller left in it does not survive a
// cancelled run.
bool TDlgEtikettenLayout::Ergebnis(int32_t ModalResult, TEtikettenBlatt*& AnderesBlatt) const
{
    AnderesBlatt = ModalResult == mrOk ? FGleichesBlatt : nullptr;
    return ModalResult == mrOk;
}

// Reads the type from the data of the selected entry, not from its index, because FillTypen may
// leave types out and the two then differ. Without a selection it yields the type with value 0.
TEtikettenTyp TDlgEtikettenLayout::Typ() const
{
    const intptr_t data = CBEtikettenTyp->ItemIndex() >= 0 ? CBEtikettenTyp->Data(CBEtikettenTyp->ItemIndex()) : 0;
    return static_cast<TEtikettenTyp>(data);
}

// Rebuilds the type list for the current format, keeping the selection where it is still offered.
// Typ is read before the list is cleared, as it depends on the selected entry. Endless rolls offer
// no types with two kinds of label; if the selected type drops out, the first entry takes its
// place.
void TDlgEtikettenLayout::FillTypen()
{
    const TEtikettenTyp typ = Typ();
    // The old flag is restored instead of cleared, because Fill also calls this while FFilling is
    // set and must stay in that state afterwards.
    const bool merk = FFilling;
    FFilling = true;
    CBEtikettenTyp->clear();
    for (int t = 0; t < EtikettenTypCount; ++t)
        if (!FEndlos || !HatZweiArten(static_cast<TEtikettenTyp>(t)))
            CBEtikettenTyp->AddData(EtikettenTypName(static_cast<TEtikettenTyp>(t)), t);
    CBEtikettenTyp->SelectByData(typ);
    if (CBEtikettenTyp->ItemIndex() < 0)
        CBEtikettenTyp->SetItemIndex(0);
    FFilling = merk;
}

// Loads Blatt into the controls. FFilling stays set until the last line, so the setters on the way
// neither mark the sheet as changed nor recompute the endless sizes. The pointer is kept, not
// copied: Blatt has to outlive the dialog.
void TDlgEtikettenLayout::Fill(TEtikettenBlatt* Blatt, bool Neu)
{
    FFilling = true;
    FEtikettenBlatt = Blatt;
    FNeu = Neu;
    FGleichesBlatt = nullptr;
    setWindowTitle(Neu ? QStringLiteral("Etikettenblatt-Layout definieren:")
                       : QStringLiteral("Etikettenblatt-Layout ändern:"));
    const TEtikettenTyp typ = Blatt->EtikettenTyp();
    // A single entry for the sheet's type is enough at first. The full list depends on FEndlos,
    // which is settled further down, and FillTypen then takes the type to keep from this entry.
    CBEtikettenTyp->AddData(EtikettenTypName(typ), typ);
    CBEtikettenTyp->SelectByData(typ);
    SetTypControls(typ);
    const int8_t format = Blatt->BlattFormat();
    RBFormEndlos->SetChecked(format == bfEndlos);
    RBFormFrei->SetChecked(format == bfFrei);
    RBFormDinA4->SetChecked(format == bfDIN_A4);
    RBFormDinA5->SetChecked(format == bfDIN_A5);
    // Set to the opposite on purpose: SetEndlos returns at once when the state is already the
    // wanted one, and the controls would not be enabled or locked to match. Passing false for
    // Berechnen keeps the stored page size instead of deriving it anew.
    FEndlos = !(format == bfEndlos);
    SetEndlos(format == bfEndlos, false);
    FISeitenHoehe->SetValue(Blatt->BlattHoehe() / 10.0);
    FISeitenBreite->SetValue(Blatt->BlattBreite() / 10.0);
    RGOrientierung->SetItemIndex(Blatt->Ausrichtung());
    FillTypen();
    const TEtikettenInfo* e = Blatt->Etikett1();
    FIHoehe1->SetValue(e->Hoehe() / 10.0);
    FIBreite1->SetValue(e->Breite() / 10.0);
    FIRandOben1->SetValue(e->RandOben() / 10.0);
    FIRandLinks1->SetValue(e->RandLinks() / 10.0);
    IISpalten1->SetValue(e->Spalten());
    IIReihen1->SetValue(e->Reihen());
    FISpAbst1->SetValue(e->HorzAbst() / 10.0);
    FIReiAbst1->SetValue(e->VertAbst() / 10.0);
    CBVersatz->SetItemIndex(e->Versatz());
    FIVersRandL->SetValue(e->VersRandL() / 10.0);
    FIVersRandO->SetValue(e->VersRandO() / 10.0);
    CBVersWeniger->SetChecked(e->VersWeniger());
    PnVersatz->SetEnabled(e->Versatz() != etvKein);
    FIInnenKreis->SetValue(e->InnenKreis() / 10.0);
    FIGriffLoch->SetMax(e->Hoehe() / 10.0);
    FIGriffLoch->SetValue(e->GriffLoch() / 10.0);
    // A sheet without a second kind of label still gets usable starting values in those boxes, 10
    // mm for sizes and margins and one column by one row, in case the user switches to a type with
    // two kinds.
    const bool zwei = HatZweiArten(typ) && Blatt->Etikett2();
    const TEtikettenInfo* e2 = zwei ? Blatt->Etikett2() : nullptr;
    FIHoehe2->SetValue(e2 ? e2->Hoehe() / 10.0 : 10);
    FIBreite2->SetValue(e2 ? e2->Breite() / 10.0 : 10);
    FIRandOben2->SetValue(e2 ? e2->RandOben() / 10.0 : 10);
    FIRandLinks2->SetValue(e2 ? e2->RandLinks() / 10.0 : 10);
    IISpalten2->SetValue(e2 ? e2->Spalten() : 1);
    IIReihen2->SetValue(e2 ? e2->Reihen() : 1);
    FISpAbst2->SetValue(e2 ? e2->HorzAbst() / 10.0 : 0);
    FIReiAbst2->SetValue(e2 ? e2->VertAbst() / 10.0 : 0);
    GBEtikett2->SetVisible(zwei);
    PnSeitenFormat->SetEnabled(format == bfFrei);
    UpdateAutoGroesse();
    UpdatePreviewSize();
    FGeaendert = false;
    FFilling = false;
}

// Transfers the controls into Blatt, converting millimetres to tenths. It changes only the sheet
// passed in, which lets preview, test print and duplicate search work on copies. It checks
// nothing; whether values may be taken over is decided by the caller.
void TDlgEtikettenLayout::WriteTo(TEtikettenBlatt* Blatt) const
{
    const TEtikettenTyp typ = Typ();
    Blatt->SetEtikettenTyp(typ);
    // The two DIN buttons are asked first, then FEndlos; whatever remains is a free format.
    Blatt->SetBlattFormat(RBFormDinA4->Checked()       ? bfDIN_A4
                              : RBFormDinA5->Checked() ? bfDIN_A5
                              : FEndlos                ? bfEndlos
                                                       : bfFrei);
    Blatt->SetBlattHoehe(Zehntel(FISeitenHoehe->Value()));
    Blatt->SetBlattBreite(Zehntel(FISeitenBreite->Value()));
    Blatt->SetAusrichtung(RGOrientierung->ItemIndex() == 1 ? ba_Quer : ba_Hoch);
    TEtikettenInfo* e = Blatt->Etikett1();
    // Width has to come before height: for shapes given by a diameter the height is copied from
    // the width just set, since their height box is hidden and may hold an old number. A diameter
    // of 60 mm gives 600 for both.
    e->SetBreite(Zehntel(FIBreite1->Value()));
    e->SetHoehe(IstDurchmesserForm(typ) ? e->Breite() : Zehntel(FIHoehe1->Value()));
    e->SetRandOben(Zehntel(FIRandOben1->Value()));
    e->SetRandLinks(Zehntel(FIRandLinks1->Value()));
    e->SetHorzAbst(Zehntel(FISpAbst1->Value()));
    e->SetVertAbst(Zehntel(FIReiAbst1->Value()));
    e->SetVersRandL(Zehntel(FIVersRandL->Value()));
    e->SetVersRandO(Zehntel(FIVersRandO->Value()));
    e->SetInnenKreis(Zehntel(FIInnenKreis->Value()));
    e->SetGriffLoch(Zehntel(FIGriffLoch->Value()));
    e->SetSpalten(IISpalten1->Value());
    e->SetReihen(IIReihen1->Value());
    // Without a selection the index is -1; it is raised to 0, which stands for no stagger.
    e->SetVersatz(static_cast<TEtiVersatz>(std::max(0, CBVersatz->ItemIndex())));
    e->SetVersWeniger(CBVersWeniger->Checked());
    // The boxes of the second kind are ignored unless the type has two kinds and the sheet really
    // holds a second entry.
    if (HatZweiArten(typ) && Blatt->Etikett2()) {
        TEtikettenInfo* e2 = Blatt->Etikett2();
        e2->SetHoehe(Zehntel(FIHoehe2->Value()));
        e2->SetBreite(Zehntel(FIBreite2->Value()));
        e2->SetRandOben(Zehntel(FIRandOben2->Value()));
        e2->SetRandLinks(Zehntel(FIRandLinks2->Value()));
        e2->SetSpalten(IISpalten2->Value());
        e2->SetHorzAbst(Zehntel(FISpAbst2->Value()));
        e2->SetReihen(IIReihen2->Value());
        e2->SetVertAbst(Zehntel(FIReiAbst2->Value()));
    }
}

// Shows the controls that make sense for the type. Round shapes lose the height box, and the width
// box becomes the diameter, both in its label and in the dimension it highlights. The page of
// special settings appears only for shapes that can be staggered and for folder labels.
void TDlgEtikettenLayout::SetTypControls(TEtikettenTyp Typ)
{
    const bool rund = IstDurchmesserForm(Typ);
    NBSpezial->setVisible(IstVersetzbar(Typ) || Typ == etOrdner);
    NBSpezial->setCurrentIndex(Typ == etOrdner ? 1 : 0);
    FIInnenKreis->setVisible(Typ == etCD);
    FIHoehe1->setVisible(!rund);
    LblHoehe1->setVisible(!rund);
    LblBreite1->setText(rund ? QStringLiteral("Durchmesser:") : QStringLiteral("Breite:"));
    FIBreite1->setProperty("Bemassung", static_cast<int>(rund ? bmDurchmA : bmBreite1));
    // While Fill is running it sets the second label group and the automatic size button itself,
    // after the format is known.
    if (FFilling)
        return;
    GBEtikett2->SetVisible(HatZweiArten(Typ));
    // Two kinds of label and an endless roll exclude each other. This side locks the format while
    // such a type is selected; FillTypen hides such types while the format is endless.
    RBFormEndlos->SetEnabled(!HatZweiArten(Typ));
    UpdateAutoGroesse();
}

// Applies a page format picked by the user. The endless case ends early because SetEndlos then
// computes the page, refreshes the preview and calls Changed itself. For the others SetEndlos does
// nothing if the sheet was not endless before, so the steps after it are needed in any case.
void TDlgEtikettenLayout::FormatClick(TMyRadioButton* Button)
{
    if (FFilling)
        return;
    if (Button == RBFormEndlos) {
        SetEndlos(true, true);
        return;
    }
    SetEndlos(false, true);
    if (Button == RBFormDinA4 || Button == RBFormDinA5) {
        // Both values go in as one step; otherwise the first could set off Changed with a page
        // half old and half new. Clearing the flag directly is enough, since the method returns at
        // the top when it was already set. A5 is entered here as half an A4 sheet at full width,
        // 210 by 148.5 mm.
        FFilling = true;
        FISeitenBreite->SetValue(210);
        FISeitenHoehe->SetValue(Button == RBFormDinA4 ? 297 : 148.5);
        FFilling = false;
    }
    PnSeitenFormat->SetEnabled(Button == RBFormFrei);
    UpdatePreviewSize();
    UpdateAutoGroesse();
    Changed();
}

// Switches between roll and single sheet. On a roll the top margin is derived, and there is one
// row, no stagger and no turning, so those controls are locked. With Berechnen false only the
// locking is done, as Fill needs it. Switching back unlocks the controls but does not bring back
// the values the roll has overwritten.
void TDlgEtikettenLayout::SetEndlos(bool Endlos, bool Berechnen)
{
    if (Endlos == FEndlos)
        return;
    FEndlos = Endlos;
    RGOrientierung->SetEnabled(!Endlos);
    FIRandOben1->SetEnabled(!Endlos);
    IIReihen1->SetEnabled(!Endlos);
    CBVersatz->SetEnabled(!Endlos);
    if (!Berechnen)
        return;
    if (Endlos) {
        const bool merk = FFilling;
        FFilling = true;
        IIReihen1->SetValue(1);
        CBVersatz->SetItemIndex(0);
        PnVersatz->SetEnabled(false);
        PnSeitenFormat->SetEnabled(false);
        RGOrientierung->SetItemIndex(0);
        FFilling = merk;
        EndlosBreite();
        EndlosHoehe();
    }
    // Has to follow the change of FEndlos, which decides the types offered.
    FillTypen();
    UpdateAutoGroesse();
    Changed();
}

// Derives the width of the roll from the labels, counting the left margin again on the right.
// Three columns of 50 mm with a 5 mm margin and a 2 mm gap give 150 + 10 + 4 = 164 mm. FFilling is
// set meanwhile, because Changed calls this method and must not be entered again through the new
// value.
void TDlgEtikettenLayout::EndlosBreite()
{
    const int32_t spalten = IISpalten1->Value();
    const bool merk = FFilling;
    FFilling = true;
    FISeitenBreite->SetValue(FIBreite1->Value() * spalten + 2 * FIRandLinks1->Value() +
                             FISpAbst1->Value() * (spalten - 1));
    FFilling = merk;
    UpdatePreviewSize();
}

// Makes the page one label plus one gap long and puts half of the gap above the label. A 40 mm
// label with a 6 mm gap gives a 46 mm page with 3 mm above and 3 mm below, so labels on
// consecutive pages are again 6 mm apart.
void TDlgEtikettenLayout::EndlosHoehe()
{
    const double h = IstDurchmesserForm(Typ()) ? FIBreite1->Value() : FIHoehe1->Value();
    const bool merk = FFilling;
    FFilling = true;
    FISeitenHoehe->SetValue(h + FIReiAbst1->Value());
    FIRandOben1->SetValue(FIReiAbst1->Value() / 2);
    FFilling = merk;
    UpdatePreviewSize();
}

void TDlgEtikettenLayout::UpdatePreviewSize()
{
    int32_t w = static_cast<int32_t>(std::nearbyint(FISeitenBreite->Value()));
    int32_t h = static_cast<int32_t>(std::nearbyint(FISeitenHoehe->Value()));
    if (FEndlos)
        h *= 2; // room for the continuation row
    if (RGOrientierung->ItemIndex() == 1)
        std::swap(w, h);
    Preview->SetUserSize(w, h);
}

// Offers the automatic size only where BtnAutoGroesseClick can work it out. On a roll the page is
// itself derived from the label, so the calculation would go round in a circle, and with two kinds
// the page is shared between them.
void TDlgEtikettenLayout::UpdateAutoGroesse()
{
    const TEtikettenTyp typ = Typ();
    BtnAutoGroesse->SetVisible(!FEndlos && !HatZweiArten(typ) && typ != etCD);
}

// Common end of user edits: notes that there is something to take over, brings the derived roll
// sizes up to date and repaints. Without the FFilling check, loading a sheet would already count
// as an edit.
void TDlgEtikettenLayout::Changed()
{
    if (FFilling)
        return;
    FGeaendert = true;
    if (FEndlos) {
        EndlosBreite();
        EndlosHoehe();
    }
    if (FBemassung == bmHoehe1)
        FIGriffLoch->SetMax(FIHoehe1->Value() / 2);
    Preview->update();
}

// Divides the page evenly among the labels, taking the right and bottom margins to equal the left
// and top ones. On a 210 mm page with 5 mm margins, a 2 mm gap and three columns, (210 - 10 - 4) /
// 3 gives 65.33 mm, stored as 653 tenths. For round shapes the width alone counts, because WriteTo
// takes the height from it.
void TDlgEtikettenLayout::BtnAutoGroesseClick()
{
    const int32_t spalten = IISpalten1->Value(), reihen = IIReihen1->Value();
    FIBreite1->SetValue((FISeitenBreite->Value() - 2 * FIRandLinks1->Value() - FISpAbst1->Value() * (spalten - 1)) /
                        spalten);
    FBemassung = bmHoehe1;
    FIHoehe1->SetValue((FISeitenHoehe->Value() - 2 * FIRandOben1->Value() - FIReiAbst1->Value() * (reihen - 1)) /
                       reihen);
    Changed();
}

// Shifts the staggered row by half a column pitch, which centres its labels on the gaps of the
// normal row. With a 5 mm margin, 60 mm labels and a 4 mm gap the result is 5 + 32 = 37 mm: the
// staggered label spans 37 to 97, and its middle, 67, is the middle of the gap from 65 to 69.
void TDlgEtikettenLayout::BtnHorzMittigClick()
{
    FIVersRandL->SetValue(FIRandLinks1->Value() + (FIBreite1->Value() + FISpAbst1->Value()) / 2);
    Changed();
    FIVersRandL->SetFocus();
}

// Does the same for a staggered column with half the row pitch. Round shapes use the diameter, as
// their hidden height box is not kept in step with it.
void TDlgEtikettenLayout::BtnVertMittigClick()
{
    const double h = IstDurchmesserForm(Typ()) ? FIBreite1->Value() : FIHoehe1->Value();
    FIVersRandO->SetValue(FIRandOben1->Value() + (h + FIReiAbst1->Value()) / 2);
    Changed();
    FIVersRandO->SetFocus();
}

void TDlgEtikettenLayout::BtnLochMittigClick()
{
    FIGriffLoch->SetValue((FIHoehe1->Value() - 30) / 2);
    // Set before Changed, so that the repaint shows the dimension of the grip hole although its
    // box does not have the focus.
    FBemassung = bmLochL;
    Changed();
}

// Draws the values as they stand in the controls, using a copy made for each repaint. Before Fill
// there is no sheet to copy, and the preview stays empty.
void TDlgEtikettenLayout::PaintPreview(QPainter& Painter)
{
    if (!FEtikettenBlatt)
        return;
    TEtikettenBlatt werte(FEtikettenBlatt, false);
    WriteTo(&werte);
    ZeichneEtikettenLayout(Painter, werte, {true, FEndlos, GBEtikett2->Visible()});
    ZeichneBemassung(Painter, werte, FBemassung, RGOrientierung->ItemIndex() == 1);
}

// Prints one page with the current values, whether or not they are taken over later. The dialog is
// disabled meanwhile so that no second print or edit can come in between; the guard enables it
// again on every way out, including an exception.
void TDlgEtikettenLayout::BtnTestdruckClick()
{
    const TScreenCursor busy;
    setEnabled(false);
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    try {
        TEtikettenBlatt werte(FEtikettenBlatt, false);
        WriteTo(&werte);
        TPrinter* printer = SharedPrinter();
        // Title, orientation, scaling and paper belong to the job and are set before BeginDoc. The
        // paper size is passed in the sheet's own unit, tenths of a millimetre, and unturned: A4
        // is 2100 by 2970 in either orientation.
        printer->SetTitle(QStringLiteral("Testdruck - Etikettenlayout"));
        printer->SetOrientation(RGOrientierung->ItemIndex() == 1 ? poLandscape : poPortrait);
        printer->SetScaling(cscMM10);
        printer->ChangePaperSize(werte.BlattBreite(), werte.BlattHoehe());
        printer->BeginDoc();
        // The inner block covers only the time when a job is open, since only then is there
        // something to abort. It passes the exception on, and the outer handler reports it to the
        // user.
        try {
            if (QPainter* p = printer->Canvas()->Handle()->Painter()) {
                p->save();
                ZeichneEtikettenLayout(*p, werte, {false, false, GBEtikett2->Visible()});
                p->restore();
            }
        } catch (...) {
            // The test page is given up: nothing reaches the printer, and the printer is free again.
            printer->Abort();
            throw;
        }
        printer->EndDoc();
        if (!printer->JobNotice().isEmpty())
            QMessageBox::information(this, QStringLiteral("Testdruck"), printer->JobNotice());
    } catch (const Exception& e) {
        QMessageBox::warning(this, QStringLiteral("Testdruck"), e.Message());
    }
}

// The order of the buttons is an agreement with the switch in BtnUebernehmenClick: 0 returns to
// the dialog, 1 discards, and the last one takes the sheet already there.
int32_t TDlgEtikettenLayout::FrageDoppelt(QWidget* Parent)
{
    return FrageKnopf(
        Parent, QStringLiteral("Doppeltes Etiketten-Blatt!"),
        QStringLiteral("Es gibt bereits ein Etikettenblatt-Layout mit identischen Angaben!\n\n"
                       "Sie müssen Angaben ändern oder die Änderungen verwerfen. "),
        {QStringLiteral("Ändern"), QStringLiteral("Verwerfen"), QStringLiteral("Anderes Blatt verwenden")}, 0);
}

// Decides how the dialog closes. Without edits it ends like a cancel, so the caller sees no
// change. For an existing sheet the pool is searched for one with the same values before anything
// is written; if the user goes back to editing, the dialog stays open with the sheet untouched.
void TDlgEtikettenLayout::BtnUebernehmenClick()
{
    if (!FGeaendert) {
        done(mrCancel);
        return;
    }
    // The values go into a copy first: the sheet is changed only once they are taken.
    TEtikettenBlatt werte(FEtikettenBlatt, FEtikettenBlatt->StdEtikett());
    WriteTo(&werte);
    if (!FNeu) {
        // Without a pool there is nothing to compare with, and the values are taken over directly.
        TEtikettenBlatt* gleich = EtikettenPool() ? EtikettenPool()->FindBlatt(&werte) : nullptr;
        if (gleich == FEtikettenBlatt) {
            // The edits ended where they began: nothing to take over.
            done(mrCancel);
            return;
        }
        if (gleich) {
            switch (FrageDoppelt(this)) {
            case 0: return;
            case 1: done(mrCancel); return;
            default:
                // The edited sheet keeps its old values here; Ergebnis hands the equal one to the
                // caller instead.
                FGleichesBlatt = gleich;
                done(mrOk);
                return;
            }
        }
    }
    // The only place where the real sheet is written, reached once no other sheet in the pool
    // stands in the way or the sheet is new.
    WriteTo(FEtikettenBlatt);
    done(mrOk);
}
