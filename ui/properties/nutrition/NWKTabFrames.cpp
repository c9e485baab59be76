/*
 * Builds the property frames of a nutrition table field: languages, title, columns, rows, header
 * row, notes, outline, font, border, and vitamins and minerals. The border frame also serves a
 * second field type. A constructor makes the controls and their store handlers. SetInfos then
 * points the frame at its target and loads the values with FUpdating set, and later edits go
 * straight into that target. Several DoChanged overrides refresh or drop what the field has
 * derived before the report goes out. Lengths are shown in millimetres and stored times ten.
 * SetInfos needs a non-null target and must run before an edit can take effect.
 */
#include "ui/properties/nutrition/NWKTabFrames.h"

#include "fields/graphic/frames/RahmenForm.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fields/nutrition/FeldNWKTabelle.h"
#include "fields/nutrition/FeldNWKTonne.h"
#include "fields/nutrition/NWKInfos.h"
#include "fields/nutrition/NWKSprachen.h"
#include "fills/Fuellungen.h"
#include "fills/ui/FraFuellung3.h"
#include "foundation/settings/FontStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/FontNameBox.h"
#include "platform/gdiplus/FontFamilies.h"
#include "text/controls/FormatLabel.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/frames/FraPolygon.h"
#include "ui/properties/frames/FraRahmenLinien.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The line feed comes before the carriage return, and the language frame finds a field's separator
// by exact string comparison. With another order or length, fields holding this text would show no
// selected entry. The local static is built at first use, so NWKTrennerListe can call this while
// it builds its own static list.
const QString& ZeilenUmbruch()
{
    static const QString umbruch = QStringLiteral("\n\r");
    return umbruch;
}

// The entries of a style list: the styles the family offers, with their style number.
void StyleListe(TDataComboBox* Box, const QString& Familie, TFontStyles Style)
{
    // The list has to be filled before the style is set, because the style is picked from the
    // entries in Box.
    FillFontStyleList(Familie, Box->Items());
    TFontInfo::SetStyles(Box, Style);
}

// A font-name list with the installed TrueType families.
void FamilienListe(TDataComboBox* Box)
{
    Box->Items()->Assign(TrueTypeFontList());
}

} // namespace

// The position in this list is the data value of a separator entry: 0 is the line break, 1 is " /
// ". Fields store the text and not the position, so a new order does not affect them. A changed
// text, blanks included, no longer matches what a field holds. The last entry ends in two blanks
// and matches only in that form.
const std::vector<QString>& NWKTrennerListe()
{
    static const std::vector<QString> liste = {
        ZeilenUmbruch(),           QStringLiteral(" / "),      QStringLiteral(" \u2022 "), QStringLiteral(" | "),
        QStringLiteral(" \u00B7 "), QStringLiteral(" \u25CF "), QStringLiteral(" \u25A0 "), QStringLiteral(" \u25AA "),
        QStringLiteral(" \u25AB "), QStringLiteral(" \u25CA "), QStringLiteral(" \u25CB "), QStringLiteral(" \u25D8 "),
        QStringLiteral(" \u2666  ")};
    return liste;
}

// ================================================================ languages

TFraNWKSprachen::TFraNWKSprachen(QWidget* Parent) : TFraNWKBasis(Parent)
{
    // Languages stand in rows 1, 3, 5 and 7. The separator lists start in rows 2, 4 and 6 and span
    // two rows each in column 2, so a separator sits level with the gap between the two languages
    // it divides. Row 9 takes the spare height.
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Trennzeichen:"), this), 0, 2);
    const char* captions[] = {"1. Sprache:", "2. Sprache:", "3. Sprache:", "4. Sprache:"};
    for (int i = 0; i < 4; ++i) {
        auto* cb = new TDataComboBox(this);
        cb->SetStyle(csDropDownList);
        cb->SetDropDownCount(24);
        cb->setAccessibleName(QStringLiteral("%1. Sprache").arg(i + 1));
        // The flag is false for the first language and true for the other three. Those three are
        // also the ones compared with NWKSpracheKeine, which decides whether the separator in
        // front of them can be used.
        NWKSprachen()->FillStrings(cb->Items(), i > 0);
        auto* lb = new QLabel(QString::fromUtf8(captions[i]), this);
        lb->setBuddy(cb);
        g->addWidget(lb, 1 + 2 * i, 0);
        g->addWidget(cb, 1 + 2 * i, 1);
        CBSprache[i] = cb;
        // These lists are made by hand and not by the makers of the base class, so the handler has
        // to do the usual checks itself: nothing while showing, without a field, or without a
        // selected entry.
        cb->OnSelect = [this, i, cb](TObject*) {
            if (FUpdating || !FFeld || cb->ItemIndex() < 0)
                return;
            // The entry data is the address of a language object. Languages are compared by
            // address here and in SetInfos, so the list has to carry the same objects the field
            // refers to.
            const auto* sprache = reinterpret_cast<const TNWKSprachenInfo*>(cb->SelectedData());
            FFeld->SetSprache(i, sprache);
            // Separator i - 1 stands in front of language i: choosing no second language (i = 1)
            // disables separator 0. The first language has no separator. CBTrenner is filled
            // further down in this constructor, which is early enough because the handler runs
            // only on a later selection.
            if (i > 0)
                CBTrenner[i - 1]->setEnabled(sprache != NWKSpracheKeine());
            DoChanged();
        };
    }
    QStringList trenner;
    // Entry 0 gets a readable caption because its real text is a bare line break. The caption
    // never reaches the field: the handler looks the text up in NWKTrennerListe by the entry's
    // data value k.
    for (size_t i = 0; i < NWKTrennerListe().size(); ++i)
        trenner << (i == 0 ? QStringLiteral("<Neue Zeile>") : NWKTrennerListe()[i]);
    for (int i = 0; i < 3; ++i) {
        auto* cb = new TDataComboBox(this);
        cb->SetStyle(csDropDownList);
        cb->setAccessibleName(QStringLiteral("Trennzeichen vor der %1. Sprache").arg(i + 2));
        for (int k = 0; k < trenner.size(); ++k)
            cb->AddData(trenner[k], k);
        g->addWidget(cb, 2 + 2 * i, 2, 2, 1);
        CBTrenner[i] = cb;
        cb->OnSelect = [this, i, cb](TObject*) {
            if (FUpdating || !FFeld || cb->ItemIndex() < 0)
                return;
            // The array maps the list's position to the field's separator: list 0 writes TrennerB,
            // list 1 TrennerC and list 2 TrennerD. SetInfos reads them in the same order, so both
            // arrays must be changed together.
            QString* ziel[] = {&FFeld->TrennerB, &FFeld->TrennerC, &FFeld->TrennerD};
            *ziel[i] = NWKTrennerListe()[size_t(cb->SelectedData())];
            DoChanged();
        };
    }
    g->setColumnStretch(1, 1);
    g->setRowStretch(9, 1);
}

// Edits of languages and separators both pass through here. UpdateSprachen runs before the report,
// so a listener that reads the field finds it already brought up to date.
void TFraNWKSprachen::DoChanged()
{
    if (FFeld)
        FFeld->UpdateSprachen();
    TFraNWKBasis::DoChanged();
}

void TFraNWKSprachen::SetInfos(TFeldNWKTabelle* Feld)
{
    FFeld = Feld;
    Showing([this] {
        for (int i = 0; i < 4; ++i) {
            const TNWKSprachenInfo* s = FFeld->Sprache(i);
            // Selects by object address, matching the data read back in the OnSelect handler.
            CBSprache[i]->SelectByData(reinterpret_cast<intptr_t>(s));
        }
        const QString* trenner[] = {&FFeld->TrennerB, &FFeld->TrennerC, &FFeld->TrennerD};
        for (int i = 0; i < 3; ++i) {
            // A separator that is not in the list leaves the index at -1, so the box shows no
            // choice. The field keeps its own text until the user picks an entry. The entries
            // differ from one another, so running on after a match changes nothing.
            int32_t index = -1;
            for (size_t k = 0; k < NWKTrennerListe().size(); ++k)
                if (NWKTrennerListe()[k] == *trenner[i])
                    index = int32_t(k);
            CBTrenner[i]->SetItemIndex(index);
            // The enabled state has to be set here as well, because the selection handlers do
            // nothing while the frame is showing. Separator i depends on language i + 1.
            CBTrenner[i]->setEnabled(FFeld->Sprache(i + 1) != NWKSpracheKeine());
        }
    });
}

// ================================================================ title

TFraNWKTabTitel::TFraNWKTabTitel(QWidget* Parent) : TFraNWKBasis(Parent)
{
    auto* l = Haupt(this);
    {
        auto* row = new QHBoxLayout;
        l->addLayout(row);
        auto* lb = new QLabel(QStringLiteral("Überschrift:"), this);
        EdtTitel = new QLineEdit(this);
        EdtTitel->setAccessibleName(QStringLiteral("Überschrift"));
        lb->setBuddy(EdtTitel);
        row->addWidget(lb);
        row->addWidget(EdtTitel, 1);
        QObject::connect(EdtTitel, &QLineEdit::textChanged, this, [this](const QString& Text) {
            if (FUpdating || !FFeld)
                return;
            FFeld->Titel = Text;
            DoChanged();
        });
    }
    // The input works in millimetres and the field holds ten times that: 2.5 entered is stored as
    // 25, and SetInfos divides by 10 to show 2.5 again. The other millimetre inputs in these
    // frames follow the same rule, so a store and its matching SetValue must keep the same factor.
    FIAbstand = Mm(this, l, QStringLiteral("Abstand zur Kopfzeile:"), 0.0, 100.0, 1,
                   [this](double V) { FFeld->TitelAbstand = float(V * 10); });
    // Fetches the caption label from the row that Mm has just added: the last item of the column
    // is that row, and its first item is the label. This must directly follow the Mm call, since
    // another control added to the column in between would be picked instead. If the first widget
    // is not a QLabel the result is null, which UpdateAbstandLabel allows for.
    LbAbstand = qobject_cast<QLabel*>(
        static_cast<QHBoxLayout*>(l->itemAt(l->count() - 1)->layout())->itemAt(0)->widget());
    CPTitelInTab = CheckPanel(this, l, QStringLiteral("Überschrift in Tabelle integrieren:"), [this](bool On) {
        FFeld->TitelInTab = On;
        UpdateAbstandLabel();
    });
    auto* in = Inner(CPTitelInTab);
    FraFuellung = new TFraFuellung3(CPTitelInTab);
    in->addWidget(FraFuellung);
    // SetInfos hands the fill itself to this frame, so there is nothing to store here. The handler
    // only passes the change on, and stays silent while the values are being loaded.
    FraFuellung->OnChange = [this](TObject*) {
        if (!FUpdating)
            DoChanged();
    };
    CPTrennline = CheckPanel(CPTitelInTab, in, QStringLiteral("Trennlinie:"), [this](bool On) { FFeld->TitelTLinie = On; });
    auto* tl = Inner(CPTrennline);
    FITLDicke = Mm(CPTrennline, tl, QStringLiteral("Dicke:"), 0.1, 2.0, 0.1,
                   [this](double V) { FFeld->TitelTLDicke = float(V * 10); });
    CBTLFarbe = Colour(CPTrennline, tl, QStringLiteral("Farbe:"), [this](ARGB C) { FFeld->TitelTLFarbe = C; });

    auto* gb = Gruppe(this, l, QStringLiteral("Schrift:"));
    auto* g = new QGridLayout(gb);
    g->setContentsMargins(8, 22, 8, 6);
    // The font is fetched from the current field at each call, so the handlers follow when
    // SetInfos switches to another field. Capturing the font itself would tie them to the field of
    // the moment, and no field is set yet during construction.
    auto schrift = [this] { return FFeld->TitelFont.get(); };
    // The check boxes and inputs of this group are made without a target layout and placed in the
    // grid below. A handler may name a control that is created later, such as CoBSchriftArt here,
    // because it reads the member through this when it runs. Each tick sets whether the title uses
    // its own value, and enables the control beside it accordingly.
    CBSchriftArt = Check(gb, nullptr, QStringLiteral("Art:"), [this, schrift](bool On) {
        schrift()->SetUseName(On);
        CoBSchriftArt->setEnabled(On);
    });
    // ChangeFont also receives the style list, because the styles on offer depend on the chosen
    // family.
    CoBSchriftArt = List(gb, nullptr, QStringLiteral("Schriftart der Überschrift"), {}, [this, schrift](intptr_t) {
        schrift()->ChangeFont(CoBSchriftArt->Text(), CoBSchriftStyle);
    });
    FamilienListe(CoBSchriftArt);
    CoBSchriftArt->setEnabled(false);
    CBSchriftStyle = Check(gb, nullptr, QStringLiteral("Schnitt:"), [this, schrift](bool On) {
        schrift()->SetUseStyle(On);
        CoBSchriftStyle->setEnabled(On);
    });
    CoBSchriftStyle = List(gb, nullptr, QStringLiteral("Schnitt der Überschrift"), {},
                           [this, schrift](intptr_t) { schrift()->GetStyles(CoBSchriftStyle); });
    CBSchriftGroesse = Check(gb, nullptr, QStringLiteral("Größe:"), [this, schrift](bool On) {
        schrift()->SetUseSize(On);
        FISchriftGroesse->setEnabled(On);
    });
    auto* groesse = new QVBoxLayout;
    // Font sizes are points and are stored as entered, without the factor of ten used for
    // millimetres.
    FISchriftGroesse = Mm(gb, groesse, QString(), 4.0, 72.0, 1, [schrift](double V) { schrift()->SetSize(float(V)); },
                          QStringLiteral("pt"));
    FISchriftGroesse->setAccessibleName(QStringLiteral("Größe der Überschrift"));
    CBSchriftFarbe = Check(gb, nullptr, QStringLiteral("Farbe:"), [this, schrift](bool On) {
        schrift()->SetUseColor(On);
        CoBSchriftFarbe->setEnabled(On);
    });
    CoBSchriftFarbe = Colour(gb, nullptr, QStringLiteral("Farbe der Überschrift"),
                             [schrift](ARGB C) { schrift()->SetColor(C); });
    g->addWidget(CBSchriftArt, 0, 0);
    g->addWidget(CoBSchriftArt, 0, 1);
    g->addWidget(CBSchriftStyle, 1, 0);
    g->addWidget(CoBSchriftStyle, 1, 1);
    g->addWidget(CBSchriftGroesse, 2, 0);
    g->addLayout(groesse, 2, 1);
    g->addWidget(CBSchriftFarbe, 3, 0);
    g->addWidget(CoBSchriftFarbe, 3, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    l->addStretch(1);
}

// The paths are dropped before the report, so a listener that repaints at once does not draw the
// title from the old ones.
void TFraNWKTabTitel::DoChanged()
{
    if (FFeld)
        FFeld->ResetPaths();
    TFraNWKBasis::DoChanged();
}

// The title's distance is measured to the header row when the title is part of the table,
// otherwise to the table. The caption follows TitelInTab and has to be renewed when that flag is
// stored or loaded. Without a field the table wording is used.
void TFraNWKTabTitel::UpdateAbstandLabel()
{
    if (LbAbstand)
        LbAbstand->setText(FFeld && FFeld->TitelInTab ? QStringLiteral("Abstand zur Kopfzeile:")
                                                      : QStringLiteral("Abstand zur Tabelle:"));
}

void TFraNWKTabTitel::SetInfos(TFeldNWKTabelle* Feld)
{
    FFeld = Feld;
    Showing([this] {
        EdtTitel->setText(FFeld->Titel);
        const TFontInfo* f = FFeld->TitelFont.get();
        ShowFontName(CoBSchriftArt, f->Name());
        // A font not installed offers the styles of the family drawn in its place.
        FillFontStyleNames(DrawnFamilyName(f->Name()), CoBSchriftStyle->Items());
        // The style can be selected only after the line above has filled the list for this family.
        TFontInfo::SetStyles(CoBSchriftStyle, f->Style());
        FISchriftGroesse->SetValue(f->Size());
        CoBSchriftFarbe->SetGPColor(f->Color());
        CBSchriftArt->SetChecked(f->UseName());
        CBSchriftStyle->SetChecked(f->UseStyle());
        CBSchriftGroesse->SetChecked(f->UseSize());
        CBSchriftFarbe->SetChecked(f->UseColor());
        // Ticking the boxes above does not run their handlers' work while FUpdating is set, so the
        // dependent controls are enabled or disabled here explicitly. A new check box with a
        // dependent control needs both: the line in its handler and one here.
        CoBSchriftArt->setEnabled(f->UseName());
        CoBSchriftStyle->setEnabled(f->UseStyle());
        FISchriftGroesse->setEnabled(f->UseSize());
        CoBSchriftFarbe->SetEnabled(f->UseColor());
        CPTitelInTab->SetChecked(FFeld->TitelInTab);
        UpdateAbstandLabel();
        FIAbstand->SetValue(FFeld->TitelAbstand / 10);
        FraFuellung->SetFillInfo(FFeld->TitelFuellung.get(), false, nullptr);
        CPTrennline->SetChecked(FFeld->TitelTLinie);
        FITLDicke->SetValue(FFeld->TitelTLDicke / 10);
        CBTLFarbe->SetGPColor(FFeld->TitelTLFarbe);
    });
}

// ================================================================ columns

TFraNWKSpalten::TFraNWKSpalten(QWidget* Parent, bool VM) : TFraNWKBasis(Parent), FVM(VM)
{
    auto* l = Haupt(this);
    TCSpalten = new TKalTabControl(this);
    TCSpalten->setAccessibleName(QStringLiteral("Spalten"));
    // The control holds only its row of tabs; the column's controls stand below it.
    TCSpalten->SetTabs({QStringLiteral("Bezeichnung")});
    TCSpalten->setFixedHeight(TCSpalten->TabBar()->sizeHint().height() + 2);
    l->addWidget(TCSpalten);
    // The index is turned into a column through FTabs. With no tab selected (-1) TabSpalte gives
    // null and the shown column stays as it is.
    TCSpalten->OnChange = [this](TObject*) {
        if (TNWKTabSpalte* s = TabSpalte(TCSpalten->TabIndex()))
            ShowSpalte(s);
    };
    // Keeps the two portion columns consistent: tsaPortP is not left visible without tsaPortG.
    // With both visible, hiding tsaPortG hides both. Showing tsaPortG again brings back only that
    // one, while showing tsaPortP switches tsaPortG on with it. BuildTabs then renews the grey
    // colour of the tabs, including the tab of the column that was changed along.
    CBAnzeigen = Check(this, l, QStringLiteral("Spalte anzeigen"), [this](bool On) {
        FSpalte->Anzeigen = On;
        const TNWKTabSpArt art = FSpalte->SpaltenArt();
        if (art == tsaPortG && !On)
            Spalten()->GetSpalte(tsaPortP)->Anzeigen = false;
        if (art == tsaPortP && On)
            Spalten()->GetSpalte(tsaPortG)->Anzeigen = true;
        // The first tab's caption depends on whether tsa100G is visible, which this edit may just
        // have changed.
        if (!FTabs.empty())
            TCSpalten->TabBar()->setTabText(0, ErsterTab());
        BuildTabs();
    });
    QVBoxLayout* pb = nullptr;
    PnSpaBreite = Panel(this, l, pb);
    // The width goes through PutBreite and is read back with Breite(), whereas the distance below
    // is a plain member. Both use tenths of a millimetre, so 10 to 100 mm become 100 to 1000.
    FIBreite = Mm(PnSpaBreite, pb, QStringLiteral("Breite:"), 10.0, 100.0, 1,
                  [this](double V) { FSpalte->PutBreite(float(V * 10)); });
    FIAbstand = Mm(PnSpaBreite, pb, QStringLiteral("Abstand zur Spalte davor:"), 0.0, 20.0, 1,
                   [this](double V) { FSpalte->Abstand = float(V * 10); });
    GBTitel = Gruppe(this, l, QStringLiteral("Spaltentitel:"));
    {
        auto* gl = Inner(GBTitel);
        PMSpaTitel = new TPromptMemo(GBTitel);
        PMSpaTitel->SetPrompt(QStringLiteral("Wenn leer, dann wird ein Standardtext angezeigt."));
        PMSpaTitel->setAccessibleName(QStringLiteral("Spaltentitel"));
        PMSpaTitel->setMaximumHeight(48);
        gl->addWidget(PMSpaTitel);
        // An empty text is stored as it is; the prompt tells the user that a standard text then
        // appears. The check on FUpdating matters because loading the title of another column
        // changes the text as well and would otherwise report an edit.
        QObject::connect(PMSpaTitel, &QPlainTextEdit::textChanged, this, [this] {
            if (FUpdating || !FSpalte)
                return;
            FSpalte->Titel = PMSpaTitel->Text();
            DoChanged();
        });
    }
    CPFuellung = new TKalCheckPanel(this);
    CPFuellung->SetCaption(QStringLiteral("Füllung:"));
    CPFuellung->setAccessibleName(QStringLiteral("Füllung"));
    l->addWidget(CPFuellung);
    auto* fl = Inner(CPFuellung);
    Fuellung = FillRow(CPFuellung, fl, [this] { return FSpalte ? FSpalte->Fuellung.get() : nullptr; });
    // The conditions are tested in order, so the dialog opens only when the fill is switched on
    // and is still empty. On cancel the box is unticked under Showing, which keeps this handler
    // from running again. SetDoFill then reads the box and stores false. The dialog is called
    // directly and not through the row's Click, so preview and report are handled once, at the
    // end.
    CPFuellung->OnChecked = [this](TObject*) {
        if (FUpdating || !FSpalte)
            return;
        // Switched on while empty: the fill dialog first; cancelled, the fill goes off again.
        if (CPFuellung->Checked() && FSpalte->Fuellung->NoFilling() && !NWKAskFill()(FSpalte->Fuellung.get()))
            Showing([this] { CPFuellung->SetChecked(false); });
        FSpalte->Fuellung->SetDoFill(CPFuellung->Checked());
        Fuellung->Preview->update();
        DoChanged();
    };
    RBFueKomplett = Radio(CPFuellung, fl, QStringLiteral("Komplette Spalte füllen"), [this] { FSpalte->FKomplett = true; });
    RBFueEinzeln = Radio(CPFuellung, fl, QStringLiteral("Jede Zelle einzeln füllen"), [this] { FSpalte->FKomplett = false; });
    CBFueAuchSpK = Check(CPFuellung, fl, QStringLiteral("Auch Spaltenkopf"), [this](bool On) { FSpalte->FAuchSpK = On; });
    CPTrennline = CheckPanel(this, l,
                             FVM ? QStringLiteral("Trennlinie zur Spalte davor:")
                                 : QStringLiteral("Trennlinie zur Spalte davor:"),
                             [this](bool On) { FSpalte->Trennlinie = On; });
    auto* tl = Inner(CPTrennline);
    FITrennLDicke = Mm(CPTrennline, tl, QStringLiteral("Dicke:"), 0.1, 2.0, 0.1,
                       [this](double V) { FSpalte->TrennLDicke = float(V * 10); });
    CBTrennLFarbe = Colour(CPTrennline, tl, QStringLiteral("Farbe:"), [this](ARGB C) { FSpalte->TrennLFarbe = C; });
    // The options for RM values exist only when FVM is false, and SetInfos tests CBInkludeRM
    // before using them. Switching InkludeRM changes which columns have a tab of their own, hence
    // the rebuild. The new-line option has a meaning only while InkludeRM is on.
    if (!FVM) {
        CBInkludeRM = Check(this, l, QStringLiteral("RM-Werte in der jeweiligen Werte-Spalte anzeigen"), [this](bool On) {
            FFeld->TabSpalten()->InkludeRM = On;
            CBRMNeueZeile->setEnabled(On);
            BuildTabs();
        });
        CBRMNeueZeile = Check(this, l, QStringLiteral("RM-Werte in neuer Zeile angeben"),
                              [this](bool On) { FFeld->TabSpalten()->RMNeueZeile = On; });
    }
    l->addStretch(1);
}

// The single place where the frame picks its set of columns. It reads FFeld without a check, so
// callers must make sure a field is set.
TNWKTabSpalten* TFraNWKSpalten::Spalten() const { return FVM ? FFeld->VMSpalten() : FFeld->TabSpalten(); }

// Translates a tab position into its column. Negative positions and those past the end of FTabs
// give null, which covers the time before the first BuildTabs and the state with no tab selected.
TNWKTabSpalte* TFraNWKSpalten::TabSpalte(int32_t Tab) const
{
    return Tab >= 0 && size_t(Tab) < FTabs.size() ? FTabs[size_t(Tab)] : nullptr;
}

// While tsa100G is hidden, the first tab's caption also carries that column's header, joined with
// a plus sign. Once the column is visible, the plain caption is enough.
QString TFraNWKSpalten::ErsterTab() const
{
    if (Spalten()->GetSpalte(tsa100G)->Anzeigen)
        return QStringLiteral("Bezeichnung");
    return (FVM ? QStringLiteral("Bez. + ") : QStringLiteral("Bezeichnung + ")) + NWKInfos().GetHeader100();
}

// Rebuilds the tabs and FTabs together so that tab i stands for FTabs[i]. There are five tabs, or
// three when InkludeRM is set, because tsa100P and tsaPortP then have none. The column being
// edited keeps its selection: tsaPortG moves from tab 3 to tab 2 when InkludeRM is switched on. If
// its column no longer has a tab, tab 0 is selected.
void TFraNWKSpalten::BuildTabs()
{
    if (!FFeld)
        return;
    const QString h = NWKInfos().GetHeader100();
    const QString rm = FVM ? QStringLiteral("NRV") : QStringLiteral("RM");
    TNWKTabSpalten* sp = Spalten();
    std::vector<std::pair<QString, TNWKTabSpArt>> tabs = {{ErsterTab(), tsaText}};
    if (sp->InkludeRM) {
        tabs.push_back({h + QStringLiteral(" + ") + rm, tsa100G});
        tabs.push_back({QStringLiteral("Portion + RM"), tsaPortG});
    } else {
        tabs.push_back({h, tsa100G});
        tabs.push_back({rm + QLatin1Char('/') + h, tsa100P});
        tabs.push_back({QStringLiteral("Portion"), tsaPortG});
        tabs.push_back({rm + QStringLiteral("/Portion"), tsaPortP});
    }
    // The flag is saved and restored, not simply cleared, so a call made while the frame is
    // already showing does not end that state early.
    const bool wasUpdating = FUpdating;
    FUpdating = true;
    QStringList captions;
    FTabs.clear();
    for (const auto& [caption, art] : tabs) {
        captions << caption;
        FTabs.push_back(sp->GetSpalte(art));
    }
    // The old index is read before SetTabs replaces the tabs. It matters only as a sign of whether
    // any tab was selected.
    const int32_t index = TCSpalten->TabIndex();
    TCSpalten->SetTabs(captions);
    QTabBar* bar = TCSpalten->TabBar();
    // Relies on one tab per caption, since the tab position is used as an index into FTabs. Hidden
    // columns keep their tab, in grey, so that they can be selected and shown again.
    for (int i = 0; i < bar->count(); ++i)
        bar->setTabTextColor(i, FTabs[size_t(i)]->Anzeigen ? palette().color(QPalette::WindowText) : QColor(128, 128, 128));
    int32_t neu = 0;
    for (size_t i = 0; i < FTabs.size(); ++i)
        if (FTabs[i] == FSpalte)
            neu = int32_t(i);
    // An old index of -1, as SetInfos leaves it, starts at the first tab; otherwise the tab found
    // for FSpalte is used.
    TCSpalten->SetTabIndex(index >= 0 ? neu : 0);
    FUpdating = wasUpdating;
}

// Loads one column into the shared controls below the tabs. FSpalte is set first because both the
// loading code and the later edit handlers work on it. The name column tsaText cannot be hidden,
// and its width, distance and divider controls are not shown. Column titles can be edited only
// when FVM is false.
void TFraNWKSpalten::ShowSpalte(TNWKTabSpalte* Spalte)
{
    FSpalte = Spalte;
    Showing([this] {
        const bool namen = FSpalte->SpaltenArt() == tsaText;
        CBAnzeigen->SetChecked(FSpalte->Anzeigen);
        CBAnzeigen->setEnabled(!namen);
        PnSpaBreite->setVisible(!namen);
        CPTrennline->setVisible(!namen);
        FIBreite->SetValue(FSpalte->Breite() / 10);
        FIAbstand->SetValue(FSpalte->Abstand / 10);
        CPTrennline->SetChecked(FSpalte->Trennlinie);
        FITrennLDicke->SetValue(FSpalte->TrennLDicke / 10);
        CBTrennLFarbe->SetGPColor(FSpalte->TrennLFarbe);
        PMSpaTitel->SetText(FSpalte->Titel);
        GBTitel->SetEnabled(!FVM);
        CPFuellung->SetChecked(FSpalte->Fuellung->DoFill());
        (FSpalte->FKomplett ? RBFueKomplett : RBFueEinzeln)->setChecked(true);
        CBFueAuchSpK->SetChecked(FSpalte->FAuchSpK);
        Fuellung->Preview->update();
    });
}

// ShowSpalte comes first so that FSpalte already belongs to the new field. FTabs may still hold
// columns of the previous field until BuildTabs refills it. Selecting -1 in between is harmless to
// them, because TabSpalte gives null for it, and it makes BuildTabs start at the first tab.
void TFraNWKSpalten::SetInfos(TFeldNWKTabelle* Feld)
{
    FFeld = Feld;
    Showing([this] {
        if (CBInkludeRM) {
            CBInkludeRM->SetChecked(FFeld->TabSpalten()->InkludeRM);
            CBRMNeueZeile->SetChecked(FFeld->TabSpalten()->RMNeueZeile);
            CBRMNeueZeile->setEnabled(FFeld->TabSpalten()->InkludeRM);
        }
        CBTrennLFarbe->ApplyNewStyle(true);
    });
    ShowSpalte(Spalten()->GetSpalte(tsaText));
    TCSpalten->SetTabIndex(-1);
    BuildTabs();
}

// ================================================================ rows

TFraNWKZeilen::TFraNWKZeilen(QWidget* Parent, bool VM) : TFraNWKBasis(Parent), FVM(VM)
{
    auto* l = Haupt(this);
    CPFuellung = CheckPanel(this, l, QStringLiteral("Zeilen werden gefüllt:"), [this](bool) { StoreFuellung(); });
    auto* fl = Inner(CPFuellung);
    // Makes the store for one fill mode. The mode M is captured by value, so the three radio
    // buttons share the code. FVM decides at the time of the click which of the field's two modes
    // is written.
    auto mode = [this](TNWKTabZeFuellung M) {
        return [this, M] {
            (FVM ? FFeld->VMZeFuellung : FFeld->ZeFuellung) = M;
            UpdateWechsel();
        };
    };
    RBFuelZeile = Radio(CPFuellung, fl, QStringLiteral("Jede Zeile gleich:"), mode(tzfZeile));
    FuellungA = FillRow(CPFuellung, fl, [this] { return (FVM ? FFeld->VMZeFuellungA : FFeld->ZeFuellungA).get(); });
    LbFuelWechsel = new QLabel(FVM ? QStringLiteral("... wechseln die Füllungen:")
                                   : QStringLiteral("... wechseln die Füllungen:"),
                               CPFuellung);
    fl->addWidget(LbFuelWechsel);
    RBFuelWechselZ = Radio(CPFuellung, fl, QStringLiteral("Bei jeder Zeile ..."), mode(tzfWechselZ));
    RBFuelWechselG = Radio(CPFuellung, fl, QStringLiteral("Bei jeder Gruppe ..."), mode(tzfWechselG));
    FuellungB = FillRow(CPFuellung, fl, [this] { return (FVM ? FFeld->VMZeFuellungB : FFeld->ZeFuellungB).get(); });

    // Derives a separator mode from the panel and its radio buttons: panel off gives tztKeiner,
    // otherwise the selected button decides. The buttons keep their choice while the panel is off,
    // so with the group button selected, switching the panel off and on again stores tztKeiner and
    // then tztGruppe. Ziel refers to the field's own member, which is written directly.
    auto trenner = [](TKalCheckPanel* Panel, QRadioButton* Zeile, TNWKTabZeTrenner& Ziel) {
        Ziel = !Panel->Checked() ? tztKeiner : Zeile->isChecked() ? tztZeile : tztGruppe;
    };
    CPAbstand = CheckPanel(this, l, QStringLiteral("Abstand:"), [this, trenner](bool) {
        trenner(CPAbstand, RBAbstZeile, FVM ? FFeld->VMZeAbstTrenner : FFeld->ZeAbstTrenner);
    });
    auto* al = Inner(CPAbstand);
    RBAbstZeile = Radio(CPAbstand, al, QStringLiteral("Zwischen jeder Zeile:"),
                        [this] { (FVM ? FFeld->VMZeAbstTrenner : FFeld->ZeAbstTrenner) = tztZeile; });
    RBAbstGruppe = Radio(CPAbstand, al, QStringLiteral("Nur zwischen Gruppen:"),
                         [this] { (FVM ? FFeld->VMZeAbstTrenner : FFeld->ZeAbstTrenner) = tztGruppe; });
    FIAbstand = Mm(CPAbstand, al, QStringLiteral("Abstand:"), 0.0, 20.0, 1,
                   [this](double V) { (FVM ? FFeld->VMZeAbstand : FFeld->ZeAbstand) = float(V * 10); });
    CPTrennlinie = CheckPanel(this, l, QStringLiteral("Trennlinie:"), [this, trenner](bool) {
        trenner(CPTrennlinie, RBTrLiZeile, FVM ? FFeld->VMZeTrLiTrenner : FFeld->ZeTrLiTrenner);
    });
    auto* tl = Inner(CPTrennlinie);
    RBTrLiZeile = Radio(CPTrennlinie, tl, QStringLiteral("Zwischen jeder Zeile:"),
                        [this] { (FVM ? FFeld->VMZeTrLiTrenner : FFeld->ZeTrLiTrenner) = tztZeile; });
    RBTrLIGruppe = Radio(CPTrennlinie, tl, QStringLiteral("Nur zwischen Gruppen:"),
                         [this] { (FVM ? FFeld->VMZeTrLiTrenner : FFeld->ZeTrLiTrenner) = tztGruppe; });
    FITrennLDicke = Mm(CPTrennlinie, tl, QStringLiteral("Dicke:"), 0.1, 2.0, 0.1,
                       [this](double V) { (FVM ? FFeld->VMZeTrLiDicke : FFeld->ZeTrLiDicke) = float(V * 10); });
    CBTrennLFarbe = Colour(CPTrennlinie, tl, QStringLiteral("Farbe:"),
                           [this](ARGB C) { (FVM ? FFeld->VMZeTrLiFarbe : FFeld->ZeTrLiFarbe) = C; });
    // The vertical text alignment belongs to the field as a whole and is offered only in the frame
    // where FVM is false. SetInfos tests RBZeTextOben for that reason.
    if (!FVM) {
        auto* gb = Gruppe(this, l, QStringLiteral("Vertikale Ausrichtung des Textes:"));
        auto* h = new QHBoxLayout(gb);
        h->setContentsMargins(8, 22, 8, 6);
        auto* v = new QVBoxLayout;
        h->addLayout(v);
        RBZeTextOben = Radio(gb, v, QStringLiteral("oben"), [this] { FFeld->InhVAlignment = tlTop; });
        RBZeTextMittig = Radio(gb, v, QStringLiteral("mittig"), [this] { FFeld->InhVAlignment = tlCenter; });
        RBZeTextUnten = Radio(gb, v, QStringLiteral("unten"), [this] { FFeld->InhVAlignment = tlBottom; });
    }
    l->addStretch(1);
}

// Works out the mode from the controls when the panel is switched. Off gives tzfKeine. On takes
// the selected radio button, and tzfWechselG is what remains if neither of the first two is
// selected.
void TFraNWKZeilen::StoreFuellung()
{
    TNWKTabZeFuellung& f = FVM ? FFeld->VMZeFuellung : FFeld->ZeFuellung;
    f = !CPFuellung->Checked()      ? tzfKeine
        : RBFuelZeile->isChecked()    ? tzfZeile
        : RBFuelWechselZ->isChecked() ? tzfWechselZ
                                      : tzfWechselG;
    UpdateWechsel();
}

// The second fill is needed only when fills alternate. The comparison relies on the order of the
// enumeration: both alternating modes must lie above tzfZeile, and tzfKeine must not. It reads the
// field and not the controls, so the mode has to be stored before this is called.
void TFraNWKZeilen::UpdateWechsel()
{
    const TNWKTabZeFuellung f = FVM ? FFeld->VMZeFuellung : FFeld->ZeFuellung;
    LbFuelWechsel->setEnabled(f > tzfZeile);
    FuellungB->Button->setEnabled(f > tzfZeile);
}

void TFraNWKZeilen::SetInfos(TFeldNWKTabelle* Feld)
{
    FFeld = Feld;
    Showing([this] {
        const TNWKTabZeFuellung f = FVM ? FFeld->VMZeFuellung : FFeld->ZeFuellung;
        // With no fill the panel is off, but the button for equal rows is still selected.
        // Switching the panel on then stores tzfZeile, so the user starts with a definite mode.
        CPFuellung->SetChecked(f != tzfKeine);
        (f == tzfWechselZ ? RBFuelWechselZ : f == tzfWechselG ? RBFuelWechselG : RBFuelZeile)->setChecked(true);
        // Counterpart of the trenner helper in the constructor. For tztKeiner the panel is off and
        // the row button is preselected, so switching the panel on stores tztZeile.
        auto zeige = [](TNWKTabZeTrenner T, TKalCheckPanel* Panel, QRadioButton* Zeile, QRadioButton* Gruppe) {
            Panel->SetChecked(T != tztKeiner);
            (T == tztGruppe ? Gruppe : Zeile)->setChecked(true);
        };
        zeige(FVM ? FFeld->VMZeAbstTrenner : FFeld->ZeAbstTrenner, CPAbstand, RBAbstZeile, RBAbstGruppe);
        FIAbstand->SetValue((FVM ? FFeld->VMZeAbstand : FFeld->ZeAbstand) / 10);
        zeige(FVM ? FFeld->VMZeTrLiTrenner : FFeld->ZeTrLiTrenner, CPTrennlinie, RBTrLiZeile, RBTrLIGruppe);
        FITrennLDicke->SetValue((FVM ? FFeld->VMZeTrLiDicke : FFeld->ZeTrLiDicke) / 10);
        CBTrennLFarbe->SetGPColor(FVM ? FFeld->VMZeTrLiFarbe : FFeld->ZeTrLiFarbe);
        // These buttons are missing when FVM is set. An alignment other than centre or bottom is
        // shown as top.
        if (RBZeTextOben)
            (FFeld->InhVAlignment == tlCenter   ? RBZeTextMittig
             : FFeld->InhVAlignment == tlBottom ? RBZeTextUnten
                                                : RBZeTextOben)
                ->setChecked(true);
        FuellungA->Preview->update();
        FuellungB->Preview->update();
        UpdateWechsel();
    });
}

// ================================================================ header row

TFraNWKKopfzeile::TFraNWKKopfzeile(QWidget* Parent, bool VM) : TFraNWKBasis(Parent), FVM(VM)
{
    auto* l = Haupt(this);
    // Each handler in this frame chooses between the field's two sets of header row values through
    // FVM, and SetInfos makes the same choices. A new setting needs the choice in both places, or
    // the frame would show one set and edit the other.
    FIAbstand = Mm(this, l, QStringLiteral("Abstand zur restlichen Tabelle: "), 0.0, 10.0, 1,
                   [this](double V) { (FVM ? FFeld->VMKZeAbstand : FFeld->KZeAbstand) = float(V * 10); });
    CBTrennlinie = Check(this, l, QStringLiteral("Trennlinie:"), [this](bool On) {
        (FVM ? FFeld->VMKZeTrennlinie : FFeld->KZeTrennlinie) = On;
        PnTrennlinie->setEnabled(On);
    });
    QVBoxLayout* pl = nullptr;
    PnTrennlinie = Panel(this, l, pl);
    FITrLiDicke = Mm(PnTrennlinie, pl, QStringLiteral("Dicke:"), 0.1, 2.0, 0.1,
                     [this](double V) { (FVM ? FFeld->VMKZeTrLiDicke : FFeld->KZeTrLiDicke) = float(V * 10); });
    CBTrLiFarbe = Colour(PnTrennlinie, pl, QStringLiteral("Farbe:"),
                         [this](ARGB C) { (FVM ? FFeld->VMKZeTrLiFarbe : FFeld->KZeTrLiFarbe) = C; });
    auto fuellung = [this] { return (FVM ? FFeld->VMKZeFuellung : FFeld->KZeFuellung).get(); };
    // The button for the fill follows the tick. The lambda uses the row made a few lines further
    // down, which works because it reads the member Fuellung at the click.
    CBFuellung = Check(this, l, QStringLiteral("Füllung:"), [this, fuellung](bool On) {
        fuellung()->SetDoFill(On);
        Fuellung->Button->setEnabled(On);
    });
    Fuellung = FillRow(this, l, fuellung);
    auto text = [this] { return (FVM ? FFeld->VMKZeTextInfo : FFeld->KZeTextInfo).get(); };
    auto* g = new QGridLayout;
    l->addLayout(g);
    CBSpKFarbe = Check(this, nullptr, QStringLiteral("Textfarbe:"), [this, text](bool On) {
        text()->SetUseColor(On);
        CoBSpKFarbe->SetEnabled(On);
    });
    CoBSpKFarbe = Colour(this, nullptr, QStringLiteral("Textfarbe"), [text](ARGB C) { text()->SetColor(C); });
    CBSpKStyle = Check(this, nullptr, QStringLiteral("Textschnitt:"), [this, text](bool On) {
        text()->SetUseStyle(On);
        CoBSpKStyle->setEnabled(On);
    });
    // Only the style is stored; the family is not edited in this frame. SetInfos decides whose
    // styles are listed.
    CoBSpKStyle = List(this, nullptr, QStringLiteral("Textschnitt"), {},
                       [this, text](intptr_t) { text()->SetStyle(GewaehlterStyle(CoBSpKStyle)); });
    g->addWidget(CBSpKFarbe, 0, 0);
    g->addWidget(CoBSpKFarbe, 0, 1, Qt::AlignLeft);
    g->addWidget(CBSpKStyle, 1, 0);
    g->addWidget(CoBSpKStyle, 1, 1);
    g->setColumnStretch(1, 1);
    l->addStretch(1);
}

void TFraNWKKopfzeile::SetInfos(TFeldNWKTabelle* Feld)
{
    FFeld = Feld;
    Showing([this] {
        FIAbstand->SetValue((FVM ? FFeld->VMKZeAbstand : FFeld->KZeAbstand) / 10);
        const bool linie = FVM ? FFeld->VMKZeTrennlinie : FFeld->KZeTrennlinie;
        CBTrennlinie->SetChecked(linie);
        PnTrennlinie->setEnabled(linie);
        FITrLiDicke->SetValue((FVM ? FFeld->VMKZeTrLiDicke : FFeld->KZeTrLiDicke) / 10);
        CBTrLiFarbe->SetGPColor(FVM ? FFeld->VMKZeTrLiFarbe : FFeld->KZeTrLiFarbe);
        const bool fill = (FVM ? FFeld->VMKZeFuellung : FFeld->KZeFuellung)->DoFill();
        CBFuellung->SetChecked(fill);
        Fuellung->Button->setEnabled(fill);
        Fuellung->Preview->update();
        const TFontInfo* text = (FVM ? FFeld->VMKZeTextInfo : FFeld->KZeTextInfo).get();
        CBSpKStyle->SetChecked(text->UseStyle());
        CoBSpKStyle->setEnabled(text->UseStyle());
        // With FVM set, the header text's own family supplies the styles. Otherwise they come from
        // the field's main font, so the list has to be loaded again whenever this frame is shown
        // after that font has changed.
        StyleListe(CoBSpKStyle, FVM ? text->Name() : FFeld->FontInfo()->Name(), text->Style());
        CBSpKFarbe->SetChecked(text->UseColor());
        CoBSpKFarbe->SetEnabled(text->UseColor());
        CoBSpKFarbe->SetGPColor(text->Color());
    });
}

// ================================================================ notes

TFraNWKHinweise::TFraNWKHinweise(QWidget* Parent) : TFraNWKBasis(Parent)
{
    auto* l = Haupt(this);
    GBPortion = Gruppe(this, l, QStringLiteral("Portion:"));
    auto* pl = Inner(GBPortion);
    CBPortStern = Check(GBPortion, pl, QStringLiteral("Mit Sternchen markieren"), [this](bool On) { FFeld->PortStern = On; });
    CPPortAnzeigen = CheckPanel(GBPortion, pl, QStringLiteral("Hinweistext anzeigen:"), [](bool) {});
    // The maker was given an empty store because this change must also announce a new size, which
    // Resizing does. The panel and the radio buttons together give one value: off is hzNein, on is
    // hzInTab or hzUnter. The distance to the table can be edited only when the text stands below
    // it.
    CPPortAnzeigen->OnChecked = [this](TObject*) {
        Resizing([this] {
            FFeld->PortHinwZeigen = !CPPortAnzeigen->Checked()   ? hzNein
                                    : RBPortInTab->isChecked() ? hzInTab
                                                               : hzUnter;
            PnPortAbstand->setEnabled(FFeld->PortHinwZeigen == hzUnter);
        })();
    };
    auto* hl = Inner(CPPortAnzeigen);
    RBPortInTab = new QRadioButton(QStringLiteral("Innerhalb der Tabelle"), CPPortAnzeigen);
    RBPortUnterTab = new QRadioButton(QStringLiteral("Unterhalb der Tabelle"), CPPortAnzeigen);
    hl->addWidget(RBPortInTab);
    hl->addWidget(RBPortUnterTab);
    // Choosing one button also switches the other off, and both then signal. The one switched off
    // is ignored, so a click stores and reports once. SetInfos triggers the same signals, which
    // Resizing stops through FUpdating.
    for (QRadioButton* rb : {RBPortInTab, RBPortUnterTab})
        QObject::connect(rb, &QRadioButton::toggled, this, [this, rb](bool On) {
            if (!On)
                return;
            Resizing([this, rb] {
                FFeld->PortHinwZeigen = rb == RBPortInTab ? hzInTab : hzUnter;
                PnPortAbstand->setEnabled(rb == RBPortUnterTab);
            })();
        });
    PMPortHinweis = new TPromptMemo(CPPortAnzeigen);
    PMPortHinweis->SetPrompt(QStringLiteral("Wenn leer, dann wird ein Standardtext angezeigt"));
    PMPortHinweis->setAccessibleName(QStringLiteral("Hinweistext"));
    PMPortHinweis->setMaximumHeight(48);
    hl->addWidget(PMPortHinweis);
    QObject::connect(PMPortHinweis, &QPlainTextEdit::textChanged, this, [this] {
        if (FUpdating || !FFeld)
            return;
        FFeld->PortHinweis = PMPortHinweis->Text();
        DoChanged();
    });
    QVBoxLayout* al = nullptr;
    PnPortAbstand = Panel(CPPortAnzeigen, hl, al);
    FIPortAbstand = Mm(PnPortAbstand, al, QStringLiteral("Abstand des Hinweistextes zur Tabelle: "), 0.0, 10.0, 1, {});
    // Mm received no store, so the value is read from the input here. Like the other settings that
    // go through Resizing, it takes effect on the size before the change is reported.
    FIPortAbstand->OnChangeValue = [this](TObject*) {
        Resizing([this] { FFeld->PortTabAbstand = float(FIPortAbstand->Value() * 10); })();
    };
    auto* rm = Gruppe(this, l, QStringLiteral("Referenzmenge:"));
    auto* rl = Inner(rm);
    CBRMStern = Check(rm, rl, QStringLiteral("Mit Sternchen markieren"), [this](bool On) { FFeld->RMStern = On; });
    CBRIstattRM = Check(rm, rl, QStringLiteral("\"RI\" statt \"RM\" anzeigen"), [this](bool On) { FFeld->RIstattRM = On; });
    auto* hb = Gruppe(this, l, QStringLiteral("Tabellenbereich mit Hinweisen:"));
    auto* bl = Inner(hb);
    FIHinwAbstand = Mm(hb, bl, QStringLiteral("Abstand dieses Bereiches zur letzten Zeile: "), 0.0, 10.0, 1, {});
    FIHinwAbstand->OnChangeValue = [this](TObject*) {
        Resizing([this] { FFeld->HinwAbstand = float(FIHinwAbstand->Value() * 10); })();
    };
    CBHinwFuellen = Check(hb, bl, QStringLiteral("Bereich füllen:"), [](bool) {});
    Fuellung = FillRow(hb, bl, [this] { return FFeld ? FFeld->HinwFuellung.get() : nullptr; });
    // The fill is switched on before the dialog opens and taken back if the user cancels. An
    // unticked box, or a fill that already has content, skips the dialog. The preview is repainted
    // in either case, so it shows the final state.
    CBHinwFuellen->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        const bool on = CBHinwFuellen->Checked();
        FFeld->HinwFuellung->SetDoFill(on);
        Fuellung->Button->setEnabled(on);
        // Switched on while empty: the fill dialog at once; cancelled, the fill goes off again.
        if (on && FFeld->HinwFuellung->NoFilling() && !Fuellung->Click()) {
            FFeld->HinwFuellung->SetDoFill(false);
            Fuellung->Button->setEnabled(false);
            // The box is unticked with FUpdating set, so that this does not count as a second
            // edit. The former value is put back afterwards.
            const bool was = FUpdating;
            FUpdating = true;
            CBHinwFuellen->SetChecked(false);
            FUpdating = was;
        }
        Fuellung->Preview->update();
        DoChanged();
    };
    CBTrennlinie = Check(hb, bl, QStringLiteral("Trennlinie:"), [](bool) {});
    CBTrennlinie->OnClick = [this](TObject*) {
        Resizing([this] {
            FFeld->HinwTrennlinie = CBTrennlinie->Checked();
            PnTrennlinie->setEnabled(FFeld->HinwTrennlinie);
        })();
    };
    QVBoxLayout* tl = nullptr;
    PnTrennlinie = Panel(hb, bl, tl);
    FITrennLDicke = Mm(PnTrennlinie, tl, QStringLiteral("Dicke:"), 0.1, 2.0, 0.1, {});
    FITrennLDicke->OnChangeValue = [this](TObject*) {
        Resizing([this] { FFeld->HinwTrLiDicke = float(FITrennLDicke->Value() * 10); })();
    };
    // A colour does not alter any measure, so it uses the ordinary store and does not call
    // OnResize.
    CBTrennLFarbe = Colour(PnTrennlinie, tl, QStringLiteral("Farbe:"), [this](ARGB C) { FFeld->HinwTrLiFarbe = C; });
    l->addStretch(1);
}

// Wraps a store whose effect can change the field's size. The order is fixed: store, then
// OnResize, then the report, so a listener to the change finds the size already handled. The
// result is a function; the handlers call it on the spot with the trailing parentheses. OnResize
// may be unset.
std::function<void()> TFraNWKHinweise::Resizing(std::function<void()> Store)
{
    return [this, Store = std::move(Store)] {
        if (FUpdating || !FFeld)
            return;
        Store();
        if (OnResize)
            OnResize(this);
        DoChanged();
    };
}

void TFraNWKHinweise::SetInfos(TFeldNWKTabelle* Feld)
{
    FFeld = Feld;
    Showing([this] {
        // The group is named after the portion term currently set in the shared nutrition
        // settings, so the caption is renewed each time a field is shown.
        GBPortion->SetCaption(NWKInfos().PortBez()->BezEZ() + QLatin1Char(':'));
        CBPortStern->SetChecked(FFeld->PortStern);
        CPPortAnzeigen->SetChecked(FFeld->PortHinwZeigen != hzNein);
        (FFeld->PortHinwZeigen == hzUnter ? RBPortUnterTab : RBPortInTab)->setChecked(true);
        PMPortHinweis->SetText(FFeld->PortHinweis);
        PnPortAbstand->setEnabled(FFeld->PortHinwZeigen == hzUnter);
        FIPortAbstand->SetValue(FFeld->PortTabAbstand / 10);
        CBRMStern->SetChecked(FFeld->RMStern);
        CBRIstattRM->SetChecked(FFeld->RIstattRM);
        FIHinwAbstand->SetValue(FFeld->HinwAbstand / 10);
        CBTrennlinie->SetChecked(FFeld->HinwTrennlinie);
        PnTrennlinie->setEnabled(FFeld->HinwTrennlinie);
        FITrennLDicke->SetValue(FFeld->HinwTrLiDicke / 10);
        CBTrennLFarbe->SetGPColor(FFeld->HinwTrLiFarbe);
        CBHinwFuellen->SetChecked(FFeld->HinwFuellung->DoFill());
        Fuellung->Button->setEnabled(FFeld->HinwFuellung->DoFill());
        Fuellung->Preview->update();
    });
}

// ================================================================ outline forms

void TNWKFormTeil::ShowFormPage(int32_t Form)
{
    switch (Form) {
    case ftRechteck: PCRahmenform->setCurrentWidget(TSRechteck); break;
    case ftRoundRect:
    case ftAchteck:
        PCRahmenform->setCurrentWidget(TSRundungen);
        FraRundungen->ChangeTyp(Form == ftRoundRect);
        break;
    case ftKissen:
    case ftZylinder: PCRahmenform->setCurrentWidget(TSBuchtungen); break;
    default: break;
    }
}

// Both detail frames are loaded whatever the form is, so the right values are there as soon as the
// user switches to another form. They receive the addresses of the outline's own data, which means
// the outline has to stay alive while they show it. The page is set explicitly, because selecting
// an entry in the list during showing does not run its store.
void TNWKFormTeil::Show(TRahmenInfos* Rahmen)
{
    TRahmenForm* form = Rahmen->Form();
    FraRundungen->SetInfos(&form->Rundungen(), true);
    FraBuchtung->SetInfos(&form->Buchtungen(), true, true);
    CBFormType->SelectByData(form->Form());
    ShowFormPage(form->Form());
}

namespace {

// The form list with its pages; a chosen form goes into the outline Rahmen gives.
void BaueFormTeil(TNWKFormTeil& Teil, QWidget* Parent, QVBoxLayout* Into, const QString& Caption,
                  const QString& Kissen, TDataComboBox* Liste)
{
    // The list already exists and stands in the column, so the pages added here come below it. The
    // caller still has to connect the OnChange events of the two detail frames, because the report
    // belongs to the frame that owns this part.
    Teil.CBFormType = Liste;
    Teil.CBFormType->setAccessibleName(Caption);
    // The form type is the entry's data, so the list can be selected and read by type and does not
    // depend on the order of the entries.
    for (const auto& [text, typ] : NWKFormListe(Kissen))
        Teil.CBFormType->AddData(text, typ);
    Teil.PCRahmenform = new QStackedWidget(Parent);
    Into->addWidget(Teil.PCRahmenform);
    Teil.TSRechteck = new QWidget(Teil.PCRahmenform);
    Teil.TSRundungen = new QWidget(Teil.PCRahmenform);
    Teil.TSBuchtungen = new QWidget(Teil.PCRahmenform);
    for (QWidget* w : {Teil.TSRechteck, Teil.TSRundungen, Teil.TSBuchtungen})
        Teil.PCRahmenform->addWidget(w);
    auto* rl = new QVBoxLayout(Teil.TSRundungen);
    rl->setContentsMargins(0, 0, 0, 0);
    Teil.FraRundungen = new TFraRundungen(Teil.TSRundungen);
    rl->addWidget(Teil.FraRundungen);
    auto* bl = new QVBoxLayout(Teil.TSBuchtungen);
    bl->setContentsMargins(0, 0, 0, 0);
    Teil.FraBuchtung = new TFraBuchtung(Teil.TSBuchtungen);
    bl->addWidget(Teil.FraBuchtung);
}

} // namespace

TFraNWKTabelle::TFraNWKTabelle(QWidget* Parent) : TFraNWKBasis(Parent)
{
    auto* l = Haupt(this);
    // The list is created empty; BaueFormTeil fills it from NWKFormListe. The handler stores the
    // form first and then switches the page, and it uses Form only when a selection is made, by
    // which time that part is complete.
    auto* liste = List(this, l, QStringLiteral("Rahmenform:"), {}, [this](intptr_t Typ) {
        FFeld->TabRahmen->Form()->SetFormTyp(TFormTyp(Typ));
        Form.ShowFormPage(int32_t(Typ));
    });
    BaueFormTeil(Form, this, l, QStringLiteral("Rahmenform"), NWKKissenOben(), liste);
    // The detail frames change the outline's data themselves, so only the report is left to do.
    // DoChanged also drops the cached paths that were built with the old shape.
    Form.FraRundungen->OnChange = [this](TObject*) { DoChanged(); };
    Form.FraBuchtung->OnChange = [this](TObject*) { DoChanged(); };
    CBRahmenlinie = Check(this, l, QStringLiteral("Rahmenlinie:"), [this](bool On) {
        FFeld->TabRahmenZeigen = On;
        PnRahmenlinie->setEnabled(On);
    });
    QVBoxLayout* pl = nullptr;
    PnRahmenlinie = Panel(this, l, pl);
    FIRahmenLDicke = Mm(PnRahmenlinie, pl, QStringLiteral("Dicke:"), 0.1, 2.0, 0.1,
                        [this](double V) { FFeld->TabRahmen->GetLinie(0)->SetLinienDicke(float(V * 10)); });
    CBRahmenLFarbe = Colour(PnRahmenlinie, pl, QStringLiteral("Farbe:"),
                            [this](ARGB C) { FFeld->TabRahmen->GetLinie(0)->SetLinienFarbe(C); });
    CBHintergrund = Check(this, l, QStringLiteral("Hintergrund:"), [](bool) {});
    Fuellung = FillRow(this, l, [this] { return FFeld ? FFeld->TabFuellung.get() : nullptr; });
    // The row's Click returns false when the dialog is cancelled. In that case the fill, the
    // button and the tick all go back to off, and Showing keeps the unticking from being stored as
    // another edit.
    CBHintergrund->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        const bool on = CBHintergrund->Checked();
        FFeld->TabFuellung->SetDoFill(on);
        Fuellung->Button->setEnabled(on);
        // Switched on while empty: the fill dialog at once; cancelled, the fill goes off again.
        if (on && FFeld->TabFuellung->NoFilling() && !Fuellung->Click()) {
            FFeld->TabFuellung->SetDoFill(false);
            Fuellung->Button->setEnabled(false);
            Showing([this] { CBHintergrund->SetChecked(false); });
        }
        Fuellung->Preview->update();
        DoChanged();
    };
    l->addStretch(1);
}

// Outline edits change the shape itself, so the paths built from it are discarded before anyone is
// told to repaint.
void TFraNWKTabelle::DoChanged()
{
    if (FFeld)
        FFeld->ResetPaths();
    TFraNWKBasis::DoChanged();
}

void TFraNWKTabelle::SetInfos(TFeldNWKTabelle* Feld)
{
    FFeld = Feld;
    Showing([this] {
        Form.Show(FFeld->TabRahmen.get());
        CBRahmenlinie->SetChecked(FFeld->TabRahmenZeigen);
        PnRahmenlinie->setEnabled(FFeld->TabRahmenZeigen);
        if (FFeld->TabRahmen->Count() > 0) {
            FIRahmenLDicke->SetValue(FFeld->TabRahmen->GetLinie(0)->Dicke() / 10);
            CBRahmenLFarbe->SetGPColor(FFeld->TabRahmen->GetLinie(0)->Farbe());
        }
        CBHintergrund->SetChecked(FFeld->TabFuellung->DoFill());
        Fuellung->Button->setEnabled(FFeld->TabFuellung->DoFill());
        Fuellung->Preview->update();
    });
}

// ================================================================ font

TFraNWKSchrift::TFraNWKSchrift(QWidget* Parent) : TFraNWKBasis(Parent)
{
    auto* l = Haupt(this);
    CBFontName = List(this, l, QStringLiteral("Art:"), {}, [this](intptr_t) {
        // The style chosen so far, or its bold part, or the family's first style.
        TFontStyles styles = GewaehlterStyle(CBFontStyle);
        FAktFontInfo->SetName(CBFontName->Text());
        // The previous style was read above, before this call replaces the entries it was selected
        // from.
        FillFontStyleList(FAktFontInfo->Name(), CBFontStyle->Items());
        TFontInfo::SetStyles(CBFontStyle, styles);
        // The style is read back from the list and not taken from styles, because the new family
        // may not offer the old one. Font and list therefore agree after the change.
        FAktFontInfo->SetStyle(GewaehlterStyle(CBFontStyle));
    });
    CBFontName->SetDropDownCount(12);
    CBFontStyle = List(this, l, QStringLiteral("Schnitt:"), {},
                       [this](intptr_t) { FAktFontInfo->SetStyle(GewaehlterStyle(CBFontStyle)); });
    FIFontSize = Mm(this, l, QStringLiteral("Größe:"), 4.0, 150.0, 1,
                    [this](double V) { FAktFontInfo->SetSize(float(V)); }, QStringLiteral("pt"));
    CBFontColor = Colour(this, l, QStringLiteral("Farbe:"), [this](ARGB C) { FAktFontInfo->SetColor(C); });
    auto* row = new QHBoxLayout;
    l->addLayout(row);
    row->addWidget(new QLabel(QStringLiteral("x-Höhe:"), this));
    TxtXHoehe = new QLabel(this);
    TxtXHoehe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtXHoehe->setAccessibleName(QStringLiteral("x-Höhe"));
    row->addWidget(TxtXHoehe);
    FLbXHoehe = new TFormatLabel(this);
    FLbXHoehe->SetFormat(QStringLiteral("Die x-Höhe muss mind. %.1f mm betragen!"));
    QPalette p = FLbXHoehe->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    FLbXHoehe->setPalette(p);
    row->addWidget(FLbXHoehe, 1);
    l->addStretch(1);
}

// Name, style and size all influence the x-height, so the readout and its warning are refreshed
// after each edit. Unlike the other overrides, this one reports first and then updates its own
// display.
void TFraNWKSchrift::DoChanged()
{
    TFraNWKBasis::DoChanged();
    ShowXHoehe();
}

void TFraNWKSchrift::ShowFont()
{
    ShowFontName(CBFontName, FAktFontInfo->Name());
    StyleListe(CBFontStyle, FAktFontInfo->Name(), FAktFontInfo->Style());
    FIFontSize->SetValue(FAktFontInfo->Size());
    CBFontColor->SetGPColor(FAktFontInfo->Color());
}

// The warning shows when the x-height is below the required minimum. The small allowance keeps
// rounding from raising it: with a minimum of 1.2, a height of 1.19995 counts as reached because
// 1.20005 is not below 1.2, while 1.15 brings the warning up. Without a font the display is left
// alone.
void TFraNWKSchrift::ShowXHoehe()
{
    if (!FAktFontInfo)
        return;
    const float x = FAktFontInfo->xHeight();
    TxtXHoehe->setText(NWKXHoeheText(x));
    FLbXHoehe->setVisible(NWKInfos().MinXHoehe() > x + 1e-4f);
}

// This frame edits a font and not a field, so it can serve whichever font its owner passes in. The
// font must outlive its use here, since edits are written to it directly. The family list is
// filled at the first showing and kept from then on.
void TFraNWKSchrift::SetInfos(TFontInfo* AktFont)
{
    if (CBFontName->count() == 0)
        FamilienListe(CBFontName);
    FAktFontInfo = AktFont;
    Showing([this] {
        ShowFont();
        ShowXHoehe();
        FLbXHoehe->Values({double(NWKInfos().MinXHoehe())});
    });
}

// ================================================================ border

TFraNWKUmrahmung::TFraNWKUmrahmung(QWidget* Parent) : TFraNWKBasis(Parent)
{
    auto* l = Haupt(this);
    // The frame edits either a table or the other field type, and the two SetInfos overloads make
    // sure that at most one of FTabelle and FTonnen is set. The handlers test FTabelle and
    // otherwise use FTonnen, so a new setting needs a target in both field types or must be hidden
    // for one of them.
    CPUmrahmung = CheckPanel(this, l, QStringLiteral("Umrahmung:"), [this](bool On) {
        if (FTabelle)
            FTabelle->UmrahmungZeigen = On;
        else
            FTonnen->Umrahmung = On;
    });
    auto* ul = Inner(CPUmrahmung);
    FraRahmenLinien = RahmenLinien(CPUmrahmung, ul);
    // Looks up the fill of whichever field is set and gives null before the first SetInfos, so the
    // preview has a defined answer even then.
    auto fuellung = [this] {
        return FTabelle ? FTabelle->AbstandFuellung.get() : FTonnen ? FTonnen->UmrFuellung.get() : nullptr;
    };
    CPFuellung = CheckPanel(CPUmrahmung, ul, QStringLiteral("Füllung:"), [fuellung](bool On) { fuellung()->SetDoFill(On); });
    auto* fl = Inner(CPFuellung);
    Fuellung = FillRow(CPFuellung, fl, fuellung);
    // Writes to FTabelle without a test, which is possible because SetInfos hides this box when
    // the frame shows the other field type.
    CBFuelTabelle = Check(CPFuellung, fl, QStringLiteral("Inklusive Tabellenbereich"),
                          [this](bool On) { FTabelle->AbstFuellBis = On ? tftKomplett : ftfAussen; });
    QVBoxLayout* vl = nullptr;
    PnFuelVon = Panel(CPFuellung, fl, vl);
    auto* vh = new QHBoxLayout;
    vl->addLayout(vh);
    vh->addWidget(new QLabel(QStringLiteral("Ab"), PnFuelVon));
    RBFuelAussen = Radio(PnFuelVon, vh, QStringLiteral("äußerer"), [this] {
        if (FTabelle)
            FTabelle->AbstFuellVon = tffAussen;
        else
            FTonnen->UmrFuellInnen = false;
    });
    RBFuelInnen = Radio(PnFuelVon, vh, QStringLiteral("innerer"), [this] {
        if (FTabelle)
            FTabelle->AbstFuellVon = tffInnen;
        else
            FTonnen->UmrFuellInnen = true;
    });
    vh->addWidget(new QLabel(QStringLiteral("Linie"), PnFuelVon));
    vh->addStretch(1);
    GBAbstaende = Gruppe(CPUmrahmung, ul, QStringLiteral("Abstände zur Tabelle:"));
    auto* g = new QGridLayout(GBAbstaende);
    g->setContentsMargins(8, 22, 8, 6);
    // Builds the store for one of the four distances from a pair of member pointers, one per field
    // type. For the top distance, 2.5 mm writes 25 to AbstandO of a table or to UmrAbstandO of the
    // other type. The inner function captures the pointers by value because it outlives the
    // constructor.
    auto abstand = [this](float TFeldNWKTabelle::*Tab, float TFeldNWKTonne::*Ton) {
        return [this, Tab, Ton](double V) {
            if (FTabelle)
                FTabelle->*Tab = float(V * 10);
            else
                FTonnen->*Ton = float(V * 10);
        };
    };
    // Makes an input without a visible caption in a layout of its own, names it for accessibility
    // and returns both. The input goes into a member and the layout into the grid. Capturing by
    // reference is fine here, as this helper is used only inside the constructor.
    auto eingabe = [&](const QString& Name, std::function<void(double)> Store) {
        auto* box = new QVBoxLayout;
        TFloatInput* fi = Mm(GBAbstaende, box, QString(), 0.0, 30.0, 1, std::move(Store));
        fi->setAccessibleName(Name);
        return std::pair{fi, box};
    };
    auto [o, ob] = eingabe(QStringLiteral("Abstand oben"), abstand(&TFeldNWKTabelle::AbstandO, &TFeldNWKTonne::UmrAbstandO));
    auto [lI, lb] = eingabe(QStringLiteral("Abstand links"), abstand(&TFeldNWKTabelle::AbstandL, &TFeldNWKTonne::UmrAbstandL));
    auto [r, rb] = eingabe(QStringLiteral("Abstand rechts"), abstand(&TFeldNWKTabelle::AbstandR, &TFeldNWKTonne::UmrAbstandR));
    auto [u, ub] = eingabe(QStringLiteral("Abstand unten"), abstand(&TFeldNWKTabelle::AbstandU, &TFeldNWKTonne::UmrAbstandU));
    FIAbstandO = o;
    FIAbstandL = lI;
    FIAbstandR = r;
    FIAbstandU = u;
    PnTabelle = new QLabel(QStringLiteral("Tabelle"), GBAbstaende);
    PnTabelle->setAlignment(Qt::AlignCenter);
    PnTabelle->setFrameShape(QFrame::Panel);
    PnTabelle->setFrameShadow(QFrame::Raised);
    PnTabelle->setAutoFillBackground(true);
    QPalette p = PnTabelle->palette();
    p.setColor(QPalette::Window, QColor(255, 251, 240));
    PnTabelle->setPalette(p);
    // The four distances are arranged like the sides they stand for, around a label in the middle
    // cell that represents the table.
    g->addLayout(ob, 0, 1);
    g->addLayout(lb, 1, 0);
    g->addWidget(PnTabelle, 1, 1);
    g->addLayout(rb, 1, 2);
    g->addLayout(ub, 2, 1);
}

// Only the field being edited is set, so one of the two resets applies, and it comes before the
// report.
void TFraNWKUmrahmung::DoChanged()
{
    if (FTabelle)
        FTabelle->ResetPaths();
    if (FTonnen)
        FTonnen->ResetPaths();
    TFraNWKBasis::DoChanged();
}

// The other pointer is cleared before anything is loaded, because handlers and the fill lookup
// choose their target by which pointer is set.
void TFraNWKUmrahmung::SetInfos(TFeldNWKTabelle* Feld)
{
    FTonnen = nullptr;
    FTabelle = Feld;
    Showing([this] {
        // The nested frame has its own inputs, so the range handler is passed on to it at each
        // showing.
        FraRahmenLinien->AssignRangeErrorHandler(OnRangeError());
        FraRahmenLinien->SetInfos(FTabelle->Umrahmung.get(), false, false);
        CPUmrahmung->SetChecked(FTabelle->UmrahmungZeigen);
        CPFuellung->SetChecked(FTabelle->AbstandFuellung->DoFill());
        // Filling from the outer or the inner line is a real choice only if the border has more
        // than one line.
        PnFuelVon->setEnabled(FTabelle->Umrahmung->Count() > 1);
        (FTabelle->AbstFuellVon == tffInnen ? RBFuelInnen : RBFuelAussen)->setChecked(true);
        CBFuelTabelle->SetChecked(FTabelle->AbstFuellBis == tftKomplett);
        CBFuelTabelle->setVisible(true);
        FIAbstandO->SetValue(FTabelle->AbstandO / 10);
        FIAbstandR->SetValue(FTabelle->AbstandR / 10);
        FIAbstandU->SetValue(FTabelle->AbstandU / 10);
        FIAbstandL->SetValue(FTabelle->AbstandL / 10);
        Fuellung->Preview->update();
    });
}

// Shows the border of the other field type. It has no table area to include in the fill, so that
// box is hidden and its state is not loaded. The distance group and the middle label get wording
// that fits this field.
void TFraNWKUmrahmung::SetInfos(TFeldNWKTonne* Feld)
{
    FTabelle = nullptr;
    FTonnen = Feld;
    Showing([this] {
        FraRahmenLinien->AssignRangeErrorHandler(OnRangeError());
        FraRahmenLinien->SetInfos(FTonnen->UmrForm.get(), false, false);
        CPUmrahmung->SetChecked(FTonnen->Umrahmung);
        CPFuellung->SetChecked(FTonnen->UmrFuellung->DoFill());
        PnFuelVon->setEnabled(FTonnen->UmrForm->Count() > 1);
        (FTonnen->UmrFuellInnen ? RBFuelInnen : RBFuelAussen)->setChecked(true);
        CBFuelTabelle->setVisible(false);
        FIAbstandO->SetValue(FTonnen->UmrAbstandO / 10);
        FIAbstandR->SetValue(FTonnen->UmrAbstandR / 10);
        FIAbstandU->SetValue(FTonnen->UmrAbstandU / 10);
        FIAbstandL->SetValue(FTonnen->UmrAbstandL / 10);
        GBAbstaende->SetCaption(QStringLiteral("Abstände:"));
        PnTabelle->setText(QStringLiteral("Tönnchen / Texte"));
        Fuellung->Preview->update();
    });
}

// ================================================================ vitamins and minerals

TFraNWKVitUndMin::TFraNWKVitUndMin(QWidget* Parent) : TFraNWKBasis(Parent)
{
    auto* l = Haupt(this);
    CBGruppeAnz = Check(this, l, QStringLiteral("Gruppentrenner \"Vitamine\" / \"Mineralstoffe\""), [](bool) {});
    // The group separator takes part in the rule for CBSternchen, so ApplyRules has to follow the
    // store before the change is announced.
    CBGruppeAnz->OnClick = [this](TObject*) {
        Resizing([this] {
            FFeld->VMGruppeAnz = CBGruppeAnz->Checked();
            ApplyRules();
        })();
    };
    CBNeueZeile = Check(this, l, QStringLiteral("Werte in eigener Zeile"), [](bool) {});
    CBNeueZeile->OnClick = [this](TObject*) { Resizing([this] { FFeld->VMNRVNeueZeile = CBNeueZeile->Checked(); })(); };
    CBSternchen = Check(this, l, QStringLiteral("NRV-Angabe(n) mit Sternchen"), [this](bool On) { FFeld->VMNRVStern = On; });
    CBNRVmitRM = Check(this, l, QStringLiteral("NRV-Hinweis in gleicher Zeile wie Referenzwert-Hinweis"), [](bool) {});
    CBNRVmitRM->OnClick = [this](TObject*) { Resizing([this] { FFeld->VMNRVMitRM = CBNRVmitRM->Checked(); })(); };
    CPVMTabExtra = CheckPanel(this, l, QStringLiteral("Vitamine- / Mineralstoff-Angaben in separater Tabelle:"), [](bool) {});
    // The tick means the opposite of the member: ticked stores VMInTab as false. The steps are
    // written out and not passed through Resizing because OnShowTab has to come last, after the
    // enabled states, the size and the report are settled.
    CPVMTabExtra->OnChecked = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->VMInTab = !CPVMTabExtra->Checked();
        ApplyRules();
        if (OnResize)
            OnResize(this);
        DoChanged();
        if (OnShowTab)
            OnShowTab(this);
    };
    auto* xl = Inner(CPVMTabExtra);
    FIAbstand = Mm(CPVMTabExtra, xl, QStringLiteral("Abstand zur Nährwerttabelle:"), 0.0, 300.0, 1, {});
    FIAbstand->OnChangeValue = [this](TObject*) {
        Resizing([this] { FFeld->VMAbstand = float(FIAbstand->Value() * 10); })();
    };
    // The list is made without a store, and its OnSelect is set below so that a new form also goes
    // through Resizing. The handler reads the chosen type from the list's data, as the entries are
    // added by BaueFormTeil.
    auto* liste = List(CPVMTabExtra, xl, QStringLiteral("Rahmenform:"), {}, {});
    liste->OnSelect = [this, liste](TObject*) {
        Resizing([this, liste] {
            FFeld->VMRahmen->Form()->SetFormTyp(TFormTyp(liste->SelectedData()));
            Form.ShowFormPage(int32_t(liste->SelectedData()));
        })();
    };
    BaueFormTeil(Form, CPVMTabExtra, xl, QStringLiteral("Rahmenform"), NWKKissenOben(), liste);
    Form.FraRundungen->OnChange = [this](TObject*) { DoChanged(); };
    Form.FraBuchtung->OnChange = [this](TObject*) { DoChanged(); };
    CBRahmenlinie = Check(CPVMTabExtra, xl, QStringLiteral("Rahmenlinie:"), [](bool) {});
    CBRahmenlinie->OnClick = [this](TObject*) {
        Resizing([this] {
            FFeld->VMRahmenZeigen = CBRahmenlinie->Checked();
            ApplyRules();
        })();
    };
    QVBoxLayout* pl = nullptr;
    PnRahmenlinie = Panel(CPVMTabExtra, xl, pl);
    FIRahmenLDicke = Mm(PnRahmenlinie, pl, QStringLiteral("Dicke:"), 0.1, 2.0, 0.1, {});
    FIRahmenLDicke->OnChangeValue = [this](TObject*) {
        Resizing([this] { FFeld->VMRahmen->GetLinie(0)->SetLinienDicke(float(FIRahmenLDicke->Value() * 10)); })();
    };
    CBRahmenLFarbe = Colour(PnRahmenlinie, pl, QStringLiteral("Farbe:"),
                            [this](ARGB C) { FFeld->VMRahmen->GetLinie(0)->SetLinienFarbe(C); });
    CBHintergrund = Check(CPVMTabExtra, xl, QStringLiteral("Hintergrund:"), [](bool) {});
    Fuellung = FillRow(CPVMTabExtra, xl, [this] { return FFeld ? FFeld->VMFuellung.get() : nullptr; });
    // Follows the same course as the background of the table frame, but on VMFuellung: switch on,
    // ask if empty, and take everything back if the dialog is cancelled.
    CBHintergrund->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        const bool on = CBHintergrund->Checked();
        FFeld->VMFuellung->SetDoFill(on);
        Fuellung->Button->setEnabled(on);
        // Switched on while empty: the fill dialog at once; cancelled, the fill goes off again.
        if (on && FFeld->VMFuellung->NoFilling() && !Fuellung->Click()) {
            FFeld->VMFuellung->SetDoFill(false);
            Fuellung->Button->setEnabled(false);
            Showing([this] { CBHintergrund->SetChecked(false); });
        }
        Fuellung->Preview->update();
        DoChanged();
    };
    l->addStretch(1);
}

// Stores, lets the owner adjust the size through OnResize and only then reports. Settings that
// cannot alter the size are given to the makers directly and skip the middle step.
std::function<void()> TFraNWKVitUndMin::Resizing(std::function<void()> Store)
{
    return [this, Store = std::move(Store)] {
        if (FUpdating || !FFeld)
            return;
        Store();
        if (OnResize)
            OnResize(this);
        DoChanged();
    };
}

// The own-line option and the shared NRV note apply only while the values are in the main table.
// The asterisk option is closed in one case: values in the main table without the group separator.
// The line panel depends on two ticks, which are read from the controls and not from the field, so
// both boxes must be up to date before this is called.
void TFraNWKVitUndMin::ApplyRules()
{
    CBNeueZeile->setEnabled(FFeld->VMInTab);
    CBNRVmitRM->setEnabled(FFeld->VMInTab);
    CBSternchen->setEnabled(!FFeld->VMInTab || FFeld->VMGruppeAnz);
    PnRahmenlinie->setEnabled(CPVMTabExtra->Checked() && CBRahmenlinie->Checked());
}

void TFraNWKVitUndMin::SetInfos(TFeldNWKTabelle* Feld)
{
    FFeld = Feld;
    Showing([this] {
        CBGruppeAnz->SetChecked(FFeld->VMGruppeAnz);
        CBNeueZeile->SetChecked(FFeld->VMNRVNeueZeile);
        CBSternchen->SetChecked(FFeld->VMNRVStern);
        CBNRVmitRM->SetChecked(FFeld->VMNRVMitRM);
        // Shown inverted, to match the handler that stores the opposite of the tick.
        CPVMTabExtra->SetChecked(!FFeld->VMInTab);
        FIAbstand->SetValue(FFeld->VMAbstand / 10);
        Form.Show(FFeld->VMRahmen.get());
        CBRahmenlinie->SetChecked(FFeld->VMRahmenZeigen);
        if (FFeld->VMRahmen->Count() > 0) {
            FIRahmenLDicke->SetValue(FFeld->VMRahmen->GetLinie(0)->Dicke() / 10);
            CBRahmenLFarbe->SetGPColor(FFeld->VMRahmen->GetLinie(0)->Farbe());
        }
        CBHintergrund->SetChecked(FFeld->VMFuellung->DoFill());
        Fuellung->Button->setEnabled(FFeld->VMFuellung->DoFill());
        Fuellung->Preview->update();
        // Comes last, since it reads the two ticks set above. The handlers that would normally
        // call it do nothing during showing.
        ApplyRules();
    });
}
