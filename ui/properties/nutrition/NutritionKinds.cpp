// The nutrition fields' dialogs, page menus, panel groups and dialog check entries.
#include "fields/nutrition/FeldNWKTabelle.h"
#include "fields/nutrition/FeldNWKTonne.h"
#include "fields/nutrition/NWKInfos.h"
#include "fields/nutrition/NWKSprachen.h"
#include "ui/controls/ExtDialog.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "ui/properties/nutrition/NWKDialogs.h"
#include "ui/properties/nutrition/NWKTonFrames.h"
#include "ui/properties/panel/Eigenschaften.h"

namespace {

// The panel's range message, made when a typed value is out of range.
TInputRangeError PanelRangeError()
{
    // The sender and the rejected text are ignored; the message gets just the two limits, which
    // ExecuteParams receives along with the fixed opening words.
    return [](TObject*, const QString& Min, const QString& Max, const QString&) {
        MakeRangeErrorMsg(nullptr, QStringLiteral("Der eingegebene Wert muss"))->ExecuteParams({Min, Max});
    };
}

// The table's groups "V/M Spalten", "V/M Zeilen" and "V/M Kopfzeile" only with the separate table.
void VMGruppen(TFieldProps& P, const TFeldNWKTabelle* Feld)
{
    // Works by group name, so a group that is not in the list is skipped. SetEnabled acts on a
    // group frame that exists already, which ShowProps sees to by creating the frames before it
    // runs the bindings. With VMInTab true the groups close and are disabled; with false they
    // return to the state remembered for them.
    TFieldPropGroups* list = P.List(plNWKTabelle);
    for (const char* name : {"TFraNWK_VMSpalten", "TFraNWK_VMZeilen", "TFraNWK_VMKopfzeile"})
        if (const int32_t i = list->IndexOfName(QString::fromUtf8(name)); i >= 0)
            list->Items(i)->SetEnabled(!Feld->VMInTab);
}

// Hands the field to one frame. A null answer from FrameAs leaves the field unbound there, so
// TFrame has to be the class that the registration under Name creates.
template <class TFrame, class TFeld>
void Bind(TFieldProps& P, const char* Name, TFeld* Feld)
{
    if (auto* f = P.FrameAs<TFrame>(Name))
        f->SetInfos(Feld);
}

// Registers factories, not widgets: a frame comes into being when CreateFrame first runs its
// factory. The frames of the table and of the barrels are both registered here, and the two
// bindings at the end share the TFraNWKSchrift frame.
void RegisterNWKPanelFrames(TFieldProps& P)
{
    QWidget* owner = P.Owner();
    // Pairs a frame name with its undo text and its maker. The name is the key that the catalogue
    // lists and the Bind calls repeat letter for letter; RegisterFrame drops a second registration
    // under the same name.
    const auto reg = [&P, owner](const char* Name, const char* Undo, auto Make) {
        const QString undo = QString::fromUtf8(Undo);
        P.RegisterFrame(QString::fromUtf8(Name), [&P, owner, undo, Make] {
            TFraNWKBasis* f = Make(owner);
            // By now the frame has written the edit into the field. The paths are reset before
            // DoFieldChanged stores the undo step and invalidates the preview, so the repaint does
            // not meet the old paths. Without a current field the report is dropped.
            f->OnChanged = [&P, undo](TObject*) {
                if (TFeldBasis* feld = P.AktFeldProps()) {
                    feld->ResetPaths();
                    P.DoFieldChanged(undo);
                }
            };
            return static_cast<QWidget*>(f);
        });
    };
    reg("TFraNWKSpalten", "(NW-Tabelle: Spalten geändert)", [](QWidget* O) { return new TFraNWKSpalten(O, false); });
    reg("TFraNWKZeilen", "(NW-Tabelle: Zeilen geändert)", [](QWidget* O) {
        auto* f = new TFraNWKZeilen(O, false);
        f->SetOnRangeError(PanelRangeError());
        return f;
    });
    reg("TFraNWKKopfzeile", "(NW-Tabelle: Kopfzeile geändert)", [](QWidget* O) { return new TFraNWKKopfzeile(O, false); });
    reg("TFraNWKTabTitel", "(NW-Tabelle: Titel geändert)", [](QWidget* O) {
        auto* f = new TFraNWKTabTitel(O);
        f->SetOnRangeError(PanelRangeError());
        return f;
    });
    reg("TFraNWKHinweise", "(NW-Tabelle: Hinweise geändert)", [](QWidget* O) { return new TFraNWKHinweise(O); });
    reg("TFraNWKTabelle", "(NW-Tabelle: Tabelle geändert)", [](QWidget* O) {
        auto* f = new TFraNWKTabelle(O);
        f->SetOnRangeError(PanelRangeError());
        return f;
    });
    reg("TFraNWKUmrahmung", "(NW-Tabelle: Umrahmung geändert)", [](QWidget* O) {
        auto* f = new TFraNWKUmrahmung(O);
        f->SetOnRangeError(PanelRangeError());
        return f;
    });
    reg("TFraNWKVitUndMin", "(NW-Tabelle: Vitamine/Mineralstoffe geändert)", [&P](QWidget* O) {
        auto* f = new TFraNWKVitUndMin(O);
        f->SetOnRangeError(PanelRangeError());
        // Re-evaluates the V/M groups at once, since VMInTab may have changed without a new
        // binding. The cast yields null when there is no current field or it is of another kind.
        f->OnShowTab = [&P](TObject*) {
            if (auto* feld = dynamic_cast<TFeldNWKTabelle*>(P.AktFeldProps()))
                VMGruppen(P, feld);
        };
        return f;
    });
    // The same class as TFraNWKSpalten, made with true and under a name of its own, so the panel
    // holds two instances that are bound and shown separately.
    reg("TFraNWK_VMSpalten", "(NW-Tabelle: V/M-Spalten geändert)", [](QWidget* O) {
        auto* f = new TFraNWKSpalten(O, true);
        f->SetOnRangeError(PanelRangeError());
        return f;
    });
    reg("TFraNWK_VMZeilen", "(NW-Tabelle: V/M-Zeilen geändert)", [](QWidget* O) {
        auto* f = new TFraNWKZeilen(O, true);
        f->SetOnRangeError(PanelRangeError());
        return f;
    });
    reg("TFraNWK_VMKopfzeile", "(NW-Tabelle: V/M-Kopfzeile geändert)", [](QWidget* O) {
        auto* f = new TFraNWKKopfzeile(O, true);
        f->SetOnRangeError(PanelRangeError());
        return f;
    });
    reg("TFraNWKSprachen", "(NW-Tabelle: Sprachen geändert)", [](QWidget* O) { return new TFraNWKSprachen(O); });
    reg("TFraNWKSchrift", "(NW-Tabelle: Schrift geändert)", [](QWidget* O) { return new TFraNWKSchrift(O); });
    reg("TFraNWKTonnen", "(NW-Tönnchen: Darstellung geändert)", [](QWidget* O) { return new TFraNWKTonnen(O); });
    reg("TFraNWKTonInhalte", "(NW-Tönnchen: Inhalte geändert)", [](QWidget* O) { return new TFraNWKTonInhalte(O); });
    reg("TFraNWKZusTexte", "(NW-Tönnchen: Zus. Texte geändert)", [](QWidget* O) { return new TFraNWKZusTexte(O); });
    // The ß belongs to the key: the catalogue entry and the Bind call spell it the same way, and
    // Find compares exactly, so a spelling with ss would leave the group without a frame.
    reg("TFraNWKTonAußen", "(NW-Tönnchen: Äußerer Rahmen geändert)", [](QWidget* O) { return new TFraNWKTonAussen(O); });
    reg("TFraNWKTonUmrahmung", "(NW-Tönnchen: Umrahmung geändert)", [](QWidget* O) {
        auto* f = new TFraNWKTonUmrahmung(O);
        f->SetOnRangeError(PanelRangeError());
        return f;
    });

    // The static_cast relies on BindFeld choosing the binding by FeldType.
    P.RegisterBinding(ftNWKTabelle, [&P](TFeldBasis* F) {
        auto* feld = static_cast<TFeldNWKTabelle*>(F);
        Bind<TFraNWKSpalten>(P, "TFraNWKSpalten", feld);
        Bind<TFraNWKZeilen>(P, "TFraNWKZeilen", feld);
        Bind<TFraNWKKopfzeile>(P, "TFraNWKKopfzeile", feld);
        Bind<TFraNWKTabTitel>(P, "TFraNWKTabTitel", feld);
        Bind<TFraNWKHinweise>(P, "TFraNWKHinweise", feld);
        Bind<TFraNWKTabelle>(P, "TFraNWKTabelle", feld);
        Bind<TFraNWKUmrahmung>(P, "TFraNWKUmrahmung", feld);
        Bind<TFraNWKVitUndMin>(P, "TFraNWKVitUndMin", feld);
        Bind<TFraNWKSpalten>(P, "TFraNWK_VMSpalten", feld);
        Bind<TFraNWKZeilen>(P, "TFraNWK_VMZeilen", feld);
        Bind<TFraNWKKopfzeile>(P, "TFraNWK_VMKopfzeile", feld);
        Bind<TFraNWKSprachen>(P, "TFraNWKSprachen", feld);
        // This frame works on font data and not on the field, so it gets FontInfo() directly and
        // must be given it again whenever another field is bound.
        if (auto* f = P.FrameAs<TFraNWKSchrift>("TFraNWKSchrift"))
            f->SetInfos(feld->FontInfo());
        // The group frames may still carry the state of the table shown before, so the new table's
        // VMInTab is applied on every binding.
        VMGruppen(P, feld);
    });
    P.RegisterBinding(ftNWKTonnen, [&P](TFeldBasis* F) {
        auto* feld = static_cast<TFeldNWKTonne*>(F);
        Bind<TFraNWKTonnen>(P, "TFraNWKTonnen", feld);
        Bind<TFraNWKTonInhalte>(P, "TFraNWKTonInhalte", feld);
        Bind<TFraNWKZusTexte>(P, "TFraNWKZusTexte", feld);
        Bind<TFraNWKTonAussen>(P, "TFraNWKTonAußen", feld);
        Bind<TFraNWKTonUmrahmung>(P, "TFraNWKTonUmrahmung", feld);
        if (auto* f = P.FrameAs<TFraNWKSchrift>("TFraNWKSchrift"))
            f->SetInfos(feld->FontInfo());
    });
}

} // namespace

void RegisterNWKTabelleKind()
{
    RegisterFeldNWKTabelle();
    TFieldKind& kind = DescribeFieldKind(ftNWKTabelle);
    kind.Dialog = FieldDialogOf<TFeldNWKTabelle, TDlgFeldNWKTabelle>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldNWKTabelle::FillPageMenu(Menu); };
    // Covers the barrels' frames as well, whose kind sets no PanelGroups of its own.
    kind.PanelGroups = RegisterNWKPanelFrames;
    // The field for this entry is prepared with English in language slot 1 and with VMInTab off,
    // the state in which the V/M groups apply.
    kind.CatalogueDialogs.push_back(FieldDialogEntry<TDlgFeldNWKTabelle, TFeldNWKTabelle>(
        "DlgFeldNWKTabelle", 600, 500, [](TFeldNWKTabelle* Feld) {
            Feld->SetSprache(1, NWKSprachen()->GetSprache(nwkEnglisch));
            Feld->VMInTab = false;
        }));
}

// PanelGroups stays unset here because RegisterNWKPanelFrames, hooked to the table kind, registers
// the barrels' frames and binding too. Without the table kind, the panel would find no binding for
// ftNWKTonnen and show no groups.
void RegisterNWKTonneKind()
{
    RegisterFeldNWKTonne();
    TFieldKind& kind = DescribeFieldKind(ftNWKTonnen);
    kind.Dialog = FieldDialogOf<TFeldNWKTonne, TDlgFeldNWKTonne>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldNWKTonne::FillPageMenu(Menu); };
    kind.CatalogueDialogs.push_back(FieldDialogEntry<TDlgFeldNWKTonne, TFeldNWKTonne>(
        "DlgFeldNWKTonne", 400, 300, [](TFeldNWKTonne* Feld) { Feld->TonDarstArt = tdaGruppe5; }));
}
