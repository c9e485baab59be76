// The passe-partout's frames in the panel: the outer and the inner form, the edge and the opening,
// each edit one undo step with its text; a chosen picture is a step of its own.
#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "ui/properties/frames/FraPassepartout.h"
#include "ui/properties/frames/FraSchatten.h"
#include "ui/properties/panel/EigenschaftFra.h"
#include "ui/properties/panel/Eigenschaften.h"

// Sets up the passe-partout frames of the property panel: creation callbacks for four frames and
// one binding that fills them. When a field is shown, the binding hands its parts to the frames
// that exist. When a frame reports an edit, its handler looks up the current field again and goes
// on only if the frame still shows that field, then passes the undo text to P. The callbacks hold
// P by reference, so it must outlive them.
void RegisterPassepartoutPanelFrames(TFieldProps& P);

namespace {

// The current field when it is the passe-partout the frame edits.
TFeldPassepartout* PassepartoutOf(TFieldProps& P) { return dynamic_cast<TFeldPassepartout*>(P.AktFeldProps()); }

// The group of a form is as high as the settings of the form shown.
void FitPPFormGroup(const char* Name, QWidget* Frame)
{
    // If the group or its frame is not found, the height simply stays as it is.
    if (TPropertyGroup* g = PropertyGroups()->Find(QString::fromLatin1(Name)))
        if (TFraEigenschaft* grp = g->GrpFrame())
            grp->SetFrameHeight(Frame->sizeHint().height());
}

template <class TFrame>
void RegisterPPFormFrame(TFieldProps& P, const char* Name, const char* Undo, bool Outer)
{
    QWidget* owner = P.Owner();
    const QString undo = QString::fromUtf8(Undo);
    // Name is captured as a bare pointer, so callers must pass a string literal or something
    // equally long-lived; the undo text is a QString copy.
    P.RegisterFrame(QString::fromLatin1(Name), [&P, owner, undo, Outer, Name] {
        auto* f = new TFrame(owner);
        f->SetOnChanged([&P, f, undo, Outer, Name](TObject*) {
            // Fitted before the check below, so the group follows the frame's size even when no
            // change is recorded.
            FitPPFormGroup(Name, f);
            TFeldPassepartout* feld = PassepartoutOf(P);
            // Compares pointers, not contents: the frame must hold the very form object of the
            // current field.
            if (!feld || f->Infos() != (Outer ? feld->OuterForm() : feld->InnerForm()))
                return;
            feld->ResetPaths();
            P.DoFieldChanged(undo);
        });
        return f;
    });
}

} // namespace

void RegisterPassepartoutPanelFrames(TFieldProps& P)
{
    QWidget* owner = P.Owner();
    RegisterPPFormFrame<TFraPPAussen>(P, "TFraPPAussen", "(Äußere Form geändert)", true);
    RegisterPPFormFrame<TFraPPInnen>(P, "TFraPPInnen", "(Innere Form geändert)", false);
    P.RegisterFrame(QStringLiteral("TFraPPRahmenInfos"), [&P, owner] {
        auto* f = new TFraPPRahmenInfos(owner);
        f->OnChanged = [&P, f](TObject*) {
            if (TFeldPassepartout* feld = PassepartoutOf(P); feld && f->Feld() == feld) {
                feld->ResetPaths();
                P.DoFieldChanged(QStringLiteral("(Rand geändert)"));
            }
        };
        return f;
    });
    P.RegisterFrame(QStringLiteral("TFraPPFuellung"), [&P, owner] {
        auto* f = new TFraPPFuellung(owner);
        f->OnChanged = [&P, f](TObject*) {
            // Unlike an edge edit, a new filling or picture leaves the field's paths alone.
            if (TFeldPassepartout* feld = PassepartoutOf(P); feld && f->Feld() == feld)
                P.DoFieldChanged(QStringLiteral("(Füllung geändert)"));
        };
        f->OnImageChanged = [&P, f](TObject*) {
            if (TFeldPassepartout* feld = PassepartoutOf(P); feld && f->Feld() == feld)
                P.DoFieldChanged(QStringLiteral("(Bild geändert)"));
        };
        return f;
    });

    P.RegisterBinding(ftPassepartout, [&P](TFeldBasis* F) {
        // The unchecked cast relies on this binding being registered for ftPassepartout alone.
        auto* feld = static_cast<TFeldPassepartout*>(F);
        if (auto* f = P.FrameAs<TFraPPAussen>("TFraPPAussen")) {
            // Settings go in first, because the size hint measured next depends on the form shown.
            f->SetInfos(feld->OuterForm());
            FitPPFormGroup("TFraPPAussen", f);
        }
        if (auto* f = P.FrameAs<TFraPPInnen>("TFraPPInnen")) {
            f->SetInfos(feld->InnerForm());
            FitPPFormGroup("TFraPPInnen", f);
        }
        if (auto* f = P.FrameAs<TFraPPRahmenInfos>("TFraPPRahmenInfos"))
            f->SetInfos(feld);
        if (auto* f = P.FrameAs<TFraPPFuellung>("TFraPPFuellung"))
            f->SetInfos(feld);
        if (auto* s = P.FrameAs<TFraSchatten>("TFraSchatten"))
            s->SetInfos(F->Schatten());
    });
}
