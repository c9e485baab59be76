// The frames the panel hosts so far, their edit handlers (each records one undo step with its text)
// and the bindings of the field kinds whose frames all exist.
#include "ui/properties/panel/Eigenschaften.h"

#include "document/fields/FeldBasis.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/text/FeldText.h"
#include "fields/text/FeldVarText.h"
#include "fields/table/FeldTabelle.h"
#include "fields/table/ui/FraObjTabelle.h"
#include "fields/table/ui/FraTabGitterlinien.h"
#include "fields/table/ui/FraTabSpaltenKoepfe.h"
#include "fields/table/ui/FraTabZellen.h"
#include "fields/table/ui/FraTabZwischenraeume.h"
#include "fields/table/ui/FraTabInhalte.h"
#include "fields/table/ui/FraTabSpalten.h"
#include "fields/text/ui/FraTextFormatierung.h"
#include "fields/text/ui/FraTextInfos.h"
#include "text/effects/TextInfo.h"
#include "platform/vcl/Timer.h"
#include "ui/properties/dialogs/Frame_ObjMengentext.h"
#include "ui/properties/dialogs/TGA_Frame_ObjText.h"
#include "ui/properties/dialogs/TGA_Frame_ObjVarText.h"
#include "fields/graphic/FeldMengenText.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraSchatten.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraInnereFuellung.h"
#include "ui/properties/frames/FraObjRahmen.h"
#include "fields/graphic/FeldRahmen.h"
#include "ui/properties/frames/FraShape.h"
#include "ui/properties/frames/FraObjForm.h"
#include "ui/properties/frames/FraBild.h"
#include "ui/properties/frames/FraBildAusrichtung.h"
#include "ui/properties/frames/FraObjGrafik.h"
#include "document/fields/FeldGrafik.h"
#include "fields/graphic/FeldBild.h"
#include "fields/graphic/FeldForm.h"
#include "ui/properties/dialogs/LinieDlg.h"
#include "fields/graphic/FeldLinie.h"
#include "document/fields/FeldFlaeche.h"
#include "fields/graphic/FeldShape.h"
#include "ui/properties/frames/FraObjGrafikText.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/FraText.h"
#include "ui/properties/frames/FraSchriftEffekte.h"
#include "ui/properties/frames/FraTanzendeZeichen.h"
#include "ui/properties/panel/EigenschaftFra.h"
#include "ui/properties/panel/EigenschaftenFra.h"

namespace {

// The font of a text-like field as the font frame binds it.
struct TFontBinding {
    // Both pointers are borrowed; the binding does not own the fonts.
    TFontInfo* Defined = nullptr;
    // Null when the field is of a class that FontOf does not handle.
    TFontInfo* Parent = nullptr;
    bool UseParent = false;
};

// Tries the two text classes in turn, since they offer their parent font under different names.
// Another class, or a null field, falls through to the empty binding with both pointers null,
// which is why the region handler tests Parent before it uses it.
TFontBinding FontOf(TFeldBasis* F)
{
    if (auto* t = dynamic_cast<TFeldTextBasis*>(F))
        return {t->DefinedFontInfo(), t->CalcParentFontInfo(), t->UseParentFont()};
    if (auto* v = dynamic_cast<TFeldVarText*>(F))
        return {v->DefinedFontInfo(), v->ParentFontInfo(), v->UseParentFont()};
    return {};
}

// The field classes are tried one after the other, with the table as a third case that FontOf does
// not have. A field of another class is left unchanged without a message.
void SetUseParentFont(TFeldBasis* F, bool Value)
{
    if (auto* t = dynamic_cast<TFeldTextBasis*>(F))
        t->SetUseParentFont(Value);
    else if (auto* v = dynamic_cast<TFeldVarText*>(F))
        v->SetUseParentFont(Value);
    else if (auto* t = dynamic_cast<TFeldTabelle*>(F))
        t->SetUseParentFont(Value);
}

} // namespace

// Registers two kinds of things with the panel: factories that make a frame and connect its edit
// handlers, and bindings that fill the frames for one field kind. Bindings find their frames by
// name when they run and test the result for null, so a binding may be registered before a frame
// it fills, as the table's is before the outline frame. The lambdas keep a reference to P, so P
// has to outlive the frames and their handlers.
void RegisterPanelFrames(TFieldProps& P)
{
    QWidget* owner = P.Owner();
    // Every handler edits the current field; without one (or for a frame bound elsewhere) it
    // records nothing.
    const auto akt = [&P] { return P.AktFeldProps(); };

    P.RegisterFrame(QStringLiteral("TFraLageGroesse"), [&P, owner, akt] {
        auto* f = new TFraLageGroesse(owner);
        // The frame passes the distance as a value and the handler writes it to the field. The
        // text is reset and refreshed before the undo step is recorded, so the step comes after
        // the finished change.
        f->OnAbstandChanged = [&P, akt](TObject*, float value) {
            if (TFeldBasis* feld = akt()) {
                feld->SetAbstand(value);
                feld->ResetTextChars();
                P.RichTextRefresh();
                P.DoFieldChanged(QStringLiteral("(Textabstand geändert)"));
            }
        };
        // Nothing is written to the field here; the handler brings the dependent parts up to date
        // and records the step. The font frame is touched only when it exists and FontOf finds a
        // parent font.
        f->OnBereichChanged = [&P, akt](TObject*) {
            TFeldBasis* feld = akt();
            if (!feld)
                return;
            // The region's font shows where the field takes it.
            if (auto* schrift = P.FrameAs<TFraSchrift>("TFraSchrift"))
                if (TFontInfo* parent = FontOf(feld).Parent)
                    schrift->UpdateParentFont(parent);
            P.RichTextRefresh();
            P.DoFieldChanged(QStringLiteral("(Bereich geändert)"));
        };
        // Rotation goes straight to the field, without the text reset and refresh that distance
        // and size changes do. The caption is updated afterwards, provided there is a host.
        f->OnDrehungChanged = [&P, akt](TObject*, float value) {
            if (TFeldBasis* feld = akt()) {
                feld->PutFldAngle(value);
                P.DoFieldChanged(QStringLiteral("(Drehung geändert)"));
                if (P.Host())
                    P.Host()->UpdateName();
            }
        };
        // GetInfos runs first, so that the text reset, the refresh, the undo step and the caption
        // all work with the field as it leaves it.
        f->OnGroesseChanged = [&P, akt, f](TObject*) {
            if (TFeldBasis* feld = akt()) {
                f->GetInfos(feld);
                feld->ResetTextChars();
                P.RichTextRefresh();
                P.DoFieldChanged(QStringLiteral("(Größe geändert)"));
                if (P.Host())
                    P.Host()->UpdateName();
            }
        };
        // A change of position goes through GetLage and leaves out the text reset and the refresh
        // that a change of size needs.
        f->OnLageChanged = [&P, akt, f](TObject*) {
            if (TFeldBasis* feld = akt()) {
                f->GetLage(feld);
                P.DoFieldChanged(QStringLiteral("(Lage geändert)"));
                if (P.Host())
                    P.Host()->UpdateName();
            }
        };
        return f;
    });
    P.RegisterFrame(QStringLiteral("TFraSchatten"), [&P, owner, akt] {
        auto* f = new TFraSchatten(owner);
        f->OnChange = [&P, akt, f](TObject*) {
            // This frame knows the shadow object, not the field. Comparing the two shadow pointers
            // therefore tells whether it is still bound to the current field; a frame bound to
            // another field's shadow records nothing.
            if (TFeldBasis* feld = akt(); feld && feld->Schatten() == f->Info())
                P.DoFieldChanged(QStringLiteral("(Objektschatten geändert)"));
        };
        return f;
    });
    P.RegisterFrame(QStringLiteral("TFraSchrift"), [&P, owner, akt] {
        auto* f = new TFraSchrift(owner);
        // The object name differs from the name the frame is registered under. Lookups with
        // FrameAs use "TFraSchrift", not this one.
        f->setObjectName(QStringLiteral("FFraSchrift"));
        f->OnChange = [&P, akt, f](TObject*) {
            if (TFeldBasis* feld = akt()) {
                // The frame's choice between own and parent font is carried over to the field
                // before the text is reset, so that the new layout is made with the right font.
                SetUseParentFont(feld, f->AktUseParentFont());
                feld->ResetTextChars();
                P.DoFieldChanged(QStringLiteral("(Schrift geändert)"));
            }
        };
        return f;
    });
    // A change on one of the two text direction frames: the text is laid out again, one undo step, and
    // the main window's command for the field's text rectangle or path (Msg) follows.
    const auto formatiert = [&P, akt](uint32_t Msg) {
        // This is a maker of handlers, not a handler itself: the call fixes Msg and returns the
        // function to connect. The text layout frame passes MsgTextRectChanged and the graphic
        // text's format frame MsgTextPathChanged, while the rest of the work is the same for both.
        return [&P, akt, Msg](TObject*) {
            TFeldBasis* feld = akt();
            if (!feld)
                return;
            feld->ResetTextChars();
            P.DoFieldChanged(QStringLiteral("(Textformatierung geändert)"));
            // The callback may be unset, and calling an empty std::function would throw. It is
            // called after the undo step has been recorded.
            if (P.PostMainMessage)
                P.PostMainMessage(Msg);
        };
    };
    // The text's memo follows the horizontal alignment.
    const auto ausrichtung = [&P, akt](TObject*) {
        // Unlike the maker above, this is connected directly as a handler. It records no undo step
        // of its own.
        TFeldBasis* feld = akt();
        if (!feld)
            return;
        // Only text and graphic text have a memo to bring into line here; for another field kind
        // the alignment change needs nothing further.
        if (feld->FeldType() == ftText) {
            if (auto* objText = P.FrameAs<TFraObjText>("TFraObjText"))
                objText->UpdateAlignment();
        } else if (feld->FeldType() == ftGrafikText) {
            if (auto* objGrafikText = P.FrameAs<TFraObjGrafikText>("TFraObjGrafikText"))
                objGrafikText->UpdateAlignment();
        }
    };
    // Both helpers are captured by copy. They are locals of this function, and the factory stays
    // registered after it returns, so a reference would dangle.
    P.RegisterFrame(QStringLiteral("TFraTextInfos"), [owner, formatiert, ausrichtung] {
        auto* f = new TFraTextInfos(owner);
        f->OnChange = formatiert(MsgTextRectChanged);
        f->OnTextAusrChanged = ausrichtung;
        return f;
    });
    P.RegisterFrame(QStringLiteral("TFraEinrastpunkt"), [&P, owner, akt] {
        auto* f = new TFraEinrastpunkt(owner);
        f->OnChanged = [&P, akt, f](TObject*) {
            // The current field is tested for null first, so a frame that is bound to nothing
            // cannot match by comparing null with null.
            if (TFeldBasis* feld = akt(); feld && f->Feld() == feld)
                P.DoFieldChanged(QStringLiteral("(Einrastpunkt geändert)"));
        };
        return f;
    });
    P.RegisterFrame(
        QStringLiteral("TFraObjText"),
        [&P, owner, akt] {
            auto* f = new TFraObjText(owner);
            f->OnTextChanged = [&P, akt, f](TObject*) {
                // Typing is reported after a pause: only for the field the frame still shows.
                if (TFeldBasis* feld = akt(); feld && f->Feld() == feld)
                    P.DoFieldChanged(QStringLiteral("(Angezeigte Infos geändert)"));
            };
            f->OnSDChanged = [&P](TObject* sender) { P.DoSerTextChanged(sender); };
            return f;
        },
        [](QWidget* f, bool deliver) {
            // Handles typing whose pause has not run out yet. With deliver set it is reported at
            // once; otherwise the timer is disabled, so the report does not fire later against a
            // field the panel has moved on to.
            auto* objText = static_cast<TFraObjText*>(f);
            if (deliver)
                objText->FlushTyping();
            else
                objText->Timer1->SetEnabled(false);
        });
    // The service function gets a plain QWidget and casts it unchecked. Name and type must
    // therefore stay the same pair as in the registration above.
    P.RegisterFrameService(QStringLiteral("TFraObjText"), TFrameService::Seriendruck,
                           [](QWidget* f) { static_cast<TFraObjText*>(f)->UpdateSeriendruck(); });

    P.RegisterFrame(QStringLiteral("TFraObjVarText"), [&P, owner, akt] {
        auto* f = new TFraObjVarText(owner);
        f->OnTextChanged = [&P, akt, f](TObject*) {
            if (TFeldBasis* feld = akt(); feld && f->Feld() == feld)
                P.DoFieldChanged(QStringLiteral("(Angezeigte Infos geändert)"));
        };
        f->OnSDChanged = [&P](TObject* sender) { P.DoSerTextChanged(sender); };
        return f;
    });
    P.RegisterFrameService(QStringLiteral("TFraObjVarText"), TFrameService::Seriendruck,
                           [](QWidget* f) { static_cast<TFraObjVarText*>(f)->UpdateSeriendruck(); });
    // Has the same late typing reports as the text frame, and so the same pair of measures: a
    // check of the field in the handler and a function that delivers or drops what is pending.
    P.RegisterFrame(
        QStringLiteral("TFraObjMengentext"),
        [&P, owner, akt] {
            auto* f = new TFraObjMengentext(owner);
            f->OnTextChanged = [&P, akt, f](TObject*) {
                // Typing is reported after a pause: only for the field the frame still shows.
                if (TFeldBasis* feld = akt(); feld && f->Feld() == feld)
                    P.DoFieldChanged(QStringLiteral("(Text geändert)"));
            };
            return f;
        },
        [](QWidget* f, bool deliver) {
            auto* mengentext = static_cast<TFraObjMengentext*>(f);
            if (deliver)
                mengentext->FlushTyping();
            else
                mengentext->Timer1->SetEnabled(false);
        });
    // This frame is registered for the RichTextFit service, where its edit width is updated, and
    // not for Seriendruck like the two text frames before it.
    P.RegisterFrameService(QStringLiteral("TFraObjMengentext"), TFrameService::RichTextFit,
                           [](QWidget* f) { static_cast<TFraObjMengentext*>(f)->UpdateEditWidth(); });

    // ---- text effects, and the frames of the graphic-text field
    P.RegisterFrame(QStringLiteral("TFraSchriftEffekte"), [&P, owner, akt] {
        auto* f = new TFraSchriftEffekte(owner);
        // The effects change how the characters are drawn, so the characters are reset before the
        // step is recorded.
        f->OnChange = [&P, akt](TObject*) {
            if (TFeldBasis* feld = akt()) {
                feld->ResetTextChars();
                P.DoFieldChanged(QStringLiteral("(Schrifteffekte geändert)"));
            }
        };
        // A question rather than a notice: the frame asks through this callback and the panel
        // returns the character count.
        f->OnGetCharCount = [&P](TObject*) { return P.GetCharCount(); };
        return f;
    });
    P.RegisterFrame(QStringLiteral("TFraTextFormatierung"), [owner, formatiert, ausrichtung] {
        auto* f = new TFraTextFormatierung(owner);
        f->OnChangeFormat = formatiert(MsgTextPathChanged);
        f->OnTextAusrChanged = ausrichtung;
        return f;
    });
    P.RegisterFrame(QStringLiteral("TFraTanzendeZeichen"), [&P, owner, akt] {
        auto* f = new TFraTanzendeZeichen(owner);
        f->OnChangeZeichen = [&P, akt, f](TObject*) {
            // The cast brings the frame's field to the common base class, so that two pointers of
            // the same type are compared.
            if (TFeldBasis* feld = akt(); feld && static_cast<TFeldBasis*>(f->Feld()) == feld)
                P.DoFieldChanged(QStringLiteral("(\"Tanzende Zeichen\" geändert)"));
        };
        f->OnGetCharCount = [&P](TObject*) { return P.GetCharCount(); };
        return f;
    });
    P.RegisterFrame(
        QStringLiteral("TFraObjGrafikText"),
        [&P, owner, akt] {
            auto* f = new TFraObjGrafikText(owner);
            f->OnGrafikTextChanged = [&P, akt, f](TObject*) {
                // A typing report comes after a pause: only for the field the frame still shows.
                if (TFeldBasis* feld = akt(); feld && static_cast<TFeldBasis*>(f->Feld()) == feld)
                    P.DoFieldChanged(QStringLiteral("(Grafiktext geändert)"));
            };
            return f;
        },
        [](QWidget* f, bool deliver) {
            // Drops or delivers pending typing. Delivered text goes through the handler above, so
            // the frame must still show the current field at that moment for the step to be
            // recorded.
            auto* objGrafikText = static_cast<TFraObjGrafikText*>(f);
            if (deliver)
                objGrafikText->FlushTyping();
            else
                objGrafikText->Timer1->SetEnabled(false);
        });

    // ---- the table's frames: each change is an undo step named after its page
    const auto tabelle = [&P, akt](auto* f, const QString& caption) {
        // Connects the handler and returns the frame, which lets the factories below be a single
        // expression. The parameter is generic, so the frame keeps its own type, and the caption
        // is copied because the handler uses it long after this call.
        f->OnChanged = [&P, akt, f, caption](TObject*) {
            if (TFeldBasis* feld = akt(); feld && f->Feld() == feld)
                P.DoFieldChanged(caption);
        };
        return f;
    };
    P.RegisterFrame(QStringLiteral("TFraObjTabelle"), [owner, tabelle] {
        return tabelle(new TFraObjTabelle(owner), QStringLiteral("(Allgemeine Angaben geändert)"));
    });
    P.RegisterFrame(QStringLiteral("TFraTabInhalte"), [owner, tabelle] {
        return tabelle(new TFraTabInhalte(owner), QStringLiteral("(Inhalte geändert)"));
    });
    P.RegisterFrame(QStringLiteral("TFraTabSpaltenKoepfe"), [owner, tabelle] {
        return tabelle(new TFraTabSpaltenKoepfe(owner), QStringLiteral("(Spaltenköpfe geändert)"));
    });
    P.RegisterFrame(QStringLiteral("TFraTabZellen"), [owner, tabelle] {
        return tabelle(new TFraTabZellen(owner), QStringLiteral("(Zellen geändert)"));
    });
    P.RegisterFrame(QStringLiteral("TFraTabZwischenraeume"), [owner, tabelle] {
        return tabelle(new TFraTabZwischenraeume(owner), QStringLiteral("(Zwischenräume geändert)"));
    });
    P.RegisterFrame(QStringLiteral("TFraTabGitterlinien"), [owner, tabelle] {
        return tabelle(new TFraTabGitterlinien(owner), QStringLiteral("(Gitterlinien geändert)"));
    });
    // Not made with the helper above, because a change of the columns also has to reach the
    // contents frame.
    P.RegisterFrame(QStringLiteral("TFraTabSpalten"), [&P, owner, akt] {
        auto* f = new TFraTabSpalten(owner);
        f->OnChanged = [&P, akt, f](TObject*) {
            TFeldBasis* feld = akt();
            if (!feld || f->Feld() != feld)
                return;
            // The contents grid follows the columns, as in the table dialog.
            if (f->SpChanged()) {
                // The flag limits the refresh of the contents grid to edits that really changed
                // the columns; other edits on this page just record their step. It is cleared
                // afterwards, so the next plain edit does not refresh the grid again, and it is
                // cleared even when there is no contents frame.
                if (auto* inhalte = P.FrameAs<TFraTabInhalte>("TFraTabInhalte"))
                    inhalte->UpdateDGInhalte();
                f->ClearSpChanged();
            }
            // Comes after the grid update, and is reached whether or not the columns themselves
            // changed.
            P.DoFieldChanged(QStringLiteral("(Spalten geändert)"));
        };
        return f;
    });
    P.RegisterBinding(ftTabelle, [&P](TFeldBasis* F) {
        auto* feld = static_cast<TFeldTabelle*>(F);
        if (auto* r = P.FrameAs<TFraRahmenFuellung>("TFraRahmenFuellung"))
            r->SetFeld(feld);
        if (auto* s = P.FrameAs<TFraSchatten>("TFraSchatten"))
            s->SetInfos(F->Schatten());
        // The table hands out its parent font as const while SetInfos takes a plain pointer, hence
        // the cast.
        if (auto* schrift = P.FrameAs<TFraSchrift>("TFraSchrift"))
            schrift->SetInfos(feld->DefinedFontInfo(), const_cast<TFontInfo*>(feld->ParentFont()),
                              feld->UseParentFont(), QString(), QStringLiteral("Objektschrift auswählen:"));
        // The seven pages are filled through their common base TTabFrame, so a new page needs just
        // its name here, provided it derives from that class. A page that does not exist gives
        // null and is skipped.
        for (const char* name : {"TFraObjTabelle", "TFraTabSpalten", "TFraTabSpaltenKoepfe", "TFraTabInhalte",
                                 "TFraTabZellen", "TFraTabZwischenraeume", "TFraTabGitterlinien"})
            if (auto* f = P.FrameAs<TTabFrame>(name))
                f->SetInfos(feld);
    });

    // The outline and fill of every field with a surface.
    P.RegisterFrame(QStringLiteral("TFraRahmenFuellung"), [&P, owner, akt] {
        auto* f = new TFraRahmenFuellung(owner);
        // Gives the current field if this frame is the one showing it, and null otherwise. The
        // three handlers below use it as their guard.
        const auto eigenes = [akt, f] {
            TFeldBasis* feld = akt();
            return feld && feld == f->Feld() ? feld : nullptr;
        };
        f->OnChangeRahmen = [&P, eigenes](TObject*) {
            if (TFeldBasis* feld = eigenes()) {
                // The outline shapes both the field's paths and the room for its text, so both are
                // reset before the step is recorded. The fill and rotation handlers below reset
                // neither.
                feld->ResetPaths();
                feld->ResetTextChars();
                P.DoFieldChanged(QStringLiteral("(Rahmen geändert)"));
            }
        };
        f->OnChangeFuellung = [&P, eigenes](TObject*) {
            if (eigenes())
                P.DoFieldChanged(QStringLiteral("(Füllung geändert)"));
        };
        f->OnChangeDrehen = [&P, eigenes](TObject*) {
            if (eigenes())
                P.DoFieldChanged(QStringLiteral("(Drehung der Füllung / des Rahmens geändert)"));
        };
        return f;
    });
    // The group of the form kind is as high as the page of the kind shown.
    const auto fitFormGroup = [](TFraObjForm* f) {
        // Looks up the group by its registered name and gives it the preferred height of the
        // frame. The group or its group frame may be missing, in which case the height stays as it
        // is.
        if (TPropertyGroup* g = PropertyGroups()->Find(QStringLiteral("TFraObjForm")))
            if (TFraEigenschaft* grp = g->GrpFrame())
                grp->SetFrameHeight(f->sizeHint().height());
    };
    P.RegisterFrame(QStringLiteral("TFraObjForm"), [&P, owner, akt, fitFormGroup] {
        auto* f = new TFraObjForm(owner);
        f->OnFormChanged = [&P, akt, f, fitFormGroup](TObject*) {
            // Stands before the field check on purpose: the visible page has changed, so the group
            // must take its height even when no undo step follows.
            fitFormGroup(f);
            if (TFeldBasis* feld = akt(); feld && feld == f->Feld()) {
                P.DoFieldChanged(QStringLiteral("(Form geändert)"));
                // The field's name follows its form kind.
                if (P.Host())
                    P.Host()->UpdateName();
            }
        };
        return f;
    });
    P.RegisterFrame(QStringLiteral("TFraBildAusrichtung"), [&P, owner, akt] {
        auto* f = new TFraBildAusrichtung(owner);
        f->OnChanged = [&P, akt, f](TObject*) {
            if (TFeldBasis* feld = akt(); feld && feld == f->Feld())
                P.DoFieldChanged(QStringLiteral("(Bildausrichtung geändert)"));
        };
        return f;
    });
    P.RegisterFrame(QStringLiteral("TFraBild"), [&P, owner, akt] {
        auto* f = new TFraBild(owner);
        // Here the frame is bound to the field's picture data and not to the field, so the handler
        // just asks whether there is a current field.
        f->OnChanged = [&P, akt](TObject*) {
            if (akt())
                P.DoFieldChanged(QStringLiteral("(Bild / Bild-Vignette geändert)"));
        };
        return f;
    });
    P.RegisterFrame(QStringLiteral("TFraObjGrafik"), [&P, owner, akt] {
        auto* f = new TFraObjGrafik(owner);
        // A new picture or display mode shows on the label at once and is one undo step.
        f->OnGrafikChanged = [&P, akt, f](TObject*) {
            if (TFeldBasis* feld = akt(); feld && feld == f->Feld())
                P.DoFieldChanged(QStringLiteral("(Grafik geändert)"));
        };
        return f;
    });
    P.RegisterFrame(QStringLiteral("TFraObjShape"), [&P, owner, akt] {
        auto* f = new TFraObjShape(owner);
        f->OnShapeChanged = [&P, akt](TObject*) {
            if (akt())
                P.DoFieldChanged(QStringLiteral("(Shapeform geändert)"));
        };
        return f;
    });

    P.RegisterFrame(QStringLiteral("TFraObjLinie"), [&P, owner, akt] {
        auto* f = new TFraObjLinie(owner);
        // The line kind shows in the field's name, so the caption is updated after the step. The
        // pattern handler below leaves the caption alone.
        f->OnLinieChanged = [&P, akt, f](TObject*) {
            if (TFeldBasis* feld = akt(); feld && feld == f->Feld()) {
                P.DoFieldChanged(QStringLiteral("(Linienart geändert)"));
                if (P.Host())
                    P.Host()->UpdateName();
            }
        };
        f->OnMusterChanged = [&P, akt, f](TObject*) {
            if (TFeldBasis* feld = akt(); feld && feld == f->Feld())
                P.DoFieldChanged(QStringLiteral("(Linienmuster geändert)"));
        };
        return f;
    });

    // ---- the kinds whose frames all exist
    const auto outline = [&P](TFeldBasis* F) {
        // The dynamic cast lets this be called with any field: one without a surface is passed
        // over, and the outline frame keeps what it had.
        if (auto* flaeche = dynamic_cast<TFeldFlaeche*>(F))
            if (auto* r = P.FrameAs<TFraRahmenFuellung>("TFraRahmenFuellung"))
                r->SetFeld(flaeche);
    };
    // The common part of most bindings below: outline and fill where the field has a surface, then
    // the shadow. It can serve as a binding itself, as it does for ftFlaeche.
    const auto shadow = [&P, outline](TFeldBasis* F) {
        outline(F);
        if (auto* s = P.FrameAs<TFraSchatten>("TFraSchatten"))
            s->SetInfos(F->Schatten());
    };
    // The kind is registered although there is nothing to fill for it here.
    P.RegisterBinding(ftGruppe, [](TFeldBasis*) {});
    P.RegisterBinding(ftFlaeche, shadow);
    P.RegisterBinding(ftGrafik, [&P, shadow](TFeldBasis* F) {
        // The cast relies on the binding's field kind: ftGrafik promises a TFeldGrafik, and
        // nothing checks it again. The other bindings cast in the same way.
        if (auto* grafik = P.FrameAs<TFraObjGrafik>("TFraObjGrafik"))
            grafik->SetInfos(static_cast<TFeldGrafik*>(F));
        shadow(F);
    });
    // The decorative frame: its border and its inside; position and snap point are bound for every kind.
    P.RegisterFrame(QStringLiteral("TFraObjRahmen"), [&P, owner, akt] {
        auto* f = new TFraObjRahmen(owner);
        f->OnRahmenChanged = [&P, akt, f](TObject*) {
            if (TFeldBasis* feld = akt(); feld && feld == f->Feld()) {
                // The step is recorded first, then the caption follows the new border kind.
                P.DoFieldChanged(QStringLiteral("(Rahmenart geändert)"));
                if (P.Host())
                    P.Host()->UpdateName();
            }
        };
        return f;
    });
    P.RegisterFrame(QStringLiteral("TFraInnereFuellung"), [&P, owner, akt] {
        auto* f = new TFraInnereFuellung(owner);
        f->OnChanged = [&P, akt, f](TObject*) {
            if (TFeldBasis* feld = akt(); feld && feld == f->Feld())
                P.DoFieldChanged(QStringLiteral("(innere Füllung geändert)"));
        };
        return f;
    });
    P.RegisterBinding(ftDynRahmen, [&P](TFeldBasis* F) {
        auto* feld = static_cast<TFeldRahmen*>(F);
        // Fetched before the border frame is bound, because that frame is given it as a partner.
        // The pointer may be null, and it is passed on as it is.
        auto* innen = P.FrameAs<TFraInnereFuellung>("TFraInnereFuellung");
        if (auto* rahmen = P.FrameAs<TFraObjRahmen>("TFraObjRahmen"))
            rahmen->SetInfos(feld, innen);
        // The inner fill is bound after the border frame, which has received it as a partner by
        // then.
        if (innen)
            innen->SetInfos(feld);
    });
    // The line field paints no shadow: its list shows the line, position and snap point.
    P.RegisterBinding(ftLinie, [&P](TFeldBasis* F) {
        if (auto* linie = P.FrameAs<TFraObjLinie>("TFraObjLinie"))
            linie->SetInfos(static_cast<TFeldLinie*>(F));
    });
    P.RegisterBinding(ftBild, [&P, shadow](TFeldBasis* F) {
        // The picture frame gets the picture data and the alignment frame gets the field itself.
        // That is why the alignment handler can compare fields and the picture handler cannot.
        if (auto* bild = P.FrameAs<TFraBild>("TFraBild"))
            bild->SetInfos(static_cast<TFeldBild*>(F)->BildInfos());
        if (auto* ausrichtung = P.FrameAs<TFraBildAusrichtung>("TFraBildAusrichtung"))
            ausrichtung->SetInfos(static_cast<TFeldBild*>(F));
        shadow(F);
    });
    // Form and shape fields: their text, font, text layout and shadow.
    P.RegisterFrame(
        QStringLiteral("TFraText"),
        [&P, owner, akt] {
            auto* f = new TFraText(owner);
            f->OnChange = [&P, akt](TObject*) {
                if (akt())
                    P.DoFieldChanged(QStringLiteral("(Text geändert)"));
            };
            return f;
        },
        [](QWidget* f, bool deliver) {
            auto* text = static_cast<TFraText*>(f);
            // If the timer is not running, nothing is pending, and delivering would record an undo
            // step for an edit that did not happen.
            if (!text->Timer1->Enabled())
                return;
            // The timer is stopped before the report, so the same edit is not reported a second
            // time when the pause runs out.
            text->Timer1->SetEnabled(false);
            if (deliver)
                text->NotifyChange();
        });
    // Fills what form and shape fields have in common. Erlaubt is the set of text directions the
    // layout frame may offer, and it is the one thing in which the two callers differ. F must be a
    // TFeldTextBasis, since the cast is not checked.
    const auto formText = [&P, shadow](TFeldBasis* F, TTextRichtungen Erlaubt) {
        auto* feld = static_cast<TFeldTextBasis*>(F);
        // Font and layout frames are looked up at the start because the text frame is handed both,
        // before they are filled themselves further down.
        auto* schrift = P.FrameAs<TFraSchrift>("TFraSchrift");
        auto* infos = P.FrameAs<TFraTextInfos>("TFraTextInfos");
        shadow(F);
        if (auto* text = P.FrameAs<TFraText>("TFraText"))
            text->SetInfos(feld, schrift, infos, QStringLiteral("Text eingeben"));
        if (schrift)
            schrift->SetInfos(feld->DefinedFontInfo(), feld->CalcParentFontInfo(), feld->UseParentFont(), feld->Text(),
                              QStringLiteral("Objektschrift auswählen:"));
        if (infos) {
            // The layout has to be bound before the text is passed on, so that TextChanged works
            // with this field's layout and not the previous one's.
            infos->SetInfos(feld->TextInfo(), Erlaubt);
            infos->TextChanged(feld->Text());
        }
    };
    // Three directions joined as bits; the shape binding adds trDeformiert as a fourth. Being a
    // compile-time constant, the set can be used in the lambdas below without being captured.
    constexpr TTextRichtungen formRichtungen =
        TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen) | TextRichtungBit(trFormFuellung);
    P.RegisterBinding(ftForm, [&P, formText, fitFormGroup](TFeldBasis* F) {
        formText(F, formRichtungen);
        // After the text layout frame, whose text directions follow the form kind.
        if (auto* objForm = P.FrameAs<TFraObjForm>("TFraObjForm")) {
            objForm->SetInfos(static_cast<TFeldForm*>(F), P.FrameAs<TFraTextInfos>("TFraTextInfos"),
                              P.FrameAs<TFraLageGroesse>("TFraLageGroesse"));
            // Binding may have brought up another page, so the height is fitted once more after
            // SetInfos.
            fitFormGroup(objForm);
        }
    });
    P.RegisterBinding(ftShape, [&P, formText](TFeldBasis* F) {
        // Here the kind's own frame comes first and the common part second, the reverse of the
        // form binding, where the form frame depends on the layout frame being filled.
        if (auto* objShape = P.FrameAs<TFraObjShape>("TFraObjShape"))
            objShape->SetInfos(static_cast<TFeldShape*>(F));
        formText(F, formRichtungen | TextRichtungBit(trDeformiert));
    });
    P.RegisterBinding(ftText, [&P, shadow](TFeldBasis* F) {
        auto* feld = static_cast<TFeldText*>(F);
        auto* schrift = P.FrameAs<TFraSchrift>("TFraSchrift");
        auto* infos = P.FrameAs<TFraTextInfos>("TFraTextInfos");
        constexpr TTextRichtungen richtungen =
            TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen) | TextRichtungBit(trFormFuellung);
        // The text frame asks the text layout frame while it is bound: that frame holds this field's layout
        // first, not the one of the field shown before, which may be gone.
        if (infos)
            infos->SetInfos(feld->TextInfo(), richtungen);
        if (auto* objText = P.FrameAs<TFraObjText>("TFraObjText"))
            objText->SetInfos(feld, schrift, infos);
        // Outline and shadow do not depend on the text frames, so their place between them is
        // free.
        shadow(F);
        if (schrift)
            schrift->SetInfos(feld->DefinedFontInfo(), feld->CalcParentFontInfo(), feld->UseParentFont(), feld->Text(),
                              QStringLiteral("Objektschrift auswählen:"));
        if (auto* effekte = P.FrameAs<TFraSchriftEffekte>("TFraSchriftEffekte"))
            effekte->SetInfos(feld->SchriftInfo());
        if (infos) {
            // Bound a second time, now that the text and font frames hold this field as well, and
            // followed at once by the text it applies to.
            infos->SetInfos(feld->TextInfo(), richtungen);
            // For a field with merge text, SDText is what counts; otherwise it is the plain text.
            // Passing Text in both cases would give the layout frame the wrong content for a merge
            // field.
            infos->TextChanged(feld->Seriendruck() ? feld->SDText() : feld->Text());
        }
    });
    P.RegisterBinding(ftGrafikText, [&P, shadow](TFeldBasis* F) {
        auto* feld = static_cast<TFeldGrafikText*>(F);
        auto* format = P.FrameAs<TFraTextFormatierung>("TFraTextFormatierung");
        if (auto* objGrafikText = P.FrameAs<TFraObjGrafikText>("TFraObjGrafikText"))
            objGrafikText->SetInfos(feld, format);
        if (format) {
            // The layout is bound first, then the directions are updated for the field's text, so
            // the update applies to this field's layout.
            format->SetInfos(feld->TextInfo());
            format->UpdateTextRichtungen(feld->Text());
        }
        if (auto* tanzende = P.FrameAs<TFraTanzendeZeichen>("TFraTanzendeZeichen"))
            tanzende->SetInfos(feld);
        shadow(F);
    });
    P.RegisterBinding(ftVarText, [&P, shadow](TFeldBasis* F) {
        shadow(F);
        // Uses the same lookup as the region handler, so both agree on which font is the parent.
        const TFontBinding font = FontOf(F);
        auto* schrift = P.FrameAs<TFraSchrift>("TFraSchrift");
        // The text frame receives the font frame as a partner and is bound before it; the partner
        // may be null.
        if (auto* objVarText = P.FrameAs<TFraObjVarText>("TFraObjVarText"))
            objVarText->SetInfos(static_cast<TFeldVarText*>(F), schrift);
        if (schrift)
            schrift->SetInfos(font.Defined, font.Parent, font.UseParent, QString(),
                              QStringLiteral("Objektschrift auswählen:"));
    });
    P.RegisterBinding(ftMengenText, [&P, shadow](TFeldBasis* F) {
        // The shared part comes first here and the kind's own frame second. This binding passes no
        // partner frames, so it needs no lookups in advance.
        shadow(F);
        if (auto* mengentext = P.FrameAs<TFraObjMengentext>("TFraObjMengentext"))
            mengentext->SetInfos(static_cast<TFeldMengenText*>(F));
    });
}
