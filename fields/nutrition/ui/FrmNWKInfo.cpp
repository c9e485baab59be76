/*
 * Runs a modal window that edits the shared TNWKInfos object in place. Execute reuses one window:
 * LoadInfos starts the edit with DoEdit and copies the values into the controls, the handlers
 * write each input straight back, and any result other than acceptance ends in DoCancel. FUpdating
 * keeps the value handlers quiet while code sets the controls, and FChanged decides whether
 * discarding needs a question. The grid rows carry pointers to the nutrients, and FAngabe is the
 * one whose amount the lower right fields edit.
 */
#include "fields/nutrition/ui/FrmNWKInfo.h"

#include "fields/nutrition/NWKInfos.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/SwitchedOff.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/NumInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <type_traits>

namespace {

// mrYesResult is used twice: as this window's own result for accepting and as the answer expected
// from the question dialog, so it must keep matching what TExtDialog returns for Yes.
enum { mrYesResult = 6, mrNoResult = 7 };

// Returns the widget it was given, so creating, naming and storing fit into one expression. Text
// is meant for widgets without a caption of their own. The check has to be "if constexpr", because
// Edit() need not exist for the other widget types and a plain if would not compile for them.
template <class T> T* Benannt(T* Widget, const char* Name, const QString& Text = QString())
{
    Widget->setObjectName(QString::fromLatin1(Name));
    if (!Text.isEmpty())
        Widget->setAccessibleName(Text);
    // A number input is typed into through its edit, which carries the name for the user's tools.
    if constexpr (std::is_base_of_v<TCustomInput, T>)
        if (!Text.isEmpty())
            Widget->Edit()->setAccessibleName(Text);
    return Widget;
}

} // namespace

TFrmNWKInfo::TFrmNWKInfo(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FrmNWK_Info"));
    setWindowTitle(QStringLiteral("Informationen zur Nährwertkennzeichnung:"));
    auto* haupt = new QGridLayout(this);

    // ---- left: the nutrients
    GBAngaben = Benannt(new QGroupBox(QStringLiteral("Nährwertangaben:"), this), "GBAngaben");
    auto* links = new QVBoxLayout(GBAngaben);
    SGAngaben = Benannt(new QTableWidget(0, 4, GBAngaben), "SGAngaben", QStringLiteral("Nährwertangaben"));
    DimWhenSwitchedOff(SGAngaben);
    SGAngaben->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGAngaben->setSelectionMode(QAbstractItemView::SingleSelection);
    SGAngaben->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGAngaben->verticalHeader()->hide();
    SGAngaben->setColumnWidth(0, 210);
    SGAngaben->setColumnWidth(1, 90);
    SGAngaben->setColumnWidth(2, 115);
    SGAngaben->setColumnWidth(3, 60);
    // Every column whole beside the scroll bar; the last takes what the window gives more.
    SGAngaben->horizontalHeader()->setStretchLastSection(true);
    // The columns need 210 + 90 + 115 + 60 = 475 pixels, to which the frame on both sides and the
    // scroll bar are added. Whoever changes a column width above must change the sum too.
    SGAngaben->setMinimumWidth(210 + 90 + 115 + 60 + 2 * SGAngaben->frameWidth() +
                               SGAngaben->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    links->addWidget(SGAngaben);
    // Qt makes radio buttons with the same parent exclusive. The parent GBAngaben keeps these
    // three independent of the two unit buttons, which sit in GBAllgemein.
    RBNurPflicht = Benannt(new QRadioButton(QStringLiteral("Nur Pflichtangaben"), GBAngaben), "RBNurPflicht");
    RBMitMenge = Benannt(new QRadioButton(QStringLiteral("... zzgl. Menge > 0"), GBAngaben), "RBMitMenge");
    RBAlle = Benannt(new QRadioButton(QStringLiteral("Alle möglichen Angaben"), GBAngaben), "RBAlle");
    // Set before the toggled handlers are connected, so that it does not fill the grid while the
    // window is still being built.
    RBNurPflicht->setChecked(true);
    auto* filter = new QHBoxLayout;
    for (QRadioButton* rb : {RBNurPflicht, RBMitMenge, RBAlle}) {
        filter->addWidget(rb);
        // A change of choice sends toggled twice, once for the button going off and once for the
        // one going on; the test fills the grid just once.
        connect(rb, &QRadioButton::toggled, this, [this](bool an) {
            if (an)
                FillAngabenGrid();
        });
    }
    links->addLayout(filter);
    haupt->addWidget(GBAngaben, 0, 0, 2, 1);

    // ---- right top: the declaration's settings
    GBAllgemein = Benannt(new QGroupBox(QStringLiteral("Allgemeine Angaben:"), this), "GBAllgemein");
    auto* allg = new QGridLayout(GBAllgemein);
    // Running grid row: the last widget of a row is added with zeile++, so a new row can be
    // inserted without renumbering those below.
    int zeile = 0;
    allg->addWidget(new QLabel(QStringLiteral("Einheit:"), GBAllgemein), zeile, 0);
    RBEinheitG = Benannt(new QRadioButton(QStringLiteral("Gramm (g)"), GBAllgemein), "RBEinheitG");
    RBEinheitML = Benannt(new QRadioButton(QStringLiteral("Milliliter (ml)"), GBAllgemein), "RBEinheitML");
    allg->addWidget(RBEinheitG, zeile, 1);
    allg->addWidget(RBEinheitML, zeile++, 2, 1, 2);
    CBGetraenk = Benannt(new QCheckBox(QStringLiteral("Ist Getränk"), GBAllgemein), "CBGetraenk");
    allg->addWidget(CBGetraenk, zeile++, 0, 1, 4);
    CBBrennwert = Benannt(new QCheckBox(QStringLiteral("Begriff \"Brennwert\" anstatt \"Energie\" verwenden"), GBAllgemein),
                          "CBBrennwert");
    allg->addWidget(CBBrennwert, zeile++, 0, 1, 4);
    CBDavonEinr = Benannt(new QCheckBox(QStringLiteral("\"Davon\"-Angaben einrücken"), GBAllgemein), "CBDavonEinr");
    allg->addWidget(CBDavonEinr, zeile++, 0, 1, 4);
    CBDavonSpiegel =
        Benannt(new QCheckBox(QStringLiteral("\"Davon\"-Angaben mit Spiegelstrich"), GBAllgemein), "CBDavonSpiegel");
    allg->addWidget(CBDavonSpiegel, zeile++, 0, 1, 4);
    allg->addWidget(new QLabel(QStringLiteral("Verzehreinheit:"), GBAllgemein), zeile, 0);
    CBPortBez = Benannt(new TDataComboBox(GBAllgemein), "CBPortBez", QStringLiteral("Verzehreinheit"));
    allg->addWidget(CBPortBez, zeile++, 1, 1, 3);
    allg->addWidget(new QLabel(QStringLiteral("Packung:"), GBAllgemein), zeile, 0);
    FIPackung = Benannt(new TFloatInput(GBAllgemein), "FIPackung", QStringLiteral("Packung"));
    FIPackung->SetPrecision(0);
    FIPackung->SetMin(0);
    FIPackung->SetMax(500000);
    FIPackung->SetIncrement(10);
    allg->addWidget(FIPackung, zeile, 1);
    LbPackungE = new QLabel(QStringLiteral("g"), GBAllgemein);
    allg->addWidget(LbPackungE, zeile++, 2);
    LbPortion = new QLabel(QStringLiteral("Portion:"), GBAllgemein);
    allg->addWidget(LbPortion, zeile, 0);
    FIPortion = Benannt(new TFloatInput(GBAllgemein), "FIPortion", QStringLiteral("Portion"));
    // A starting value; LoadInfos and the handler of IIPortDezStellen replace it with the 0 to 2
    // decimals stored in the infos.
    FIPortion->SetPrecision(0);
    FIPortion->SetMin(0);
    FIPortion->SetMax(2000);
    FIPortion->SetIncrement(1);
    allg->addWidget(FIPortion, zeile, 1);
    LbPortionE = new QLabel(QStringLiteral("g"), GBAllgemein);
    allg->addWidget(LbPortionE, zeile, 2);
    CBPortCirca = Benannt(new QCheckBox(QStringLiteral("Circa"), GBAllgemein), "CBPortCirca");
    allg->addWidget(CBPortCirca, zeile++, 3);
    LbPortDezSt = new QLabel(QStringLiteral("\"Portion\" hat"), GBAllgemein);
    allg->addWidget(LbPortDezSt, zeile, 0);
    IIPortDezStellen = Benannt(new TIntInput(GBAllgemein), "IIPortDezStellen", QStringLiteral("Nachkommastellen der Portion"));
    IIPortDezStellen->SetMin(0);
    IIPortDezStellen->SetMax(2);
    allg->addWidget(IIPortDezStellen, zeile, 1);
    allg->addWidget(new QLabel(QStringLiteral("Nachkommastellen"), GBAllgemein), zeile++, 2, 1, 2);
    allg->addWidget(new QLabel(QStringLiteral("RM-Wert hat"), GBAllgemein), zeile, 0);
    IIRMDezStellen = Benannt(new TIntInput(GBAllgemein), "IIRMDezStellen", QStringLiteral("Nachkommastellen des RM-Werts"));
    IIRMDezStellen->SetMin(0);
    IIRMDezStellen->SetMax(2);
    allg->addWidget(IIRMDezStellen, zeile, 1);
    allg->addWidget(new QLabel(QStringLiteral("Nachkommastellen"), GBAllgemein), zeile++, 2, 1, 2);
    CBKleinFlaeche = Benannt(new QCheckBox(QStringLiteral("Größte Oberfläche der Verpackung ist < 80 cm² "), GBAllgemein),
                             "CBKleinFlaeche");
    allg->addWidget(CBKleinFlaeche, zeile++, 0, 1, 4);
    haupt->addWidget(GBAllgemein, 0, 1);

    // ---- right bottom: the chosen nutrient
    GBAngabe = Benannt(new QGroupBox(QStringLiteral(":"), this), "GBAngabe");
    auto* angabe = new QGridLayout(GBAngabe);
    LbMenge100 = new QLabel(QStringLiteral("Menge pro 100 g:"), GBAngabe);
    angabe->addWidget(LbMenge100, 0, 0);
    FIMenge100 = Benannt(new TFloatInput(GBAngabe), "FIMenge100", QStringLiteral("Menge pro 100"));
    // The maximum and the decimals depend on the chosen nutrient and are set in ShowAngabe.
    FIMenge100->SetMin(0);
    angabe->addWidget(FIMenge100, 0, 1);
    LBMengeE = new QLabel(GBAngabe);
    angabe->addWidget(LBMengeE, 0, 2);
    // The threshold and its check box share one panel, so ShowAngabe can show or hide them
    // together.
    PnAnzeigeAb = new QWidget(GBAngabe);
    auto* ab = new QHBoxLayout(PnAnzeigeAb);
    ab->setContentsMargins(0, 0, 0, 0);
    ab->addWidget(new QLabel(QStringLiteral("Wird angezeigt ab:"), PnAnzeigeAb));
    TxtAnzeigeAb = new QLabel(PnAnzeigeAb);
    TxtAnzeigeAb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ab->addWidget(TxtAnzeigeAb);
    CBAnzeigen = Benannt(new QCheckBox(QStringLiteral("Trotzdem anzeigen"), PnAnzeigeAb), "CBAnzeigen");
    ab->addWidget(CBAnzeigen);
    angabe->addWidget(PnAnzeigeAb, 1, 0, 1, 3);
    haupt->addWidget(GBAngabe, 1, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    BtnUebernehmen = Benannt(new QPushButton(QStringLiteral("Übernehmen"), this), "BtnUebernehmen");
    BtnVerwerfen = Benannt(new QPushButton(QStringLiteral("Verwerfen"), this), "BtnVerwerfen");
    knoepfe->addWidget(BtnUebernehmen);
    knoepfe->addWidget(BtnVerwerfen);
    haupt->addLayout(knoepfe, 2, 0, 1, 2);

    DlgVerwerfen = std::make_unique<TExtDialog>(this);
    DlgVerwerfen->Title = QStringLiteral("Verwerfen?");
    DlgVerwerfen->DialogType = mtConfirmation;
    DlgVerwerfen->Info = {QStringLiteral("Wollen Sie die Änderungen wirklich verwerfen?")};
    DlgVerwerfen->SetBtnSystem({mbYes, mbNo});
    DlgVerwerfen->SetBtnDefault(2);

    TStringList namen;
    NWKPortBezen()->FillStrings(&namen);
    // The entry's pointer travels through the combo box as an integer. LoadInfos finds the current
    // entry by the same number, and the OnChange handler casts it back, so the data must remain a
    // TNWKPortBez pointer.
    for (int i = 0; i < namen.Count(); ++i)
        CBPortBez->AddData(namen[i], reinterpret_cast<intptr_t>(namen.Objects(i)));

    // ---- handlers
    TNWKInfos& infos = NWKInfos();
    // Row 0 is the hidden heading and -1 means no current cell, so both are ignored. The item can
    // also be missing while rows are being set up.
    connect(SGAngaben, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 1)
            if (QTableWidgetItem* item = SGAngaben->item(row, 0))
                ShowAngabe(static_cast<TNWKAngabeBasis*>(item->data(Qt::UserRole).value<void*>()));
    });
    // The handlers keep the reference to infos long after the constructor has returned, so
    // NWKInfos() must refer to an object that outlives this window. The new unit has to be stored
    // first, because UpdateEinheit reads its texts from there.
    connect(RBEinheitG, &QRadioButton::toggled, this, [this, &infos](bool an) {
        if (FUpdating || !an)
            return;
        infos.SetMLiter(false);
        UpdateEinheit();
        Geaendert(true);
    });
    connect(RBEinheitML, &QRadioButton::toggled, this, [this, &infos](bool an) {
        if (FUpdating || !an)
            return;
        infos.SetMLiter(true);
        UpdateEinheit();
        Geaendert(true);
    });
    // The inner handler copies setze, since box has long returned when a toggle arrives. The
    // setter runs before Geaendert, so the redrawn grid already reads the new value.
    auto box = [this](QCheckBox* cb, std::function<void(bool)> setze, bool aendert) {
        connect(cb, &QCheckBox::toggled, this, [this, setze, aendert](bool an) {
            if (FUpdating)
                return;
            setze(an);
            if (aendert)
                Geaendert(true);
        });
    };
    box(CBGetraenk, [this, &infos](bool an) {
        infos.SetIstGetraenk(an);
        // The panel with the threshold is in use for vitamins and minerals alone. Its text and the
        // state of the check box are read again here, after the drink setting has been stored.
        if (FAngabe && (FAngabe->IstVitamin() || FAngabe->IstMineral())) {
            TxtAnzeigeAb->setText(NWKFixText(FAngabe->AnzeigenAb(), 2) + QLatin1Char(' ') + FAngabe->GetEinheit());
            UpdateAnzeigenCheck();
        }
    }, true);
    box(CBBrennwert, [this, &infos](bool an) {
        infos.SetBrennwert(an);
        // The title is a copy of the nutrient's name, so it is fetched anew once the choice of
        // word has been stored.
        if (FAngabe && FAngabe->AngabenArt() == nwkEnergie)
            GBAngabe->setTitle(FAngabe->Name() + QLatin1Char(':'));
    }, true);
    box(CBDavonEinr, [&infos](bool an) { infos.SetDavonEinr(an); }, true);
    box(CBDavonSpiegel, [&infos](bool an) { infos.SetDavonSpiegel(an); }, true);
    box(CBPortCirca, [&infos](bool an) { infos.SetPortCirca(an); }, true);
    box(CBKleinFlaeche, [&infos](bool an) { infos.SetKleinFlaeche(an); }, true);
    box(CBAnzeigen, [this](bool an) {
        if (FAngabe)
            FAngabe->SetImmerAnzeigen(an);
    }, false);
    CBPortBez->OnChange = [this, &infos](TObject*) {
        if (FUpdating)
            return;
        // A selection without data gives a null pointer and leaves the stored entry as it is; the
        // lines below then work from that entry.
        if (auto* bez = reinterpret_cast<TNWKPortBez*>(CBPortBez->SelectedData()))
            infos.SetPortBez(bez);
        CBPortCirca->setEnabled(infos.PortBez() != NWKPortBezPortion());
        UpdatePortBezLabels();
        Geaendert(false);
    };
    FIPackung->OnChangeValue = [this, &infos](TObject*) {
        if (FUpdating)
            return;
        infos.SetPackung(FIPackung->Value());
        Geaendert(false);
    };
    FIPortion->OnChangeValue = [this, &infos](TObject*) {
        if (FUpdating)
            return;
        infos.SetPortion(FIPortion->Value());
        Geaendert(true);
    };
    IIPortDezStellen->OnChangeValue = [this, &infos](TObject*) {
        if (FUpdating)
            return;
        infos.SetPortDezSt(IIPortDezStellen->Value());
        // The portion input takes its new decimals at once, read back from the infos so that both
        // agree.
        FIPortion->SetPrecision(infos.PortDezSt());
        Geaendert(true);
    };
    IIRMDezStellen->OnChangeValue = [this, &infos](TObject*) {
        if (FUpdating)
            return;
        infos.SetRMDezSt(IIRMDezStellen->Value());
        Geaendert(true);
    };
    FIMenge100->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FAngabe)
            return;
        // The amount must be stored before the next two calls, as both the check box state and the
        // grid are worked out from the nutrient itself.
        FAngabe->SetMenge100(FIMenge100->Value());
        UpdateAnzeigenCheck();
        Geaendert(true);
    };
    // Nothing is collected here, because the handlers have already written the values; the result
    // code alone tells Execute to keep them.
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] { done(mrYesResult); });
    connect(BtnVerwerfen, &QPushButton::clicked, this, [this] { Verwerfen(); });
}

TFrmNWKInfo::~TFrmNWKInfo() = default;

bool TFrmNWKInfo::Execute()
{
    static TFrmNWKInfo* fenster = nullptr;
    // The window is made once and kept, so the row filter and the chosen nutrient carry over to
    // the next call.
    if (!fenster)
        fenster = new TFrmNWKInfo(QApplication::activeWindow());
    // Must come before exec on each call: it opens the edit that DoCancel below ends and clears
    // the change mark of the previous run.
    fenster->LoadInfos();
    if (fenster->exec() == mrYesResult) {
        LayoutModified = true;
        return true;
    }
    NWKInfos().DoCancel();
    return false;
}

// Loads the controls from the infos, with the handlers held back throughout. Without FUpdating,
// each setChecked that changes a box would write back into the infos and mark them as changed.
void TFrmNWKInfo::LoadInfos()
{
    TNWKInfos& infos = NWKInfos();
    infos.DoEdit();
    FUpdating = true;
    // Also settles FAngabe, which the last block of this method needs. FillAngabenGrid puts
    // FUpdating back to the value it found, so the flag stays set for the lines that follow.
    FillAngabenGrid();
    (infos.MLiter() ? RBEinheitML : RBEinheitG)->setChecked(true);
    CBGetraenk->setChecked(infos.IstGetraenk());
    CBBrennwert->setChecked(infos.Brennwert());
    CBDavonEinr->setChecked(infos.DavonEinr());
    CBDavonSpiegel->setChecked(infos.DavonSpiegel());
    CBPortCirca->setChecked(infos.PortCirca());
    CBPortBez->SelectByData(reinterpret_cast<intptr_t>(infos.PortBez()));
    FIPackung->ApplyValue(infos.Packung());
    // The decimals go in before the value, so that the portion is applied with the precision that
    // belongs to it.
    FIPortion->SetPrecision(infos.PortDezSt());
    FIPortion->ApplyValue(infos.Portion());
    IIPortDezStellen->ApplyValue(infos.PortDezSt());
    IIRMDezStellen->ApplyValue(infos.RMDezSt());
    CBKleinFlaeche->setChecked(infos.KleinFlaeche());
    UpdateEinheit();
    CBPortCirca->setEnabled(infos.PortBez() != NWKPortBezPortion());
    UpdatePortBezLabels();
    // ShowAngabe returns early when the nutrient is the one shown last time, so a reopened window
    // would keep the old amount and check mark. They are therefore read again here.
    if (FAngabe) {
        FIMenge100->ApplyValue(FAngabe->Menge100());
        CBAnzeigen->setChecked(FAngabe->ImmerAnzeigen());
        UpdateAnzeigenCheck();
    }
    FUpdating = false;
    FChanged = false;
}

// Label and column heading take their text from the same GetHeader100, so the grid is redrawn here
// to keep the two in step.
void TFrmNWKInfo::UpdateEinheit()
{
    const TNWKInfos& infos = NWKInfos();
    LbPackungE->setText(infos.GetEinheit());
    LbPortionE->setText(infos.GetEinheit());
    LbMenge100->setText(QStringLiteral("Menge pro ") + infos.GetHeader100() + QLatin1Char(':'));
    ZeichneGrid();
}

// With the name "Portion" the labels read "Portion:" and "\"Portion\" hat", the same as the texts
// set in the constructor.
void TFrmNWKInfo::UpdatePortBezLabels()
{
    const QString ez = NWKInfos().PortBez()->BezEZ();
    LbPortion->setText(ez + QLatin1Char(':'));
    LbPortDezSt->setText(QLatin1Char('"') + ez + QStringLiteral("\" hat"));
}

void TFrmNWKInfo::FillAngabenGrid()
{
    TNWKGrid grid;
    TNWKInfos& infos = NWKInfos();
    // The filter with amounts has its own overload. The other one takes a flag: false for the
    // mandatory entries, true when RBAlle is checked.
    if (RBMitMenge->isChecked())
        infos.FillStringGrid(grid);
    else
        infos.FillStringGrid(grid, RBAlle->isChecked());
    // Saved and restored instead of simply cleared, because LoadInfos calls this with the flag
    // already set and relies on it afterwards.
    const bool warUpdating = FUpdating;
    FUpdating = true;
    // The size counts the heading in row 0, so a grid of 8 entries shows nutrients in rows 1 to 7.
    SGAngaben->setRowCount(static_cast<int>(grid.size()));
    for (int r = 1; r < static_cast<int>(grid.size()); ++r) {
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem;
            // The row keeps a plain pointer and does not own the nutrient. ZeichneGrid and the
            // selection handler get it back from column 0, so that cell must carry it.
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(grid[size_t(r)].Angabe)));
            // The table takes ownership of the new item and deletes the one it replaces.
            SGAngaben->setItem(r, c, item);
        }
    }
    ZeichneGrid();
    // Keeps the chosen nutrient selected across a change of filter; if it is no longer listed, the
    // first row is taken.
    int zeile = 1;
    for (int r = 1; r < static_cast<int>(grid.size()); ++r)
        if (grid[size_t(r)].Angabe == FAngabe)
            zeile = r;
    FUpdating = warUpdating;
    // With the heading alone there is no entry 1 to select or read.
    if (grid.size() > 1) {
        SGAngaben->setCurrentCell(zeile, 0);
        // Called directly because setCurrentCell sends no signal when the cell is already current.
        // If the signal did come, this second call returns at once.
        ShowAngabe(grid[size_t(zeile)].Angabe);
    }
}

// Refreshes texts and colours in the existing items without touching their number, so the
// selection survives and it can run after each input.
void TFrmNWKInfo::ZeichneGrid()
{
    const TNWKInfos& infos = NWKInfos();
    // The two amount columns stay apart when a portion weighs 100 g: "pro 100 g" and "Portion (100 g)".
    const QStringList kopf = {QStringLiteral("Angaben"), QStringLiteral("pro ") + infos.GetHeader100(),
                              infos.PortBez()->BezEZ() + QStringLiteral(" (") + infos.GetHeaderPortion().trimmed() +
                                  QLatin1Char(')'),
                              QStringLiteral("RM")};
    SGAngaben->setHorizontalHeaderLabels(kopf);
    // Row 0 is the grid's heading; it stays as an empty row so that rows count as in the data.
    SGAngaben->setRowHidden(0, true);
    for (int r = 1; r < SGAngaben->rowCount(); ++r) {
        // FillAngabenGrid creates the four cells of a row together, so testing the first one
        // covers the others.
        QTableWidgetItem* erstes = SGAngaben->item(r, 0);
        if (!erstes)
            continue;
        const auto* a = static_cast<const TNWKAngabeBasis*>(erstes->data(Qt::UserRole).value<void*>());
        // Entries that are not groups are indented by two spaces.
        const QString texte[4] = {a->IstGruppe() ? a->Name() : QStringLiteral("  ") + a->Name(), a->GetEditAngabe100(),
                                  a->GetEditAngabePortion(), a->AngRMPortProz()};
        // Shading follows the row number, not the nutrient, so the stripes stay regular under each
        // filter: row 1 is yellowish, row 2 bluish.
        const QColor grund = r % 2 ? QColor(250, 250, 210) : QColor(240, 255, 255);
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item = SGAngaben->item(r, c);
            item->setText(texte[c]);
            item->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            QFont f = item->font();
            f.setBold(a->PflichtAngabe());
            item->setFont(f);
            item->setBackground(grund);
            // An entry whose Anzeigen() is false stays in the list in grey, so that it can still
            // be selected and edited.
            item->setForeground(a->Anzeigen() ? QColor(Qt::black) : QColor(128, 128, 128));
        }
    }
}

void TFrmNWKInfo::ShowAngabe(TNWKAngabeBasis* Angabe)
{
    // Lets the selection handler and FillAngabenGrid both call this for the same row without
    // resetting the input. A caller that needs fresh values for the same nutrient must set them
    // itself, as LoadInfos does.
    if (!Angabe || Angabe == FAngabe)
        return;
    // Set before the controls are filled, because UpdateAnzeigenCheck below works on FAngabe and
    // not on the parameter.
    FAngabe = Angabe;
    GBAngabe->setTitle(Angabe->Name() + QLatin1Char(':'));
    const bool warUpdating = FUpdating;
    // Limits, value and check mark change below; without the flag their handlers could write
    // intermediate values into the nutrient just chosen.
    FUpdating = true;
    // The two group headings have no amount to edit, so the fields disappear. This early exit has
    // to restore FUpdating as well, or the handlers would stay silent.
    if (Angabe->AngabenArt() == nwkVitaminGr || Angabe->AngabenArt() == nwkMineralstoffGr) {
        LbMenge100->hide();
        FIMenge100->hide();
        LBMengeE->hide();
        PnAnzeigeAb->hide();
        FUpdating = warUpdating;
        return;
    }
    if (Angabe->AngabenArt() == nwkEnergie) {
        FIMenge100->SetMax(999999);
        FIMenge100->SetPrecision(0);
        PnAnzeigeAb->hide();
    } else if (Angabe->IstVitamin() || Angabe->IstMineral()) {
        // The limit is ten times the reference amount: a Referenzmenge of 80 allows entries up to
        // 800.
        FIMenge100->SetMax(Angabe->Referenzmenge() * 10);
        FIMenge100->SetPrecision(2);
        PnAnzeigeAb->show();
        TxtAnzeigeAb->setText(NWKFixText(Angabe->AnzeigenAb(), 2) + QLatin1Char(' ') + Angabe->GetEinheit());
        CBAnzeigen->setChecked(Angabe->ImmerAnzeigen());
        UpdateAnzeigenCheck();
    } else {
        FIMenge100->SetMax(99.99);
        FIMenge100->SetPrecision(2);
        PnAnzeigeAb->hide();
    }
    // Comes after the limits and decimals, so that an energy value of 1500 does not meet the 99.99
    // left by the nutrient shown before.
    FIMenge100->ApplyValue(Angabe->Menge100());
    // The limit is printed without decimals, so 99.99 appears as "(max. 100)".
    LBMengeE->setText(Angabe->GetEinheit() + Format(QStringLiteral(" (max. %.0f)"), {FIMenge100->Max()}));
    // Needed after a group heading, which has hidden these three; the panel was already dealt with
    // in the branches above.
    LbMenge100->show();
    FIMenge100->show();
    LBMengeE->show();
    FUpdating = warUpdating;
}

void TFrmNWKInfo::UpdateAnzeigenCheck()
{
    // Forcing the display matters just below the threshold: with a threshold of 12, an amount of
    // 11.99 enables the box and 12 disables it. The check mark itself is left alone.
    CBAnzeigen->setEnabled(FAngabe && FAngabe->AnzeigenAb() > FAngabe->Menge100());
}

// Callers store the new value first, because the redraw reads from the infos and not from the
// controls.
void TFrmNWKInfo::Geaendert(bool Neuzeichnen)
{
    FChanged = true;
    if (Neuzeichnen)
        ZeichneGrid();
}

// The common way out for the button, Escape and the window's close box. The question appears only
// after a change; any answer but Yes returns false and leaves the window open.
bool TFrmNWKInfo::Verwerfen()
{
    if (FChanged && DlgVerwerfen->Execute() != mrYesResult)
        return false;
    // Makes exec return something other than mrYesResult, upon which Execute calls DoCancel.
    done(mrNoResult);
    return true;
}

// QDialog calls this for Escape. The inherited version would close the window without the
// question.
void TFrmNWKInfo::reject() { Verwerfen(); }

void TFrmNWKInfo::closeEvent(QCloseEvent* Event)
{
    // The event is refused so that Qt does not close the window by itself; if the user agrees,
    // done in Verwerfen ends the dialog.
    Event->ignore();
    Verwerfen();
}
