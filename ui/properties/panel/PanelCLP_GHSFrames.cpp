// The hazard label's frames in the panel: basic settings, pictograms, pictogram size, texts and
// statements. Texts and statements are groups of the split layouts only: the simple layout shows
// them disabled.
#include "fields/hazard/FeldCLP_GHS.h"
#include "fields/hazard/ui/GHSFrames.h"
#include "ui/properties/panel/Eigenschaften.h"

#include <QTimer>

void RegisterCLP_GHSPanelFrames(TFieldProps& P);

namespace {

// The cast is unchecked: W must really be a TFrame. Below this is used with TFraGHSBase, so a
// frame registered with Typing set has to derive from that class.
template <class TFrame>
void FlushOrStopGHS(QWidget* W, bool Deliver)
{
    auto* f = static_cast<TFrame*>(W);
    if (Deliver)
        f->FlushTyping();
    else
        f->Timer1->stop();
}

// What depends on the layout: the pictogram frames adapt, texts and statements are for split layouts.
void ApplyTypeRule(TFieldProps& P, TFeldCLP_GHS* Feld)
{
    // A frame that still shows another field is left alone; it adapts when it is bound to this
    // one.
    if (auto* f = P.FrameAs<TFraGHSPiktogramme>("TFraGHSPiktogramme"); f && f->Feld() == Feld)
        f->UpdateTyp();
    if (auto* f = P.FrameAs<TFraGHSPikGroesse>("TFraGHSPikGroesse"); f && f->Feld() == Feld)
        f->UpdateTyp();
    // Every type other than cgtEinfach counts as split.
    const bool split = Feld->Werte.Typ != cgtEinfach;
    // The groups are switched, not the frames in them. A name that is not in the list gives a
    // negative index and is passed over.
    TFieldPropGroups* list = P.List(plCLP_GHS);
    for (const char* name : {"TFraGHSTexte", "TFraGHSSaetze"})
        if (const int32_t i = list->IndexOfName(QString::fromUtf8(name)); i >= 0)
            list->Items(i)->SetEnabled(split);
}

} // namespace

void RegisterCLP_GHSPanelFrames(TFieldProps& P)
{
    QWidget* owner = P.Owner();
    // Registers a frame whose edits share one undo text. Make and the text are copied into the
    // factory because they are used after this call has returned.
    const auto reg = [&P, owner](const char* Name, const char* Undo, auto Make, bool Typing) {
        const QString undo = QString::fromUtf8(Undo);
        auto create = [&P, owner, undo, Make] {
            auto* f = Make(owner);
            f->OnChanged = [&P, f, undo](TObject*) {
                // A typing report can arrive late, so it counts only while the frame still shows
                // the current field.
                if (TFeldBasis* feld = P.AktFeldProps(); feld && f->Feld() == feld)
                    P.DoFieldChanged(undo);
            };
            return static_cast<QWidget*>(f);
        };
        if (Typing)
            P.RegisterFrame(QString::fromLatin1(Name), create, FlushOrStopGHS<TFraGHSBase>);
        else
            P.RegisterFrame(QString::fromLatin1(Name), create);
    };
    reg("TFraObjCLP_GHS", "(Grundeinstellungen geändert)",
        [&P](QWidget* O) {
            auto* f = new TFraObjCLP_GHS(O);
            // A new layout type adapts the dependent frames through the same rule that the binding
            // uses.
            f->OnTypeChanged = [&P, f](TObject*) {
                if (f->Feld() && f->Feld() == P.AktFeldProps())
                    ApplyTypeRule(P, f->Feld());
            };
            return f;
        },
        true);
    reg("TFraGHSPiktogramme", "(Piktogramme geändert)", [](QWidget* O) { return new TFraGHSPiktogramme(O); }, false);
    reg("TFraGHSPikGroesse", "(Piktogrammgröße geändert)", [](QWidget* O) { return new TFraGHSPikGroesse(O); }, false);
    reg("TFraGHSTexte", "(Texte geändert)", [](QWidget* O) { return new TFraGHSTexte(O); }, true);
    reg("TFraGHSSaetze", "(H- + P-Sätze geändert)", [](QWidget* O) { return new TFraGHSSaetze(O); }, true);

    P.RegisterBinding(ftCLP_GHS, [&P](TFeldBasis* F) {
        auto* feld = static_cast<TFeldCLP_GHS*>(F);
        if (auto* f = P.FrameAs<TFraObjCLP_GHS>("TFraObjCLP_GHS"))
            f->SetInfos(feld);
        if (auto* f = P.FrameAs<TFraGHSPiktogramme>("TFraGHSPiktogramme"))
            f->SetInfos(feld);
        if (auto* f = P.FrameAs<TFraGHSPikGroesse>("TFraGHSPikGroesse"))
            f->SetInfos(feld);
        if (auto* f = P.FrameAs<TFraGHSTexte>("TFraGHSTexte"))
            f->SetInfos(feld);
        if (auto* f = P.FrameAs<TFraGHSSaetze>("TFraGHSSaetze"))
            f->SetInfos(feld);
        // Has to come last: the rule skips pictogram frames whose field is not this one, so they
        // must have been given it first.
        ApplyTypeRule(P, feld);
    });
}
