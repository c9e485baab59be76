/*
 * Decides which property groups the panel shows for the current field and turns the edits made in
 * them into undo steps. A registry maps frame names to factories and live widgets, while constant
 * tables give each list its groups by those names, so lists of different field kinds share the
 * same widgets. CreateGroups fills the registry and the bindings first; ShowProps then keeps a
 * copy of the field, creates, binds and shows the frames. The frames write into the field directly
 * and report to DoFieldChanged, which compares it with the copy. The open states are read and
 * written in a fixed list order.
 */
#include "ui/properties/panel/Eigenschaften.h"

#include "fields/text/ui/FraTextFormatierung.h"

#include "document/fields/FeldBasis.h"
#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/text/FeldTextBasis.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/VclTypes.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraTanzendeZeichen.h"
#include "ui/properties/panel/EigenschaftFra.h"
#include "ui/properties/panel/EigenschaftenFra.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/layoutwindow/Preview.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QCoreApplication>
#include <QLayout>

#include <algorithm>
#include <span>

// ---------------------------------------------------------------- the registry

TPropertyGroup::TPropertyGroup(const QString& Name, TCreateFrame FrameCreate)
    : FName(Name), FFrameCreate(std::move(FrameCreate))
{
}

// CreateFrame stores a TFraEigenschaft in this pointer, which is what the cast relies on.
TFraEigenschaft* TPropertyGroup::GrpFrame() const { return static_cast<TFraEigenschaft*>(FGrpFrame.data()); }

TPropertyGroup::~TPropertyGroup()
{
    // The group frame takes the frame it hosts with it; a frame never shown goes alone.
    delete GrpFrame();
    // A hosted frame died with its group frame above, and the guarded pointer is null by now, so
    // this delete then does nothing.
    delete FPropFrame.data();
}

// Makes the property frame and its group frame once; later calls return at the first test. A
// factory that yields null leaves the entry empty, and the next call tries again.
void TPropertyGroup::CreateFrame()
{
    if (FGrpFrame || !FFrameCreate)
        return;
    // A property frame that is still alive without a group frame is used again instead of being
    // made a second time.
    QWidget* frame = FPropFrame ? FPropFrame.data() : FFrameCreate();
    if (!frame)
        return;
    FPropFrame = frame;
    auto* grp = new TFraEigenschaft(this);
    FGrpFrame = grp;
    grp->SetFrame(frame);
}

// Puts the group into the stack and advances Top by its height. Top positions the group only when
// the parent has no layout; otherwise the layout does the placing and Top is merely a running sum.
void TPropertyGroup::Show(int32_t& Top, QWidget* Parent)
{
    if (!FGrpFrame)
        return;
    if (Parent && FGrpFrame->parentWidget() != Parent)
        FGrpFrame->setParent(Parent);
    if (Parent && Parent->layout()) {
        auto* box = static_cast<QBoxLayout*>(Parent->layout());
        // Taking the group out first lets a repeated show move it to its new place. With two other
        // groups and the stretch the count is 3, so it goes in at index 2, just before the
        // stretch. The parent's layout has to be a box layout that ends with this stretch.
        box->removeWidget(FGrpFrame);
        // The stack ends with a stretch: the groups go before it, in the order shown.
        box->insertWidget(box->count() - 1, FGrpFrame);
    } else {
        FGrpFrame->move(0, Top);
    }
    FGrpFrame->show();
    Top += FGrpFrame->height();
}

void TPropertyGroup::Hide()
{
    if (!FGrpFrame)
        return;
    if (QWidget* p = FGrpFrame->parentWidget(); p && p->layout())
        p->layout()->removeWidget(FGrpFrame);
    FGrpFrame->hide();
    // Without a parent the group frame no longer dies with the stack it stood in; the registry
    // entry keeps it for the next show.
    FGrpFrame->setParent(nullptr);
    if (QWidget* f = GrpFrame()->Frame())
        f->hide();
}

// Recomputes the offsets after a height change. Inside a layout the groups move by themselves, so
// just the sum is carried on.
void TPropertyGroup::Reorder(int32_t& Top)
{
    if (!FGrpFrame)
        return;
    if (!FGrpFrame->parentWidget() || !FGrpFrame->parentWidget()->layout())
        FGrpFrame->move(0, Top);
    Top += FGrpFrame->height();
}

void TPropertyGroup::GrpFrameDestroyed(const TFraEigenschaft* Frame)
{
    // The entry may already point to nothing or to another group frame, so the pointer is cleared
    // just for the frame that is going.
    if (FGrpFrame.data() == static_cast<const QWidget*>(Frame))
        FGrpFrame.clear();
}

// FKey is a spare entry outside the sorted list that holds the name being searched for.
TPropertyGroups::TPropertyGroups() : FKey(std::make_unique<TPropertyGroup>()) {}

TPropertyGroups::~TPropertyGroups() = default;

namespace {

// The order the list is sorted by. Add and Find must use the same comparison, because the binary
// search depends on it; capital and small letters count as different.
bool NameLess(const std::unique_ptr<TPropertyGroup>& A, const QString& B)
{
    return QString::compare(A->Name(), B, Qt::CaseSensitive) < 0;
}

} // namespace

TPropertyGroup* TPropertyGroups::Add(const QString& Name, TCreateFrame FrameCreate)
{
    auto entry = std::make_unique<TPropertyGroup>(Name, std::move(FrameCreate));
    TPropertyGroup* result = entry.get();
    Add(std::move(entry));
    return result;
}

void TPropertyGroups::Add(std::unique_ptr<TPropertyGroup> Group)
{
    // Inserts at the sorted position. Equal names are not refused here; RegisterFrame looks with
    // Find beforehand.
    const auto at = std::lower_bound(FGroups.begin(), FGroups.end(), Group->Name(), NameLess);
    FGroups.insert(at, std::move(Group));
}

TPropertyGroup* TPropertyGroups::Find(const QString& Name) const
{
    FKey->SetName(Name);
    // The search gives the first entry whose name is not smaller, which may be a different name or
    // the end, hence the test for equality. Searching for B in A, C lands on C and returns null.
    const auto at = std::lower_bound(FGroups.begin(), FGroups.end(), FKey->Name(), NameLess);
    return at != FGroups.end() && (*at)->Name() == Name ? at->get() : nullptr;
}

namespace {

// Gives access to the registry without creating it. Destructors and lookups that can run during
// teardown go through here, so that they do not bring a freed registry back to life.
std::unique_ptr<TPropertyGroups>& RegistryRef()
{
    static std::unique_ptr<TPropertyGroups> registry;
    return registry;
}

} // namespace

// Creates the registry on first use, and again with no entries if it is asked for after
// FreePropertyGroups.
TPropertyGroups* PropertyGroups()
{
    auto& r = RegistryRef();
    if (!r) {
        r = std::make_unique<TPropertyGroups>();
        // Frames are widgets: they go while the application still exists.
        static bool routine = false;
        // The registry can be made more than once in a run, but the clean-up routine must be added
        // just once. Without an application object there is nothing to attach it to.
        if (!routine && QCoreApplication::instance()) {
            qAddPostRoutine([] { FieldProps().FreeFrames(); });
            routine = true;
        }
    }
    return r.get();
}

// reset() clears the pointer before it destroys the registry, so code that asks RegistryRef()
// during the destruction already finds null.
void FreePropertyGroups() { RegistryRef().reset(); }

// ---------------------------------------------------------------- groups and lists

TFieldPropGroup::TFieldPropGroup(const QString& Caption, int32_t ImgIndex, const QString& PropClass, bool Open)
    : FCaption(Caption), FImgIndex(ImgIndex), FName(PropClass), FOpen(Open)
{
}

TFieldPropGroup::~TFieldPropGroup()
{
    // A group frame still showing this entry forgets it; the entry never reaches into a freed one.
    if (RegistryRef())
        if (TPropertyGroup* g = Group(); g && g->GrpFrame())
            g->GrpFrame()->ForgetFieldProp(this);
}

// Looks the entry up by name on every call instead of keeping a pointer, so a freed registry gives
// null and a frame registered later is found.
TPropertyGroup* TFieldPropGroup::Group() const { return RegistryRef() ? RegistryRef()->Find(FName) : nullptr; }

void TFieldPropGroup::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    // The group frame is shared between lists, so the caption is passed on only while the frame
    // shows this very entry.
    if (TPropertyGroup* g = Group(); g && g->GrpFrame() && g->GrpFrame()->FieldProp() == this)
        g->GrpFrame()->ChangeCaption(Value);
}

// Stores the state and shows or hides the hosted frame, but leaves the group's height alone.
// FrameOpen and FrameClose set the height first and then call this.
void TFieldPropGroup::SetOpen(bool Value)
{
    if (Value == FOpen)
        return;
    FOpen = Value;
    if (TPropertyGroup* g = Group(); g && g->PropFrame() && g->GrpFrame() && g->GrpFrame()->FieldProp() == this)
        g->PropFrame()->setVisible(Value);
}

// The enabled state lives in the shared group frame, not in this entry, and a group whose frame
// has not been made counts as enabled.
bool TFieldPropGroup::Enabled() const
{
    TPropertyGroup* g = Group();
    return !g || !g->GrpFrame() || g->GrpFrame()->GroupEnabled();
}

// Has no lasting effect before the group frame exists: nothing is remembered for later, so the
// frames must be created first.
void TFieldPropGroup::SetEnabled(bool Value)
{
    if (TPropertyGroup* g = Group(); g && g->GrpFrame())
        g->GrpFrame()->SetGroupEnabled(Value);
}

bool TFieldPropGroup::Visible() const
{
    TPropertyGroup* g = Group();
    // isHidden() asks whether the group itself was hidden, so a group shown inside a panel that is
    // currently invisible still counts as visible.
    return g && g->GrpFrame() && g->GrpFrame()->FieldProp() == this && !g->GrpFrame()->isHidden();
}

void TFieldPropGroup::CreateFrame()
{
    if (TPropertyGroup* g = Group())
        g->CreateFrame();
}

void TFieldPropGroup::Show(int32_t& Top, QWidget* Parent)
{
    TPropertyGroup* g = Group();
    if (!g || !g->GrpFrame())
        return;
    // Comes before the group is placed, because it sets the height for this entry's open state,
    // and that height is then added to Top.
    g->GrpFrame()->SetFieldProp(this);
    g->Show(Top, Parent);
    // The previous entry may have left the shared frame shown or hidden, and SetFieldProp does not
    // touch that, so it is set anew here. A disabled group keeps its frame hidden even when the
    // entry is open.
    if (g->PropFrame())
        g->PropFrame()->setVisible(FOpen && g->GrpFrame()->GroupEnabled());
}

void TFieldPropGroup::Hide()
{
    // Another list may be showing this group by now; hiding it then would take it away from that
    // list.
    if (TPropertyGroup* g = Group(); g && g->GrpFrame() && g->GrpFrame()->FieldProp() == this)
        g->Hide();
}

void TFieldPropGroup::Write(TWriter* Writer) const
{
    // The leading true tells the reader that another entry follows.
    Writer->WriteBoolean(true);
    Writer->WriteString(FName);
    Writer->WriteBoolean(FOpen);
}

TFieldPropGroups::~TFieldPropGroups() = default;

TFieldPropGroup* TFieldPropGroups::AddGroup(const QString& Caption, int32_t ImgIndex, const QString& PropClass,
                                            bool Open)
{
    // The list holds pointers to separately allocated entries, so the address returned stays valid
    // when more groups are added.
    FGroups.push_back(std::make_unique<TFieldPropGroup>(Caption, ImgIndex, PropClass, Open));
    return FGroups.back().get();
}

TFieldPropGroup* TFieldPropGroups::AddGroup(const QString& Caption, const QString& PropClass, bool Open)
{
    return AddGroup(Caption, -1, PropClass, Open);
}

void TFieldPropGroups::CreateFrames()
{
    // Frames registered after the list was first shown are made on their first show.
    for (const auto& g : FGroups)
        g->CreateFrame();
    FCreated = true;
}

void TFieldPropGroups::Show(QWidget* Parent)
{
    int32_t top = 0;
    for (const auto& g : FGroups)
        g->Show(top, Parent);
}

void TFieldPropGroups::Hide()
{
    for (auto it = FGroups.rbegin(); it != FGroups.rend(); ++it)
        (*it)->Hide();
}

// Looks at the registry entries directly, without testing which list they currently show, so it is
// meant for the list that is in the stack.
void TFieldPropGroups::Reorder()
{
    int32_t top = 0;
    for (const auto& g : FGroups)
        if (TPropertyGroup* e = g->Group())
            e->Reorder(top);
}

int32_t TFieldPropGroups::IndexOfName(const QString& Name) const
{
    for (size_t i = 0; i < FGroups.size(); ++i)
        if (FGroups[i]->Name() == Name)
            return int32_t(i);
    return -1;
}

// Reads entries until the false that ends the list. They are matched by name: their order does not
// matter, a name no longer in the list is read and dropped, and a group missing from the stream
// keeps its default.
void TFieldPropGroups::Read(TReader* Reader)
{
    while (Reader->ReadBoolean()) {
        const QString name = Reader->ReadString();
        const bool open = Reader->ReadBoolean();
        if (const int32_t i = IndexOfName(name); i >= 0)
            FGroups[size_t(i)]->PutOpen(open);
    }
}

// Two groups give true, name, open, true, name, open, false. The closing false is needed even for
// an empty list, or Read would run on into the next one.
void TFieldPropGroups::Write(TWriter* Writer) const
{
    for (const auto& g : FGroups)
        g->Write(Writer);
    Writer->WriteBoolean(false);
}

// Passes Deliver on to frames that may hold back a report: true hands it on, false drops it.
// Frames that currently show an entry of another list are left out, since their report belongs to
// that list's field.
void TFieldPropGroups::Flush(bool Deliver)
{
    for (const auto& g : FGroups)
        if (TPropertyGroup* e = g->Group(); e && e->Flush && e->GrpFrame() && e->GrpFrame()->FieldProp() == g.get())
            e->Flush(Deliver);
}

// ---------------------------------------------------------------- the catalogue

namespace {

// One catalogue line. Frame is the registry name and must match a registered frame exactly; a name
// without a registration gives a group that is not shown.
struct TGroupDef {
    const char* Caption;
    int32_t Image;
    const char* Frame;
    bool Open;
};

constexpr TGroupDef Lage{"Lage + Größe", 267, "TFraLageGroesse", false};
constexpr TGroupDef Einrast{"Einrastpunkt", 266, "TFraEinrastpunkt", false};
constexpr TGroupDef RahmenF{"Rahmen + Füllung", 269, "TFraRahmenFuellung", false};
constexpr TGroupDef Schatten{"Objektschatten", 274, "TFraSchatten", false};
constexpr TGroupDef Schrift{"Schrift", 270, "TFraSchrift", false};
constexpr TGroupDef Effekte{"Schrifteffekte", 271, "TFraSchriftEffekte", false};
constexpr TGroupDef TextInfos{"Textformatierung", 273, "TFraTextInfos", false};

// Copies a shared definition with another caption. Caption(Schatten, "Bildschatten") keeps image
// 274, frame TFraSchatten and the closed state, so the same widget appears under a caption that
// suits the field.
constexpr TGroupDef Caption(TGroupDef D, const char* Caption) { return {Caption, D.Image, D.Frame, D.Open}; }
// The same definition, but open by default; groups of fields use it because they have nothing else
// to show.
constexpr TGroupDef Offen(TGroupDef D) { return {D.Caption, D.Image, D.Frame, true}; }

constexpr TGroupDef LGruppe[] = {Offen(Lage), Offen(Einrast)};
constexpr TGroupDef LBild[] = {{"Bild / Bild-Vignette", 400, "TFraBild", true},
                               {"Bildausrichtung", 265, "TFraBildAusrichtung", true},
                               Caption(Schatten, "Bildschatten"),
                               Lage,
                               Einrast};
constexpr TGroupDef LFlaeche[] = {Offen(RahmenF), Schatten, Lage, Einrast};
constexpr TGroupDef LForm[] = {{"Art der Form", 5, "TFraObjForm", true},
                               {"Text", 399, "TFraText", true},
                               TextInfos,
                               Effekte,
                               Schrift,
                               RahmenF,
                               Caption(Schatten, "Formschatten"),
                               Lage,
                               Einrast};
constexpr TGroupDef LLinie[] = {{"Art + Muster der Linie", 10, "TFraObjLinie", true}, Lage, Einrast};
constexpr TGroupDef LGrafik[] = {{"Grafik", 6, "TFraObjGrafik", true}, RahmenF, Schatten, Lage, Einrast};
constexpr TGroupDef LRahmen[] = {{"Rahmen", 14, "TFraObjRahmen", true},
                                 {"Innere Füllung", 269, "TFraInnereFuellung", false},
                                 Lage,
                                 Einrast};
constexpr TGroupDef LMengenText[] = {{"Text", 399, "TFraObjMengentext", true}, RahmenF, Schatten, Lage, Einrast};
constexpr TGroupDef LShape[] = {{"Umriss der äußeren Form", 16, "TFraObjShape", true},
                                {"Text", 399, "TFraText", true},
                                Schrift,
                                TextInfos,
                                Effekte,
                                RahmenF,
                                Caption(Schatten, "Formschatten"),
                                Lage,
                                Einrast};
constexpr TGroupDef LGrafikText[] = {{"Text / Grafikschrift", 399, "TFraObjGrafikText", true},
                                     {"Textformatierung", 273, "TFraTextFormatierung", false},
                                     {"Tanzende Zeichen", 272, "TFraTanzendeZeichen", false},
                                     RahmenF,
                                     Schatten,
                                     Lage,
                                     Einrast};
constexpr TGroupDef LPassepartout[] = {{"Äußere Form", 421, "TFraPPAussen", true},
                                       {"Innere Form", 422, "TFraPPInnen", false},
                                       {"Rand", 423, "TFraPPRahmenInfos", false},
                                       {"Füllung des inneren Bereiches", 424, "TFraPPFuellung", false},
                                       Schatten,
                                       Lage,
                                       Einrast};
constexpr TGroupDef LText[] = {{"Angezeigte Informationen", 399, "TFraObjText", true},
                               TextInfos,
                               Effekte,
                               Schrift,
                               RahmenF,
                               Schatten,
                               Lage,
                               Einrast};
constexpr TGroupDef LVarText[] = {{"Angezeigte Informationen", 399, "TFraObjVarText", true},
                                  Schrift,
                                  RahmenF,
                                  Schatten,
                                  Lage,
                                  Einrast};
constexpr TGroupDef LTabelle[] = {{"Allgemeine Angaben", 9, "TFraObjTabelle", true},
                                  {"Spalten", 283, "TFraTabSpalten", false},
                                  {"Spaltenköpfe", 282, "TFraTabSpaltenKoepfe", false},
                                  {"Inhalte", 281, "TFraTabInhalte", false},
                                  {"Zellen", 284, "TFraTabZellen", false},
                                  {"Zwischenräume", 285, "TFraTabZwischenraeume", false},
                                  {"Gitterlinien", 280, "TFraTabGitterlinien", false},
                                  Schrift,
                                  RahmenF,
                                  Caption(Schatten, "Tabellenschatten"),
                                  Lage,
                                  Einrast};
constexpr TGroupDef LCLP_GHS[] = {{"Grundeinstellungen", 3, "TFraObjCLP_GHS", true},
                                  {"Piktogramme", 277, "TFraGHSPiktogramme", false},
                                  {"Piktogrammgröße", 276, "TFraGHSPikGroesse", false},
                                  {"Texte", 279, "TFraGHSTexte", false},
                                  {"H- und P-Sätze", 278, "TFraGHSSaetze", false},
                                  Schatten,
                                  Lage,
                                  Einrast};
constexpr TGroupDef LStrichcode[] = {{"Strichcode-Angaben", 17, "TFraObjStrichcode", true},
                                     {"Code-Zusatz", 286, "TFraBarcodeZusatz", false},
                                     {"Schrift", 270, "TFraStrichcodeSchrift", false},
                                     Lage,
                                     Einrast};
constexpr TGroupDef L2DBarcode[] = {{"2D-Code-Angaben", 18, "TFraObj2DBarcode", true},
                                    {"2D-Code-Optionen", 286, "TFraBarcode2DOptionen", true},
                                    {"Klartext-Schrift", 270, "TFraBarcodeSchrift", false},
                                    Lage,
                                    Einrast};
// The V/M entries name second instances of the column, row and header frames, and are enabled only
// while VMInTab is off.
constexpr TGroupDef LNWKTabelle[] = {{"Spalten", 260, "TFraNWKSpalten", true},
                                     {"Zeilen", 361, "TFraNWKZeilen", false},
                                     {"Kopfzeile", 282, "TFraNWKKopfzeile", false},
                                     {"Überschrift", 392, "TFraNWKTabTitel", false},
                                     {"Hinweise", 392, "TFraNWKHinweise", false},
                                     {"Tabelle", 393, "TFraNWKTabelle", false},
                                     {"Umrahmung", 394, "TFraNWKUmrahmung", false},
                                     {"Vitamine + Mineralstoffe", 395, "TFraNWKVitUndMin", false},
                                     {"V/M Spalten", 397, "TFraNWK_VMSpalten", false},
                                     {"V/M Zeilen", 398, "TFraNWK_VMZeilen", false},
                                     {"V/M Kopfzeile", 396, "TFraNWK_VMKopfzeile", false},
                                     {"Sprachen", 322, "TFraNWKSprachen", false},
                                     {"Schrift", 270, "TFraNWKSchrift", false},
                                     RahmenF,
                                     Caption(Schatten, "Tabellenschatten"),
                                     Lage,
                                     Einrast};
constexpr TGroupDef LNWKTonne[] = {{"Tönnchen", 401, "TFraNWKTonnen", true},
                                   {"Inhalte", 402, "TFraNWKTonInhalte", true},
                                   {"Zusätzliche Texte", 403, "TFraNWKZusTexte", false},
                                   {"Äußerer Rahmen", 404, "TFraNWKTonAußen", false},
                                   {"Umrahmung", 405, "TFraNWKTonUmrahmung", false},
                                   {"Schrift", 270, "TFraNWKSchrift", false},
                                   Schatten,
                                   Lage,
                                   Einrast};

// The spans point into the constant tables above and stay valid. plObjekt has no groups of its
// own, and a value outside the enumeration ends up with an empty span as well.
std::span<const TGroupDef> CatalogueOf(TPropList Which)
{
    switch (Which) {
    case plGruppe: return LGruppe;
    case plBild: return LBild;
    case plFlaeche: return LFlaeche;
    case plForm: return LForm;
    case plLinie: return LLinie;
    case plGrafik: return LGrafik;
    case plObjekt: return {};
    case plRahmen: return LRahmen;
    case plMengenText: return LMengenText;
    case plShape: return LShape;
    case plGrafikText: return LGrafikText;
    case plPassepartout: return LPassepartout;
    case plText: return LText;
    case plTabelle: return LTabelle;
    case plStrichcode: return LStrichcode;
    case plCLP_GHS: return LCLP_GHS;
    case pl2DBarcode: return L2DBarcode;
    case plVarText: return LVarText;
    case plNWKTabelle: return LNWKTabelle;
    case plNWKTonne: return LNWKTonne;
    case PropListCount: break;
    }
    return {};
}

} // namespace

// PropListCount serves as the answer for a kind without a list. It is no valid list index, so
// callers have to test for it before they use it.
TPropList PropListOf(int32_t FeldType)
{
    switch (FeldType) {
    case ftGruppe: return plGruppe;
    case ftBild: return plBild;
    case ftFlaeche: return plFlaeche;
    case ftForm: return plForm;
    case ftLinie: return plLinie;
    case ftGrafik: return plGrafik;
    case ftObjekt: return plObjekt;
    case ftDynRahmen: return plRahmen;
    case ftMengenText: return plMengenText;
    case ftShape: return plShape;
    case ftGrafikText: return plGrafikText;
    case ftPassepartout: return plPassepartout;
    case ftText: return plText;
    case ftTabelle: return plTabelle;
    case ftStrichCode: return plStrichcode;
    case ftCLP_GHS: return plCLP_GHS;
    case ft2DBarcode: return pl2DBarcode;
    case ftVarText: return plVarText;
    case ftNWKTabelle: return plNWKTabelle;
    case ftNWKTonnen: return plNWKTonne;
    default: return PropListCount;
    }
}

// ---------------------------------------------------------------- the panel model

namespace {

// What the layout file keeps of a field.
QByteArray FieldRecord(TFeldBasis* Feld)
{
    // The inner block ends the writer's life before the bytes are taken, so what it still buffers
    // reaches the stream first.
    TMemoryStream ms;
    {
        TWriter w(&ms, 4096);
        Feld->_Write(&w);
    }
    return ms.ToBytes();
}

} // namespace

// The catalogue lists exist from the start, before any frame is registered, so the layout file's
// open states can be read without widgets.
TFieldProps::TFieldProps()
{
    for (int32_t i = 0; i < PropListCount; ++i)
        AddCatalogue(TPropList(i));
    // UpdateProps and UpdateLageGroesse ask these hooks instead of the editor's globals, and they
    // get along with an empty hook.
    SelCountHook = [] { return GlobalEditHelper()->SelCount(); };
    AktFeldHook = [] { return AktFeld; };
}

TFieldProps::~TFieldProps() = default;

void TFieldProps::AddCatalogue(TPropList Which)
{
    auto list = std::make_unique<TFieldPropGroups>();
    for (const TGroupDef& d : CatalogueOf(Which))
        list->AddGroup(QString::fromUtf8(d.Caption), d.Image, QString::fromUtf8(d.Frame), d.Open);
    FLists[size_t(Which)] = std::move(list);
}

void TFieldProps::RegisterBinding(int32_t FeldType, TBinding Binding) { FBindings[FeldType] = std::move(Binding); }

void TFieldProps::RegisterFrame(const QString& Name, TCreateFrame FrameCreate,
                                std::function<void(QWidget*, bool Deliver)> Flush)
{
    // The first registration of a name wins; a later one is ignored together with its Flush.
    if (PropertyGroups()->Find(Name))
        return;
    TPropertyGroup* g = PropertyGroups()->Add(Name, std::move(FrameCreate));
    if (Flush)
        g->Flush = [g, Flush](bool deliver) {
            if (g->PropFrame())
                Flush(g->PropFrame(), deliver);
        };
}

// Makes the frame on demand, even for a list that was never shown; an unregistered name gives
// null.
QWidget* TFieldProps::Frame(const QString& Name)
{
    TPropertyGroup* g = PropertyGroups()->Find(Name);
    if (!g)
        return nullptr;
    g->CreateFrame();
    return g->PropFrame();
}

void TFieldProps::UpdateTextFormatierung(TTextInfo* TextInfo)
{
    if (auto* f = FrameAs<TFraTextFormatierung>("TFraTextFormatierung"))
        f->SetInfos(TextInfo);
}

void TFieldProps::FreeFrames()
{
    // Comes first, because handing on a report still held back needs the current field, its copy
    // and the registry, which are cleared below. The lists stay, and with them the open states
    // that Write stores.
    HideAktuell();
    FAktFeld = nullptr;
    FAktID = -1;
    FPropGrp_Aktuell = nullptr;
    FOldFeld.reset();
    FBindings.clear();
    FServices.clear();
    FreePropertyGroups();
    FHost = nullptr;
    FOwner = nullptr;
    // Lets a later CreateGroups register frames and bindings afresh.
    FGroupsCreated = false;
}

bool TFieldProps::AktFeldAlive() const
{
    if (!FAktFeld)
        return false;
    TFelder* felder = GlobalFelderHook ? GlobalFelderHook() : nullptr;
    // Looks the field up by ID and compares addresses without touching FAktFeld itself, which may
    // be freed already. An object that replaced it under the same ID counts as not alive. Without
    // a document to ask, the field is taken as alive.
    return !felder || felder->Find(FAktID) == FAktFeld;
}

void TFieldProps::HideAktuell()
{
    if (!FPropGrp_Aktuell)
        return;
    // A report a frame still holds back belongs to the field it was bound to: hand it on now, or
    // drop it when that field is gone.
    FPropGrp_Aktuell->Flush(AktFeldAlive());
    FPropGrp_Aktuell->Hide();
}

// Makes Feld the panel's field. No field, a field that cannot be edited or a kind without a
// binding clears the panel; with no host or a collapsed one the state stays as it is. Otherwise
// reports held back are settled, the copy for undo is renewed, and the frames are created, bound
// and shown, in that order.
void TFieldProps::ShowProps(TFeldBasis* Feld)
{
    if (!Feld)
        return ShowPropsClear(true, false);
    if (!Feld->CanEdit())
        return ShowPropsClear(false, false);
    if (!FHost || FHost->Collapsed())
        return;
    const TPropList which = PropListOf(Feld->FeldType());
    // Having a catalogue list is not enough: without a registered binding the frames would go on
    // editing the field they were bound to last.
    const bool bound = which != PropListCount && FBindings.count(Feld->FeldType()) > 0;
    if (!bound) {
        // A kind without groups of its own (notes, legacy kinds) shows nothing of another field.
        ShowPropsClear(true, false);
        return;
    }
    if (!FAktFeld || !AktFeldAlive() || Feld->ID() != FAktID) {
        // Runs while FAktFeld still names the old field, so a report held back is booked on that
        // field and against its copy.
        HideAktuell();
        FPropGrp_Aktuell = nullptr;
        FOldFeld.reset();
        // This copy is what the next change is compared with and what undo gets. Without a
        // document there is no copy, and DoFieldChanged then records nothing.
        if (TFelder* felder = GlobalFelderHook ? GlobalFelderHook() : nullptr)
            FOldFeld.reset(felder->CloneFeld(Feld));
    } else {
        // Undo and redo put a new object under the same ID: the given one is the field now, and
        // what the frames held back for the object replaced is dropped.
        if (FPropGrp_Aktuell)
            FPropGrp_Aktuell->Flush(FAktFeld == Feld);
        // Values changed outside the panel, by undo for instance, become the new starting point,
        // so the next edit does not record them as its own.
        if (FOldFeld)
            FOldFeld->CopyValues(Feld);
    }
    // Set before the frames are bound, so a report made during the binding meets the new field and
    // not the old one.
    FAktFeld = Feld;
    FAktID = Feld->ID();
    TFieldPropGroups* list = List(which);
    if (FPropGrp_Aktuell && FPropGrp_Aktuell != list)
        FPropGrp_Aktuell->Hide();
    // Has to come before BindFeld, which hands the field to frames that exist and passes over the
    // others.
    list->CreateFrames();
    FHost->SetFeld(Feld);
    BindFeld(Feld, which);
    FPropGrp_Aktuell = list;
    list->Show(FHost->Stack());
    FHost->FitDockWidth();
}

// Runs the kind's own binding and then the two frames shared by the kinds. PropFrame is used as it
// stands, so a frame not yet made is skipped; the casts skip one of another class.
void TFieldProps::BindFeld(TFeldBasis* Feld, TPropList)
{
    if (auto it = FBindings.find(Feld->FeldType()); it != FBindings.end())
        it->second(Feld);
    // Every kind ends with its position and snap point.
    if (TPropertyGroup* g = PropertyGroups()->Find(QStringLiteral("TFraLageGroesse")))
        if (auto* lg = dynamic_cast<TFraLageGroesse*>(g->PropFrame()))
            lg->SetFeld(Feld, Feld->FeldType() == ftDynRahmen ? QStringLiteral("Abstand des Rahmens zum Rand:") : QString(),
                        false);
    if (TPropertyGroup* g = PropertyGroups()->Find(QStringLiteral("TFraEinrastpunkt")))
        if (auto* ep = dynamic_cast<TFraEinrastpunkt*>(g->PropFrame()))
            ep->SetFeld(Feld);
}

void TFieldProps::ShowPropsClear(bool Editable, bool Grouped)
{
    // Must precede the clearing of FAktFeld, which decides whether a report held back is delivered
    // or dropped.
    HideAktuell();
    if (FHost)
        FHost->Clear(Editable, Grouped);
    FAktFeld = nullptr;
    FAktID = -1;
    FPropGrp_Aktuell = nullptr;
}

// Follows the selection. One selected field is shown; none clears the panel with Grouped false,
// and three clear it with Grouped true. A count of one without a current field also clears it.
void TFieldProps::UpdateProps()
{
    const int32_t count = SelCountHook ? SelCountHook() : 0;
    TFeldBasis* akt = AktFeldHook ? AktFeldHook() : nullptr;
    if (count == 1 && akt)
        ShowProps(akt);
    else
        ShowPropsClear(true, count > 0);
}

void TFieldProps::DoFieldChanged(const QString& Text)
{
    // A report without a current field, or for a field that left the document, records nothing.
    if (!FAktFeld || !AktFeldAlive() || !FOldFeld)
        return;
    // A report that changed nothing (an input left without a new value) is no step to undo.
    if (FieldRecord(FAktFeld) == FieldRecord(FOldFeld.get()))
        return;
    // The undo step gets the copy with the old values, so it must be added before the copy is
    // brought up to date. For a width going from 10 to 12 and then to 15, the steps keep 10 and
    // 12.
    if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoChanged(Text, FOldFeld.get(), true);
    FOldFeld->CopyValues(FAktFeld);
    if (TPreview* p = FAktFeld->Preview())
        p->Invalidate();
    LayoutModified = true;
    // The main window's commands and its "Aktuelles Objekt" follow the changed field.
    if (EditHelperHooks.CheckItems)
        EditHelperHooks.CheckItems();
}

void TFieldProps::UpdateLageGroesse()
{
    if (!FPropGrp_Aktuell)
        return;
    // A field placed with the mouse may have been taken over by another object under its ID: the panel
    // shows, and edits, the field the document holds and the main window calls current.
    TFeldBasis* akt = AktFeldHook ? AktFeldHook() : nullptr;
    if (!AktFeldAlive() || (akt && akt != FAktFeld)) {
        UpdateProps();
        return;
    }
    // A move or resize changes just the position values, so this one frame is refreshed and the
    // others keep their binding.
    if (TPropertyGroup* g = PropertyGroups()->Find(QStringLiteral("TFraLageGroesse")))
        if (auto* lg = dynamic_cast<TFraLageGroesse*>(g->PropFrame()))
            lg->Update();
    if (FHost)
        FHost->UpdateName();
}

// ---------------------------------------------------------------- frame services

void TFieldProps::RegisterFrameService(const QString& Name, TFrameService Service, std::function<void(QWidget*)> Run)
{
    // Stores the service under the frame's name without looking for the frame, so services and
    // frames can be registered in either order, and one frame can have several.
    FServices.push_back({Name, Service, std::move(Run)});
}

void TFieldProps::RunServices(TFrameService Service, bool Make)
{
    // A copy: a service may register further services.
    const std::vector<TServiceEntry> services = FServices;
    for (const TServiceEntry& e : services) {
        if (e.Service != Service || !e.Run)
            continue;
        TPropertyGroup* g = PropertyGroups()->Find(e.Name);
        if (!g)
            continue;
        // With Make the frame is created even if it was never shown, so the service reaches it
        // before its first show; without it, frames not yet made are passed over.
        if (Make)
            g->CreateFrame();
        if (QWidget* frame = g->PropFrame())
            e.Run(frame);
    }
}

void TFieldProps::UpdateQuelle() { RunServices(TFrameService::Quelle, true); }

void TFieldProps::UpdateSeriendruck() { RunServices(TFrameService::Seriendruck, true); }

// Acts only while the quantity text's list is the one shown, and leaves frames unmade that do not
// exist yet.
void TFieldProps::RichTextRefresh()
{
    if (!FPropGrp_Aktuell || FPropGrp_Aktuell != List(plMengenText))
        return;
    for (const TServiceEntry& e : FServices) {
        if (e.Service != TFrameService::RichTextFit || !e.Run)
            continue;
        if (TPropertyGroup* g = PropertyGroups()->Find(e.Name); g && g->PropFrame()) {
            QWidget* frame = g->PropFrame();
            // Posted to the frame instead of being run here. The function is captured as a copy,
            // because FServices may have been cleared by the time it runs.
            PostToControl(frame, [frame, run = e.Run] { run(frame); });
        }
    }
}

void TFieldProps::GetDisabledText(QString& HintText) const
{
    // Form type 18 is the diagonal stripe.
    constexpr int32_t DiagStreifen = 18;
    // Leaves HintText as it was unless the current field is a form of this type. The field is
    // checked for being alive before it is asked for its type.
    if (FAktFeld && AktFeldAlive() && FAktFeld->FeldType() == ftForm && FormArtHook &&
        FormArtHook(FAktFeld) == DiagStreifen)
        HintText = QStringLiteral("Option ist bei der Form\r\"Diagonaler Streifen\" nicht verfügbar!");
}

int32_t TFieldProps::GetCharCount() const
{
    // A field that has gone is replaced by null, which makes both casts fail and leads to the
    // count for an empty text at the end.
    const TFeldBasis* feld = AktFeldAlive() ? FAktFeld : nullptr;
    if (const auto* text = dynamic_cast<const TFeldTextBasis*>(feld))
        return VisibleCharCount(text->Text());
    if (const auto* grafikText = dynamic_cast<const TFeldGrafikText*>(feld))
        return VisibleCharCount(grafikText->Text());
    return VisibleCharCount(QString());
}

void TFieldProps::CreateGroups(QWidget* Owner)
{
    if (FGroupsCreated)
        return;
    // Set before the registrations, since these read Owner() right away and keep it for the frames
    // they make later.
    FOwner = Owner;
    FGroupsCreated = true;
    // These come before the kinds' own groups, and as the first registration of a name wins, a
    // kind cannot replace a frame registered here.
    RegisterPanelFrames(*this);
    RegisterBarcodePanelFrames(*this);
    // The groups the kinds bring along in their descriptions.
    for (const TFieldKind* kind : FieldKinds())
        if (kind->PanelGroups)
            kind->PanelGroups(*this);
}

// The stream carries no list names, so the lists must be read in exactly the order they were
// written, and the loop depends on the order of the enumeration. A list the file does not have
// must not be read; it keeps its defaults.
void TFieldProps::Read(TReader* Reader, int32_t Version, int32_t SubVersion)
{
    for (int32_t i = 0; i < plPassepartout; ++i)
        List(TPropList(i))->Read(Reader);
    // Files up to SubVersion 36 go straight on to the text list; from 37 on the passepartout's
    // list stands in between.
    if (SubVersion > 36)
        List(plPassepartout)->Read(Reader);
    ReadPrograms(Reader, Version);
}

// Version 20 holds text, the collective text and the four lists after it; 21 adds the variable
// text at the end; 22 drops the collective text and adds the two nutrition lists.
void TFieldProps::ReadPrograms(TReader* Reader, int32_t Version)
{
    List(plText)->Read(Reader);
    // The collective text of old files has no groups: every entry is dropped.
    if (Version < 22) {
        TFieldPropGroups sammel;
        // Read into an empty list just to move the stream past these entries.
        sammel.Read(Reader);
    }
    for (TPropList l : {plTabelle, plStrichcode, plCLP_GHS, pl2DBarcode})
        List(l)->Read(Reader);
    if (Version >= 21)
        List(plVarText)->Read(Reader);
    if (Version >= 22) {
        List(plNWKTabelle)->Read(Reader);
        List(plNWKTonne)->Read(Reader);
    }
}

// Writes the lists in the order of the enumeration, the base lists first. Read expects this same
// sequence, so a new or moved list needs a version test there.
void TFieldProps::Write(TWriter* Writer) const
{
    for (int32_t i = 0; i < BasePropListCount; ++i)
        List(TPropList(i))->Write(Writer);
    WritePrograms(Writer);
}

void TFieldProps::WritePrograms(TWriter* Writer) const
{
    for (int32_t i = BasePropListCount; i < PropListCount; ++i)
        List(TPropList(i))->Write(Writer);
}

TFieldProps& FieldProps()
{
    // The registry of frames is made before the panel's lists, so that at an exit that skips the
    // application's clean-up (the frames are freed then) the lists go first and the registry after them.
    RegistryRef();
    static TFieldProps props;
    return props;
}
