/*
 * Leads through four steps to a label sheet: sheet format, label type, columns and rows, and label
 * measures. The choices are collected in FAuswInfo, which is also passed to the pool as the filter
 * for the next step's list, so the steps build on each other in that order. FBlatt is the sheet
 * given at the start or picked in the last step, and Geaendert compares the two to decide whether
 * the next list must be filled again. Click handlers store a choice and end in UpdateWeiter, which
 * switches the next button and repaints the preview.
 */
#include "workspace/dialogs/EtikettenAssistentDlg.h"

#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/KalPanel.h"
#include "workspace/dialogs/BlattVorschau.h"
#include "workspace/dialogs/DlgFragen.h"
#include "workspace/dialogs/EtikettenLayoutZeichnen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>

namespace {

// Appends a page to the stack and passes its grid back through Layout. The prompt fills row 0
// across three columns, so the page's controls start at row 1.
QWidget* Seite(QStackedWidget* Stack, const QString& Prompt, QGridLayout*& Layout)
{
    auto* seite = new QWidget(Stack);
    Layout = new QGridLayout(seite);
    Layout->addWidget(new QLabel(Prompt, seite), 0, 0, 1, 3);
    Stack->addWidget(seite);
    return seite;
}

} // namespace

TDlgEtiAssistent::TDlgEtiAssistent(QWidget* Parent) : QDialog(Parent), FAuswInfo(std::make_unique<TEtikettenBlatt>())
{
    setWindowTitle(QStringLiteral("Assistent zur Auswahl des Etikettenblattes:"));
    auto* haupt = new QGridLayout(this);
    auto* status = new TKalPanel(this);
    auto* statusLayout = new QVBoxLayout(status);
    const char* koepfe[] = {"Blattformat", "Etikettentyp", "Etiketten-Verteilung", "Maße des Etiketts"};
    TxtFormat = new QLabel(status);
    TxtEtikettenTyp = new QLabel(status);
    TxtVerteilung = new QLabel(status);
    // The last header has no text below it, since the choice of measures ends the wizard and no
    // later step would show it.
    QLabel* texte[] = {TxtFormat, TxtEtikettenTyp, TxtVerteilung, nullptr};
    for (int i = 0; i < 4; ++i) {
        Kopf[i] = new QLabel(QString::fromUtf8(koepfe[i]), status);
        statusLayout->addWidget(Kopf[i]);
        if (texte[i]) {
            // A long sheet or label name breaks into lines instead of leaving the panel.
            texte[i]->setWordWrap(true);
            statusLayout->addWidget(texte[i]);
        }
    }
    BtnNeuesLayout = DlgKnopf(status, QStringLiteral("&Neues Layout"));
    // Closes from any step with mrOk, for which Ergebnis makes a new sheet from the entries so
    // far.
    BtnNeuesLayout->SetModalResult(mrOk);
    statusLayout->addStretch();
    statusLayout->addWidget(BtnNeuesLayout);
    // One width at every step: the headers as wide as in bold, the chosen names below them wrapped to it.
    QFont fett = Kopf[0]->font();
    fett.setBold(true);
    int statusBreite = BtnNeuesLayout->sizeHint().width();
    for (QLabel* kopf : Kopf)
        statusBreite = std::max(statusBreite, QFontMetrics(fett).horizontalAdvance(kopf->text()) + 4);
    const QMargins rand = statusLayout->contentsMargins() + status->contentsMargins();
    status->setFixedWidth(statusBreite + rand.left() + rand.right());
    haupt->addWidget(status, 0, 0);

    PCSchritte = new QStackedWidget(this);
    QGridLayout* l = nullptr;
    // The pages must be added in the order of TStatus, because SetStatus uses the status as the
    // page index. The widget(0) to widget(2) calls rely on the same order.
    Seite(PCSchritte, QStringLiteral("Wählen Sie zunächst das Format des kompletten\r\nEtikettenblattes aus:"), l);
    RBDINA4 = new TMyRadioButton(PCSchritte->widget(0));
    RBDINA4->SetCaption(QStringLiteral("DIN A4"));
    RBDINA5 = new TMyRadioButton(PCSchritte->widget(0));
    RBDINA5->SetCaption(QStringLiteral("DIN A5"));
    RBFrei = new TMyRadioButton(PCSchritte->widget(0));
    RBFrei->SetCaption(QStringLiteral("Anderes Format:"));
    CBFormatFrei = new TDataComboBox(PCSchritte->widget(0));
    RBEndlos = new TMyRadioButton(PCSchritte->widget(0));
    RBEndlos->SetCaption(QStringLiteral("Endlos-Etiketten"));
    CBAusrichtung = new TDataComboBox(PCSchritte->widget(0));
    // The order matters: Start and FormatClick pass the orientation value as an item index, and
    // FormatClick reads index 1 as ba_Quer.
    CBAusrichtung->AddData(QStringLiteral("Hochformat"), ba_Hoch);
    CBAusrichtung->AddData(QStringLiteral("Querformat"), ba_Quer);
    l->addWidget(RBDINA4, 1, 0);
    l->addWidget(RBDINA5, 2, 0);
    l->addWidget(RBFrei, 3, 0);
    l->addWidget(CBFormatFrei, 3, 1);
    l->addWidget(RBEndlos, 4, 0);
    l->addWidget(new QLabel(QStringLiteral("Ausrichtung:"), PCSchritte->widget(0)), 5, 0);
    l->addWidget(CBAusrichtung, 5, 1);
    Seite(PCSchritte, QStringLiteral("Wählen Sie nun die Form des einzelnen Etikettes aus:"), l);
    LBEtikettenTypen = new TMyListBox(PCSchritte->widget(1));
    l->addWidget(LBEtikettenTypen, 1, 0, 1, 3);
    Seite(PCSchritte, QStringLiteral("Wählen Sie nun aus, wie die einzelnen\r\nEtiketten auf dem Blatt verteilt sind:"),
          l);
    LBSpalten = new TMyListBox(PCSchritte->widget(2));
    LBReihen = new TMyListBox(PCSchritte->widget(2));
    l->addWidget(new QLabel(QStringLiteral("Spalten:"), PCSchritte->widget(2)), 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Reihen:"), PCSchritte->widget(2)), 1, 1);
    l->addWidget(LBSpalten, 2, 0);
    l->addWidget(LBReihen, 2, 1);
    QWidget* masse =
        Seite(PCSchritte, QStringLiteral("Wählen Sie zum Abschluss die Maße\r\ndes einzelnen Etiketts aus:"), l);
    LBEtikettenMasse = new TMyListBox(masse);
    l->addWidget(LBEtikettenMasse, 1, 0, 1, 3);
    GBInfo = new TKalGroupBox(masse);
    GBInfo->SetCaption(QStringLiteral("Zusätzliche Informationen:"));
    auto* info = new QGridLayout(GBInfo);
    int zeile = 0;
    // Adds one row with caption and value and returns the value label. zeile counts on with each
    // call, so the order of the calls is the order on screen.
    const auto wert = [&](const QString& caption) {
        auto* name = new QLabel(caption, GBInfo);
        info->addWidget(name, zeile, 0);
        auto* w = new QLabel(GBInfo);
        w->setAlignment(Qt::AlignRight);
        // The caption goes with its value: a row that does not apply to the label's form is not shown.
        name->setBuddy(w);
        info->addWidget(w, zeile++, 1);
        return w;
    };
    TxtRandLinks = wert(QStringLiteral("Rand links:"));
    TxtRandOben = wert(QStringLiteral("Rand oben:"));
    TxtHorzAbst = wert(QStringLiteral("Horiz. Abstand:"));
    TxtVertAbst = wert(QStringLiteral("Vert. Abstand:"));
    TxtVersatz = wert(QStringLiteral("Versatz:"));
    TxtInnenKreis = wert(QStringLiteral("Ø Innenkreis:"));
    TxtGriffLoch = wert(QStringLiteral("Lage Griffloch:"));
    l->addWidget(GBInfo, 2, 0, 1, 3);
    haupt->addWidget(PCSchritte, 0, 1);
    LbHinweis = new QLabel(this);
    LbHinweis->setWordWrap(true);
    // Two lines' room whether it says something or not: the window keeps its height.
    LbHinweis->setFixedHeight(2 * LbHinweis->fontMetrics().lineSpacing() + 4);
    haupt->addWidget(LbHinweis, 1, 1);

    Preview = new TBlattVorschau(this);
    Preview->setMinimumSize(220, 260);
    Preview->OnPaint = [this](QPainter& p) { PaintPreview(p); };
    haupt->addWidget(Preview, 0, 2);
    auto* knoepfe = new QHBoxLayout;
    BtnHilfe = DlgKnopf(this, QStringLiteral("Hilfe"));
    BtnZurueck = DlgKnopf(this, QStringLiteral("&Zurück"));
    BtnWeiter = DlgKnopf(this, QStringLiteral("&Weiter"));
    BtnAbbrechen = DlgKnopf(this, QStringLiteral("Abbrechen"));
    BtnAbbrechen->SetModalResult(mrAbort);
    BtnAbbrechen->SetCancel(true);
    // Return goes on from every step; the lists let it through.
    BtnWeiter->SetDefault(true);
    // The order of the platform's wizards: help, and at the right back, next and cancel.
    knoepfe->addWidget(BtnHilfe);
    knoepfe->addStretch(1);
    for (TImgButton* b : {BtnZurueck, BtnWeiter, BtnAbbrechen})
        knoepfe->addWidget(b);
    haupt->addLayout(knoepfe, 2, 0, 1, 3);

    for (TMyRadioButton* rb : {RBDINA4, RBDINA5, RBFrei, RBEndlos})
        rb->OnClick = [this](TObject*) { FormatClick(); };
    CBFormatFrei->OnSelect = [this](TObject*) { FormatClick(); };
    CBAusrichtung->OnSelect = [this](TObject*) { FormatClick(); };
    LBEtikettenTypen->OnClick = [this](TObject*) { TypClick(); };
    LBSpalten->OnClick = [this](TObject*) { SpaltenClick(); };
    LBReihen->OnClick = [this](TObject*) { ReihenClick(); };
    LBEtikettenMasse->OnClick = [this](TObject*) { MasseClick(); };
    BtnWeiter->OnClick = [this](TObject*) { BtnWeiterClick(); };
    BtnZurueck->OnClick = [this](TObject*) { BtnZurueckClick(); };
}

TDlgEtiAssistent::~TDlgEtiAssistent() = default;

int32_t TDlgEtiAssistent::Execute(TEtikettenBlatt*& EtikettenBlatt, QWidget* Parent)
{
    // Made for each run: a kept window would belong to the parent of its first run and go with it
    // (the sheet dialog lives only as long as its own run), and Start sets every step anew anyway.
    TDlgEtiAssistent dlg(Parent);
    dlg.Start(EtikettenBlatt);
    const int32_t r = dlg.exec();
    // On cancel Ergebnis hands back the pointer it was given, so the caller's sheet stays as it
    // was.
    if (TEtikettenBlatt* b = dlg.Ergebnis(r, EtikettenBlatt))
        EtikettenBlatt = b;
    return r;
}

// Who owns the result depends on ModalResult. For mrYes it is FBlatt, a sheet this dialog did not
// create; for mrOk it is a new object that nothing here deletes, so it passes to the caller. The
// caller has to tell the two apart by the value Execute returns.
TEtikettenBlatt* TDlgEtiAssistent::Ergebnis(int32_t ModalResult, TEtikettenBlatt* Blatt) const
{
    if (ModalResult == mrYes)
        return FBlatt;
    if (ModalResult == mrOk)
        return new TEtikettenBlatt(FAuswInfo.get(), false);
    return Blatt;
}

// Sets up the run from a given sheet or, with null, from an upright A4 sheet with rectangular
// labels. For a given sheet all four steps are filled and preselected at once, so the user can go
// straight through without choosing anew. Without a pool the lists stay empty.
void TDlgEtiAssistent::Start(TEtikettenBlatt* Blatt)
{
    FBlatt = Blatt;
    TEtikettenPool* pool = EtikettenPool();
    CBFormatFrei->clear();
    TStringList formate;
    if (pool)
        pool->FillBlattFormate(&formate);
    // The object slot of an entry holds a number, not a pointer: width and height packed into one
    // key, which FormatClick takes apart.
    for (int i = 0; i < formate.Count(); ++i)
        CBFormatFrei->AddData(formate[i], reinterpret_cast<intptr_t>(formate.Objects(i)));
    CBFormatFrei->SetEnabled(false);
    RBFrei->SetEnabled(CBFormatFrei->count() > 0);
    CBFormatFrei->SetItemIndex(CBFormatFrei->count() > 0 ? 0 : -1);
    if (Blatt) {
        // Has to come before the lists are filled, because each fill passes FAuswInfo to the pool
        // as its filter.
        FAuswInfo->Assign(Blatt);
        RBEndlos->SetChecked(Blatt->BlattFormat() == bfEndlos);
        RBDINA4->SetChecked(Blatt->BlattFormat() == bfDIN_A4);
        RBDINA5->SetChecked(Blatt->BlattFormat() == bfDIN_A5);
        RBFrei->SetChecked(Blatt->BlattFormat() == bfFrei);
        CBFormatFrei->SetEnabled(Blatt->BlattFormat() == bfFrei);
        FillList(LBEtikettenTypen, &TEtikettenPool::FillEtikettenTypen);
        LBEtikettenTypen->SelectByData(Blatt->EtikettenTyp());
        FillList(LBSpalten, &TEtikettenPool::FillSpalten);
        LBSpalten->SelectByData(Blatt->Etikett1()->Spalten());
        FillList(LBReihen, &TEtikettenPool::FillReihen);
        LBReihen->SelectByData(Blatt->Etikett1()->Reihen());
        FillMasse();
        // The entries carry sheet pointers, so this looks for the same object and not for a sheet
        // with equal measures.
        LBEtikettenMasse->SelectByData(reinterpret_cast<intptr_t>(Blatt));
        if (LBEtikettenMasse->ItemIndex() >= 0)
            ShowInfo();
    } else {
        // Sizes are in tenths of a millimetre: 2100 by 2970 is 210 × 297 mm.
        FAuswInfo->SetBlattFormat(bfDIN_A4);
        FAuswInfo->SetBlattBreite(2100);
        FAuswInfo->SetBlattHoehe(2970);
        FAuswInfo->SetAusrichtung(ba_Hoch);
        FAuswInfo->SetEtikettenTyp(etRechteck1);
        RBDINA4->SetChecked(true);
    }
    CBAusrichtung->SetEnabled(!RBEndlos->Checked());
    CBAusrichtung->SetItemIndex(FAuswInfo->Ausrichtung());
    UpdatePreviewSize();
    // Comes last, since it reads the radio buttons and lists set above to choose the focus and
    // switch the next button.
    SetStatus(sFormat);
}

// Without a sheet to compare with, everything counts as changed. Once MasseClick has picked a
// sheet, the comparison is against that one and no longer against the sheet given at the start.
bool TDlgEtiAssistent::Geaendert() const { return !FBlatt || !FAuswInfo->SindGleich(FBlatt); }

// Takes over format, size and orientation together, whichever control of the first page was used.
// The orientation is kept apart from the size: width and height are stored unturned, and the
// preview asks for AktBlattBreite and AktBlattHoehe instead.
void TDlgEtiAssistent::FormatClick()
{
    if (RBDINA4->Checked() || RBDINA5->Checked()) {
        FAuswInfo->SetBlattFormat(RBDINA4->Checked() ? bfDIN_A4 : bfDIN_A5);
        FAuswInfo->SetBlattBreite(2100);
        // DIN A5 is entered as half an A4 sheet: the same width and 2970 / 2 = 1485 in height.
        FAuswInfo->SetBlattHoehe(RBDINA4->Checked() ? 2970 : 1485);
        CBFormatFrei->SetEnabled(false);
        CBAusrichtung->SetEnabled(true);
    } else if (RBFrei->Checked()) {
        FAuswInfo->SetBlattFormat(bfFrei);
        CBFormatFrei->SetEnabled(true);
        CBAusrichtung->SetEnabled(true);
        if (CBFormatFrei->ItemIndex() >= 0) {
            // The key is width * 10000 + height in tenths of a millimetre: 21002970 gives 2100 and
            // 2970. The height must therefore stay below 10000.
            const intptr_t key = CBFormatFrei->Data(CBFormatFrei->ItemIndex());
            FAuswInfo->SetBlattBreite(static_cast<int32_t>(key / 10000));
            FAuswInfo->SetBlattHoehe(static_cast<int32_t>(key % 10000));
        }
    } else if (RBEndlos->Checked()) {
        FAuswInfo->SetBlattFormat(bfEndlos);
        CBFormatFrei->SetEnabled(false);
        CBAusrichtung->SetEnabled(false);
        // Must be set before the orientation is read from the box below, so that an endless sheet
        // is upright whatever was chosen earlier. Width and height keep their last values here.
        CBAusrichtung->SetItemIndex(ba_Hoch);
    }
    FAuswInfo->SetAusrichtung(CBAusrichtung->ItemIndex() == 1 ? ba_Quer : ba_Hoch);
    UpdatePreviewSize();
    UpdateWeiter();
}

void TDlgEtiAssistent::UpdatePreviewSize()
{
    // The preview takes whole millimetres and nearbyint normally rounds halves to the even number,
    // so a length of 1485 tenths is shown as 148.
    Preview->SetUserSize(static_cast<int32_t>(std::nearbyint(FAuswInfo->AktBlattBreite() / 10.0)),
                         static_cast<int32_t>(std::nearbyint(FAuswInfo->AktBlattHoehe() / 10.0)));
}

// Fills List through the given pool method, with FAuswInfo as the filter. The object slots carry
// plain numbers such as a type or a count, which the click handlers read back with Data(). The old
// selection goes with the old entries, so callers have to select again.
void TDlgEtiAssistent::FillList(TMyListBox* List, void (TEtikettenPool::*Fill)(TStrings*, const TEtikettenBlatt*))
{
    List->clear();
    TStringList liste;
    if (TEtikettenPool* pool = EtikettenPool())
        (pool->*Fill)(&liste, FAuswInfo.get());
    for (int i = 0; i < liste.Count(); ++i)
        List->AddData(liste[i], reinterpret_cast<intptr_t>(liste.Objects(i)));
}

// Lists the sheets that fit the entries so far, named by the measures of their first label. Forms
// with a diameter show their width alone. Each entry's data is the pointer to the sheet itself,
// which MasseClick takes over as FBlatt, so these sheets must outlive the list.
void TDlgEtiAssistent::FillMasse()
{
    LBEtikettenMasse->clear();
    TStringList liste;
    if (TEtikettenPool* pool = EtikettenPool())
        pool->FillEtiMasse(&liste, FAuswInfo.get());
    for (int i = 0; i < liste.Count(); ++i) {
        const auto* b = static_cast<const TEtikettenBlatt*>(liste.Objects(i));
        const TEtikettenInfo* e = b->Etikett1();
        const QString text = IstDurchmesserForm(b->EtikettenTyp())
            ? QStringLiteral("Ø %1 mm").arg(SheetLength(e->Breite()))
            : QStringLiteral("B: %1 mm × H: %2 mm").arg(SheetLength(e->Breite()), SheetLength(e->Hoehe()));
        LBEtikettenMasse->AddData(text, reinterpret_cast<intptr_t>(b));
    }
}

// Selects the entry of a list that offers no real choice. The callers then run the click handler
// themselves to carry the choice into FAuswInfo. So a form with one column count and one row count
// is settled as soon as the third step opens: SpaltenClick fills the rows and goes on to
// ReihenClick.
bool TDlgEtiAssistent::SelectEinzig(TMyListBox* List)
{
    if (List->Count() != 1)
        return false;
    List->SetItemIndex(0);
    return true;
}

void TDlgEtiAssistent::TypClick()
{
    if (LBEtikettenTypen->ItemIndex() >= 0)
        FAuswInfo->SetEtikettenTyp(static_cast<TEtikettenTyp>(LBEtikettenTypen->Data(LBEtikettenTypen->ItemIndex())));
    UpdateWeiter();
}

void TDlgEtiAssistent::SpaltenClick()
{
    if (LBSpalten->ItemIndex() < 0)
        return;
    FAuswInfo->Etikett1()->SetSpalten(static_cast<int32_t>(LBSpalten->Data(LBSpalten->ItemIndex())));
    // The rows on offer depend on the columns, so they are listed anew at each change. FAuswInfo
    // keeps its old row count until a row is chosen, which is why the preview and the next button
    // go by the list's selection.
    FillList(LBReihen, &TEtikettenPool::FillReihen);
    // Back at the distribution of FBlatt, its row count is selected again; otherwise a row is
    // selected only if it is the sole one.
    if (FBlatt && FAuswInfo->SindGleich(FBlatt)) {
        LBReihen->SelectByData(FAuswInfo->Etikett1()->Reihen());
        if (LBReihen->ItemIndex() >= 0)
            ReihenClick();
    } else if (SelectEinzig(LBReihen)) {
        ReihenClick();
    }
    UpdateWeiter();
}

void TDlgEtiAssistent::ReihenClick()
{
    if (LBReihen->ItemIndex() >= 0)
        FAuswInfo->Etikett1()->SetReihen(static_cast<int32_t>(LBReihen->Data(LBReihen->ItemIndex())));
    UpdateWeiter();
}

void TDlgEtiAssistent::MasseClick()
{
    if (LBEtikettenMasse->ItemIndex() < 0)
        return;
    // From here on Geaendert compares with this sheet, and closing with mrYes returns it.
    FBlatt = reinterpret_cast<TEtikettenBlatt*>(LBEtikettenMasse->Data(LBEtikettenMasse->ItemIndex()));
    ShowInfo();
    UpdateWeiter();
}

void TDlgEtiAssistent::ShowInfo()
{
    if (!FBlatt)
        return;
    const TEtikettenInfo* e = FBlatt->Etikett1();
    TxtRandLinks->setText(SheetLength(e->RandLinks()) + QStringLiteral(" mm"));
    TxtRandOben->setText(SheetLength(e->RandOben()) + QStringLiteral(" mm"));
    TxtHorzAbst->setText(SheetLength(e->HorzAbst()) + QStringLiteral(" mm"));
    TxtVertAbst->setText(SheetLength(e->VertAbst()) + QStringLiteral(" mm"));
    const TEtikettenTyp typ = FBlatt->EtikettenTyp();
    const bool rund = typ == etKreis || typ == etOval || typ == etCD;
    const char* versatz[] = {"Nein", "Jede 2. Spalte", "Jede 2. Reihe"};
    // Versatz() is the index into the three texts and must be 0 to 2; 1 gives "Jede 2. Spalte". An
    // empty text marks a row that does not apply, and the loop below hides it.
    TxtVersatz->setText(rund ? QString::fromUtf8(versatz[e->Versatz()]) : QString());
    TxtInnenKreis->setText(typ == etCD ? SheetLength(e->InnenKreis()) + QStringLiteral(" mm") : QString());
    TxtGriffLoch->setText(typ == etOrdner ? SheetLength(e->GriffLoch()) + QStringLiteral(" mm") : QString());
    // The offset only for round labels, the inner circle only for CDs, the finger hole only for folder labels.
    for (QLabel* w : {TxtVersatz, TxtInnenKreis, TxtGriffLoch})
        for (QLabel* name : GBInfo->findChildren<QLabel*>())
            if (name->buddy() == w) {
                // Set on every call and not just for hiding, so a row comes back when the next
                // sheet needs it.
                name->setVisible(!w->text().isEmpty());
                w->setVisible(!w->text().isEmpty());
            }
    GBInfo->SetVisible(true);
}

// Prepares the next step and then enters it. If the entries still equal FBlatt, the next list is
// left alone with its selection, so going back and forth loses nothing. Otherwise it is filled
// from FAuswInfo, and a single entry is chosen at once.
void TDlgEtiAssistent::BtnWeiterClick()
{
    const bool geaendert = Geaendert();
    switch (FStatus) {
    case sFormat:
        if (geaendert) {
            FillList(LBEtikettenTypen, &TEtikettenPool::FillEtikettenTypen);
            if (SelectEinzig(LBEtikettenTypen))
                TypClick();
        }
        SetStatus(sEtiTyp);
        break;
    case sEtiTyp:
        if (geaendert) {
            FillList(LBSpalten, &TEtikettenPool::FillSpalten);
            // With several column counts none is selected yet, so the rows of the previous choice
            // are cleared.
            if (SelectEinzig(LBSpalten))
                SpaltenClick();
            else
                LBReihen->clear();
        }
        SetStatus(sVerteilung);
        break;
    case sVerteilung:
        if (geaendert) {
            FillMasse();
            // Without an automatic choice the facts still shown would belong to an earlier sheet,
            // so the box is hidden.
            if (SelectEinzig(LBEtikettenMasse))
                MasseClick();
            else
                GBInfo->SetVisible(false);
        }
        SetStatus(sEtiMasse);
        break;
    case sEtiMasse: done(mrYes); break;
    }
}

void TDlgEtiAssistent::BtnZurueckClick()
{
    // Counting down works because the TStatus values follow the order of the steps without gaps.
    if (FStatus != sFormat)
        SetStatus(static_cast<TStatus>(FStatus - 1));
}

// Switches page, headers and buttons to a step: the current header is bold, those already passed
// are green. The text under a header is written when the step after it is entered, and that
// happens again after going back, so it follows a changed choice.
void TDlgEtiAssistent::SetStatus(TStatus Status)
{
    FStatus = Status;
    for (int i = 0; i < 4; ++i) {
        QFont f = Kopf[i]->font();
        f.setBold(i == Status);
        Kopf[i]->setFont(f);
        Kopf[i]->setStyleSheet(i < Status ? QStringLiteral("color: green") : QString());
    }
    PCSchritte->setCurrentIndex(Status);
    BtnZurueck->SetEnabled(Status != sFormat);
    BtnWeiter->SetCaption(Status == sEtiMasse ? QStringLiteral("&Verwenden") : QStringLiteral("&Weiter"));
    TxtFormat->setVisible(Status > sFormat);
    TxtEtikettenTyp->setVisible(Status > sEtiTyp);
    TxtVerteilung->setVisible(Status > sVerteilung);
    if (Status == sEtiTyp)
        TxtFormat->setText(FAuswInfo->BlattBezeichnung(true));
    if (Status == sVerteilung)
        TxtEtikettenTyp->setText(FAuswInfo->ArtName());
    if (Status == sEtiMasse)
        TxtVerteilung->setText(FAuswInfo->Verteilung(false));
    UpdateWeiter();
    // Comes after the page switch, so that the focus goes to a control on the visible page.
    ErsteWahl()->setFocus(Qt::OtherFocusReason);
}

// Gives the control where the user goes on in the current step: the checked format, or the list to
// choose from. In the third step it is the rows list once the columns are chosen and the rows are
// not.
QWidget* TDlgEtiAssistent::ErsteWahl() const
{
    switch (FStatus) {
    case sFormat:
        for (TMyRadioButton* rb : {RBDINA4, RBDINA5, RBFrei, RBEndlos})
            if (rb->Checked())
                return rb;
        return RBDINA4;
    case sEtiTyp: return LBEtikettenTypen;
    case sVerteilung: return LBSpalten->ItemIndex() >= 0 && LBReihen->ItemIndex() < 0 ? LBReihen : LBSpalten;
    case sEtiMasse: break;
    }
    return LBEtikettenMasse;
}

// Allows going on only when the current step has its selection; the format step always does. The
// hint tells two cases apart: a list with entries asks for a choice, while an empty one sends the
// user back, because nothing in this step could help.
void TDlgEtiAssistent::UpdateWeiter()
{
    bool ok = true;
    QString fehlt;
    switch (FStatus) {
    case sFormat: ok = true; break;
    case sEtiTyp:
        ok = LBEtikettenTypen->ItemIndex() >= 0;
        fehlt = LBEtikettenTypen->Count() > 0
            ? QStringLiteral("Wählen Sie eine Form aus der Liste aus, erst dann geht es weiter.")
            : QStringLiteral("Für dieses Blattformat sind keine Etiketten bekannt: Wählen Sie mit \"Zurück\" ein "
                             "anderes.");
        break;
    case sVerteilung:
        ok = LBSpalten->ItemIndex() >= 0 && LBReihen->ItemIndex() >= 0;
        fehlt = LBSpalten->Count() > 0
            ? QStringLiteral("Wählen Sie die Zahl der Spalten und der Reihen aus, erst dann geht es weiter.")
            : QStringLiteral("Für diese Form sind keine Verteilungen bekannt: Wählen Sie mit \"Zurück\" eine "
                             "andere.");
        break;
    case sEtiMasse:
        ok = LBEtikettenMasse->ItemIndex() >= 0;
        fehlt = LBEtikettenMasse->Count() > 0
            ? QStringLiteral("Wählen Sie die Maße des Etiketts aus der Liste aus, erst dann lässt sich das "
                             "Etikettenblatt verwenden.")
            : QStringLiteral("Für diese Verteilung sind keine Maße bekannt: Wählen Sie mit \"Zurück\" eine "
                             "andere.");
        // The facts belong to a chosen label: without one the box does not stand there empty.
        if (!ok)
            GBInfo->SetVisible(false);
        break;
    }
    BtnWeiter->SetEnabled(ok);
    // What is missing, beside the switched-off button and on it.
    LbHinweis->setText(ok ? QString() : fehlt);
    BtnWeiter->setToolTip(ok ? QString() : fehlt);
    // The click handlers pass through here after storing a choice, so this one call keeps the
    // preview current.
    Preview->update();
}

// Draws the picture of the current step or, where its choice is still open, that of an earlier
// one. The checks run from the last step to the first, so one pass can fall several steps: with
// nothing selected, sEtiMasse ends at sFormat.
void TDlgEtiAssistent::PaintPreview(QPainter& Painter)
{
    const QRectF seite(0, 0, Preview->UserWidth() * 10.0, Preview->UserHeight() * 10.0);
    int bild = FStatus;
    if (bild == sEtiMasse && LBEtikettenMasse->ItemIndex() < 0)
        bild = sVerteilung;
    if (bild == sVerteilung && LBSpalten->ItemIndex() < 0)
        bild = sEtiTyp;
    if (bild == sEtiTyp && LBEtikettenTypen->ItemIndex() < 0)
        bild = sFormat;
    switch (bild) {
    case sFormat: {
        const int8_t f = FAuswInfo->BlattFormat();
        const QString text = f == bfEndlos ? QStringLiteral("Endlos")
            : f == bfDIN_A4                ? QStringLiteral("DIN A4")
            : f == bfDIN_A5                ? QStringLiteral("DIN A5")
                            : QStringLiteral("%1 × %2").arg(Preview->UserWidth()).arg(Preview->UserHeight());
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        // The font size is in page units and cancels the painter's scale, so the text is about 20
        // pixels high on screen: at a scale of 0.1 it is 200 units, at 0.05 it is 400. The lower
        // bound keeps the division finite for tiny scales.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(200 / std::max(0.01, Preview->Scale() * 10)))));
        Painter.setFont(font);
        Painter.setPen(QColor(0, 0, 255));
        Painter.drawText(seite, Qt::AlignCenter, text);
        break;
    }
    case sEtiTyp: {
        const double s = std::min(seite.width(), seite.height());
        const bool quer = FAuswInfo->Ausrichtung() == ba_Quer;
        // The sample label lies across an upright sheet and stands on a turned one. With a short
        // side of 2100 units it measures 1890 by 1134, or the reverse.
        const QSizeF g = quer ? QSizeF(0.54 * s, 0.9 * s) : QSizeF(0.9 * s, 0.54 * s);
        const QRectF r(seite.center().x() - g.width() / 2, seite.center().y() - g.height() / 2, g.width(), g.height());
        Painter.setPen(QPen(Qt::blue, 10));
        const TEtikettenTyp typ = FAuswInfo->EtikettenTyp();
        if (typ == etKreis || typ == etOval || typ == etCD)
            Painter.drawEllipse(r);
        else if (IstAbgerundet(typ))
            Painter.drawRoundedRect(r, r.width() / 10, r.width() / 10);
        else
            Painter.drawRect(r);
        break;
    }
    case sVerteilung: {
        Painter.setPen(QPen(Qt::red, 5));
        // Draws the lines between the columns, one fewer than there are columns: three columns on
        // 2100 units give lines at 700 and 1400. A count below 1 is taken as 1 and draws none.
        const int32_t spalten = std::max(1, FAuswInfo->Etikett1()->Spalten());
        for (int i = 1; i < spalten; ++i)
            Painter.drawLine(QPointF(seite.width() * i / spalten, 0),
                             QPointF(seite.width() * i / spalten, seite.height()));
        // The list decides and not FAuswInfo, whose row count may still come from an earlier
        // choice of columns.
        if (LBReihen->ItemIndex() >= 0) {
            const int32_t reihen = std::max(1, FAuswInfo->Etikett1()->Reihen());
            for (int i = 1; i < reihen; ++i)
                Painter.drawLine(QPointF(0, seite.height() * i / reihen),
                                 QPointF(seite.width(), seite.height() * i / reihen));
        }
        break;
    }
    default:
        // Only sEtiMasse with a selected entry gets here, so the chosen sheet itself is drawn, not
        // a sketch of the entries.
        if (FBlatt)
            ZeichneEtikettenLayout(Painter, *FBlatt, {true, false, FBlatt->HatZweiEtiArten()});
        break;
    }
}
