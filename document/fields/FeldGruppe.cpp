/*
 * Makes several layout fields behave as one: the group holds plain pointers to its members and
 * passes moves, resizes, layer changes and painting on to them. Members keep positions in the same
 * coordinates as the group, not relative to its corner, so each shift has to be applied to them
 * too. A file of sub-version 28 or later yields just member IDs, and UpdateGruppenFelder must run
 * once the fields exist to turn these into pointers. ChangeSize, PaintOnBitmap and EndChanging
 * share the geometry saved at the start of a resize. Members are created, found and deleted
 * through the document's field list.
 */
#include "document/fields/FeldGruppe.h"

#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/SysUtils.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>


namespace {

// Null when no document hook is set; each caller here has to handle that.
TFelder* DocumentFelder() { return GlobalFelderHook ? GlobalFelderHook() : nullptr; }

// Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2 and 3.5 becomes 4,
// where std::round would give 3 and 4.
float RoundEven(float V) { return std::nearbyint(V); }

[[noreturn]] void ZuTief() { throw EReadError(QStringLiteral("Fehler in Layout-Datei!")); }

// How many old group records are being read one inside the other on this thread.
thread_local int32_t VerschachtelteGruppen = 0;

} // namespace

// Counts the groups around a field by walking up. The walk stops at MaxGruppenTiefe + 1, so it
// ends even on a circular chain, and a result above the limit means too deep.
int32_t GruppenTiefe(const TFeldBasis* Feld)
{
    int32_t tiefe = 0;
    for (const TFeldBasis* g = Feld ? Feld->Gruppe() : nullptr; g && tiefe <= MaxGruppenTiefe; g = g->Gruppe())
        ++tiefe;
    return tiefe;
}

TFeldGruppe::TFeldGruppe(TPreview*) : TFeldBasis() { SetFeldType(ftGruppe); }

// The first field decides area, preview and layer. Fields lying in another area stay out of the
// group, and with an empty list no members or geometry are set.
TFeldGruppe::TFeldGruppe(const std::vector<TFeldBasis*>& Gruppe)
    : TFeldBasis(Gruppe.empty() ? nullptr : Gruppe.front()->Bereich(),
                 Gruppe.empty() ? nullptr : Gruppe.front()->Preview(), 0, 0)
{
    SetFeldType(ftGruppe);
    SetIstNeu(false);
    if (Gruppe.empty())
        return;
    TFeldBasis* ref = Gruppe.front();
    TLayer* layer = ref->Layer();
    TLayoutBereich* bereich = ref->Bereich();
    float left = ref->AbsPosX(), top = ref->AbsPosY();
    float right = left + ref->Width(), bottom = top + ref->Height();
    // The first field serves as reference for the group's place and must still be in the layer
    // here; the loop below takes it out.
    if (layer)
        layer->AddFeld(this, ref);
    else if (TFelder* felder = DocumentFelder())
        felder->Add(this);
    TFeldBasis::PutLayer(layer);
    const TGPRectF paint = bereich ? bereich->PaintRect() : TGPRectF{};
    const auto nimm = [&](TFeldBasis* feld) {
        FFelder.push_back(feld);
        left = std::min(left, feld->AbsPosX());
        top = std::min(top, feld->AbsPosY());
        right = std::max(right, feld->AbsPosX() + feld->Width());
        bottom = std::max(bottom, feld->AbsPosY() + feld->Height());
        // The absolute position is read before the reference modes are switched to absolute, and
        // is then stored relative to the paint area: 120 with paint.X = 20 becomes 100. Automatic
        // sizing goes off so that a member keeps the size the group gives it.
        const float x = feld->AbsPosX() - paint.X, y = feld->AbsPosY() - paint.Y;
        feld->PutRelXPos(rxpAbsolut);
        feld->PutRelYPos(rypAbsolut);
        feld->SetPosX(x);
        feld->SetPosY(y);
        feld->SetAutoHeight(false);
        feld->SetAutoWidth(false);
        feld->SetInspektorNode(nullptr);
    };
    if (layer) {
        // Walking the layer instead of the list passed in keeps the members in layer order. The
        // index stays put after a removal, because the next field has moved into that place.
        for (int32_t i = 0; i < layer->Count();) {
            TFeldBasis* feld = layer->GetFeld(i);
            if (feld == this || std::ranges::find(Gruppe, feld) == Gruppe.end() || feld->Bereich() != bereich) {
                ++i;
                continue;
            }
            nimm(feld);
            layer->DelFeld(feld);
            feld->SetGruppe(this);
        }
    } else {
        for (TFeldBasis* feld : Gruppe)
            if (feld->Bereich() == bereich) {
                nimm(feld);
                feld->SetGruppe(this);
            }
    }
    // Set raw, because PutPosX and PutWidth would shift and scale members that already stand where
    // they belong. Edges at 120 and 200 with paint.X = 20 give position 100 and width 80.
    SetRawGeometry(left - paint.X, top - paint.Y, right - left, bottom - top);
    RecalcRects();
    SetChanging(false);
}

// Takes over the base values but no members; FFelder starts empty, so two groups never point to
// the same fields this way.
TFeldGruppe::TFeldGruppe(const TFeldBasis* Source) : TFeldBasis(Source) {}

TFeldGruppe::TFeldGruppe(const TFeldBasis* Source, float OffsetX, float OffsetY) : TFeldBasis(Source, OffsetX, OffsetY)
{
    const auto* quelle = dynamic_cast<const TFeldGruppe*>(Source);
    TFelder* felder = DocumentFelder();
    if (!quelle || !felder)
        return;
    // Each copy is a field of its own in the document's list, so changing the new group leaves the
    // source's members alone. A member that yields no copy is left out.
    for (TFeldBasis* feld : quelle->FFelder)
        if (TFeldBasis* kopie = felder->CopyFeld(feld, OffsetX, OffsetY)) {
            felder->Add(kopie);
            FFelder.push_back(kopie);
        }
}

// Destroying the group does not touch its members; removing them along with it is the job of
// BeforeDelete.
TFeldGruppe::~TFeldGruppe() = default;

// Dissolves the group: its members go to the active layer, starting at the index the group had,
// and become selected. Counting the index up keeps their order, so members of a group at 3 are
// inserted at 3, 4 and so on. A group in no layer passes -1 for each of them.
TFeldBasis* TFeldGruppe::MoveObjects()
{
    TLayer* ziel = AktLayer();
    int32_t pos = Layer() ? Layer()->IndexOfFeld(this) : -1;
    for (TFeldBasis* feld : FFelder) {
        feld->SetGruppe(nullptr);
        if (ziel) {
            ziel->InsertFeld(feld, pos);
            if (pos >= 0)
                ++pos;
        }
        feld->PutSelected(true);
    }
    TFeldBasis* erstes = FFelder.empty() ? nullptr : FFelder.front();
    // Emptied so that deleting the group afterwards does not take the released fields with it.
    FFelder.clear();
    return erstes;
}

QString TFeldGruppe::CalcFeldName() const
{
    return QStringLiteral("Gruppe (%1)").arg(CountNoun(Count(), QStringLiteral("Objekt"), QStringLiteral("Objekte")));
}

void TFeldGruppe::PutBereich(TLayoutBereich* Value)
{
    if (Value == Bereich())
        return;
    for (TFeldBasis* feld : FFelder)
        feld->SetBereich(Value);
    TFeldBasis::PutBereich(Value);
}

void TFeldGruppe::PutLayer(TLayer* Value)
{
    if (Value == Layer())
        return;
    TFeldBasis::PutLayer(Value);
    for (TFeldBasis* feld : FFelder)
        feld->SetLayer(Value);
}

void TFeldGruppe::PutPosX(float Value)
{
    if (Value == PosX())
        return;
    // The base stores the new value last, as PosX must still be the old one here. Moving the group
    // from 100 to 130 takes a member from 110 to 140.
    const float delta = Value - PosX();
    for (TFeldBasis* feld : FFelder)
        feld->SetPosX(feld->PosX() + delta);
    TFeldBasis::PutPosX(Value);
}

void TFeldGruppe::PutPosY(float Value)
{
    if (Value == PosY())
        return;
    const float delta = Value - PosY();
    for (TFeldBasis* feld : FFelder)
        feld->SetPosY(feld->PosY() + delta);
    TFeldBasis::PutPosY(Value);
}

void TFeldGruppe::PutWidth(float Value)
{
    if (Value == Width())
        return;
    // Members keep their share of the group, measured against the old width, which is why the base
    // call comes last. With the group at 100 and its width going from 200 to 300, a member at 150
    // with width 40 moves to 175 and becomes 60 wide. A group of zero width has no ratio, so its
    // members stay as they are.
    if (Width() > 0)
        for (TFeldBasis* feld : FFelder) {
            feld->SetPosX(PosX() + (feld->PosX() - PosX()) / Width() * Value);
            feld->SetWidth(feld->Width() / Width() * Value);
        }
    TFeldBasis::PutWidth(Value);
}

void TFeldGruppe::PutHeight(float Value)
{
    if (Value == Height())
        return;
    if (Height() > 0)
        for (TFeldBasis* feld : FFelder) {
            feld->SetPosY(PosY() + (feld->PosY() - PosY()) / Height() * Value);
            feld->SetHeight(feld->Height() / Height() * Value);
        }
    TFeldBasis::PutHeight(Value);
}

void TFeldGruppe::_Read(TReader* Reader)
{
    TFeldBasis::_Read(Reader);
    FFelder.clear();
    FFelderIDs.clear();
    // Older files hold whole member fields inside the group record; later ones hold a list of IDs.
    if (Reader->SubVersion() < 28) {
        ReadNested(Reader);
        return;
    }
    // A true flag announces one ID and false ends the list. The IDs are just collected, since
    // their fields may not have been read yet.
    while (Reader->ReadBoolean())
        FFelderIDs.push_back(Reader->ReadInteger());
}

void TFeldGruppe::ReadNested(TReader* Reader)
{
    TFelder* felder = DocumentFelder();
    if (!felder)
        throw EReadError(QStringLiteral("Unbekannter Feldtyp!"));
    // Each level reads the next one inside itself: a file of thousands of levels would use up the stack.
    if (VerschachtelteGruppen >= MaxGruppenTiefe)
        ZuTief();
    ++VerschachtelteGruppen;
    // Lowers the counter on an exception as well; otherwise one failed load would leave less depth
    // for later ones on this thread.
    const auto ebene = qScopeGuard([] { --VerschachtelteGruppen; });
    const int32_t count = Reader->ReadInteger();
    for (int32_t i = 0; i < count; ++i) {
        // Owned here until it is complete, so an exception while reading frees the field.
        std::unique_ptr<TFeldBasis> feld(felder->CreateFeld(Reader->ReadInteger()));
        feld->_Read(Reader);
        // Runs after the field's own values, for kinds that keep more data inline, such as the
        // metafile of an old graphic field.
        if (const TFeldKlasse* klasse = FindFeldKlasse(feld->FeldType()); klasse && klasse->ReadNested)
            klasse->ReadNested(feld.get(), Reader);
        TFeldBasis* member = feld.get();
        if (Reader->SubVersion() < 20)
            felder->ConvertOldText(member);
        // A converted member replaces the text field it was made of.
        if (member == feld.get())
            feld.release();
        else
            feld.reset();
        member->SetGruppe(this);
        FFelder.push_back(member);
        felder->Add(member);
    }
}

void TFeldGruppe::_Write(TWriter* Writer)
{
    WriteFeldKopf(Writer);
    TFeldBasis::_Write(Writer);
    // Members 7 and 9 are written as true, 7, true, 9, false, which is the list _Read expects from
    // sub-version 28 on.
    for (const TFeldBasis* feld : FFelder) {
        Writer->WriteBoolean(true);
        Writer->WriteInteger(feld->ID());
    }
    Writer->WriteBoolean(false);
}

void TFeldGruppe::_WritePrint(TWriter* Writer)
{
    Writer->WriteInteger(FeldTypeCode(ftGruppe));
    TFeldBasis::_WritePrint(Writer);
    // Here a count and the complete members follow instead of IDs, so a reader of this data need
    // not look them up elsewhere.
    Writer->WriteInteger(Count());
    for (TFeldBasis* feld : FFelder)
        feld->_Write(Writer);
}

// Turns the collected IDs into members and returns how many were refused. IDs without a field are
// passed over and not counted. The list is cleared at the end, so a second call returns 0.
int32_t TFeldGruppe::UpdateGruppenFelder()
{
    if (FFelderIDs.empty())
        return 0;
    TFelder* felder = DocumentFelder();
    int32_t verworfen = 0;
    // The members form a tree: a field joins when it is in no group yet and this group does not stand
    // in it. Every accepted member has one group, so the walk up ends at a field of no group.
    const auto stehtIn = [this](const TFeldBasis* Feld) {
        int32_t stufen = 0;
        for (const TFeldBasis* g = this; g; g = g->Gruppe()) {
            if (g == Feld)
                return true;
            if (++stufen > MaxGruppenTiefe)
                ZuTief();
        }
        return false;
    };
    for (int32_t id : FFelderIDs) {
        TFeldBasis* feld = felder ? felder->Find(id) : nullptr;
        if (!feld)
            continue;
        // An ID listed twice joins once and is refused the second time, because the field then has
        // a group. The walk in stehtIn starts at this group, so its own ID is refused too.
        if (feld->Gruppe() || stehtIn(feld)) {
            ++verworfen;
            continue;
        }
        feld->SetGruppe(this);
        FFelder.push_back(feld);
    }
    FFelderIDs.clear();
    return verworfen;
}

int32_t TFeldGruppe::AnzFelder(bool SubFelder) const
{
    if (!SubFelder)
        return Count();
    int32_t n = 0;
    // A nested group adds the sum of its members and not itself: two plain fields that count 1
    // each and a group of three such fields give 5, against a direct count of 3.
    for (const TFeldBasis* feld : FFelder)
        n += feld->AnzFelder(true);
    return n;
}

void TFeldGruppe::BeforeDelete()
{
    std::vector<TFeldBasis*> felder;
    // The group's list is emptied before anything is deleted, so the loop runs over a local copy
    // that no callback into the group can change. While the whole document list is being cleared,
    // the members are not deleted from here.
    felder.swap(FFelder);
    if (FelderClearing)
        return;
    if (TFelder* list = DocumentFelder())
        for (TFeldBasis* feld : felder)
            list->Delete(feld);
}

void TFeldGruppe::FreeMoveBitmap()
{
    for (TFeldBasis* feld : FFelder)
        feld->FreeMoveBitmap();
}

void TFeldGruppe::FreeShowBitmap()
{
    for (TFeldBasis* feld : FFelder)
        feld->FreeShowBitmap();
}

void TFeldGruppe::ChangePos(float DeltaX, float DeltaY, bool CanFlip)
{
    if (DeltaX == 0 && DeltaY == 0)
        return;
    TFeldBasis::ChangePos(DeltaX, DeltaY, CanFlip);
    for (TFeldBasis* feld : FFelder)
        feld->ChangePos(DeltaX, DeltaY, CanFlip);
}

void TFeldGruppe::ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip)
{
    if (dx == 0 && dy == 0)
        return;
    // Saved on the first step only; later steps of the same resize must not overwrite the start
    // values that ScaleMember measures from.
    if (!Changing()) {
        FOldPosX = PosX();
        FOldPosY = PosY();
        FOldWidth = Width();
        FOldHeight = Height();
    }
    const TGPRectF alt = WinRect();
    TFeldBasis::ChangeSize(dx, dy, SizeTypeSet, CanFlip);
    const TGPRectF neu = WinRect();
    for (TFeldBasis* feld : FFelder) {
        TGPRectF r = feld->WinRect();
        if (alt.Width > 0) {
            // Keeps the member's share of the window rectangle: if the group stays at 10 and grows
            // from 100 to 150, a member at 30 with width 20 goes to 40 with width 30. The layout
            // sizes follow in EndChanging.
            r.X = neu.X + (r.X - alt.X) / alt.Width * neu.Width;
            r.Width = neu.Width / alt.Width * r.Width;
        }
        if (alt.Height > 0) {
            r.Y = neu.Y + (r.Y - alt.Y) / alt.Height * neu.Height;
            r.Height = neu.Height / alt.Height * r.Height;
        }
        feld->ChangeWinRect(r.X, r.Y, r.Width, r.Height);
    }
}

void TFeldGruppe::EndChanging(bool DoOffset)
{
    if (!SizeChanged()) {
        TFeldBasis::EndChanging(DoOffset);
        return;
    }
    // The base has to finish first, since ScaleMember works with the group's final position and
    // size.
    TFeldBasis::EndChanging(DoOffset);
    for (TFeldBasis* feld : FFelder)
        ScaleMember(feld);
    // With zero here ScaleMember does nothing, so PaintOnBitmap shows the members unscaled until
    // the next resize.
    FOldWidth = 0;
    FOldHeight = 0;
}

void TFeldGruppe::ScaleMember(TFeldBasis* Feld) const
{
    if (FOldWidth > 0) {
        // With the group at 100 and its width going from 200 to 250, a member at 140 with width 41
        // gets round(51.25) = 51 and position 100 + 50 = 150.
        Feld->SetWidth(RoundEven(Feld->Width() / FOldWidth * Width()));
        Feld->SetPosX(PosX() + RoundEven((Feld->PosX() - FOldPosX) / FOldWidth * Width()));
    }
    if (FOldHeight > 0) {
        Feld->SetHeight(RoundEven(Feld->Height() / FOldHeight * Height()));
        Feld->SetPosY(PosY() + RoundEven((Feld->PosY() - FOldPosY) / FOldHeight * Height()));
    }
}

bool TFeldGruppe::AnyMember(bool (TFeldBasis::*Query)() const) const
{
    // An overridden query is still dispatched through the member pointer, so a nested group asks
    // its own members. An empty group answers false.
    return std::ranges::any_of(FFelder, [Query](const TFeldBasis* f) { return (f->*Query)(); });
}

bool TFeldGruppe::IsSpecial() const { return AnyMember(&TFeldBasis::IsSpecial); }

bool TFeldGruppe::UseDatenquelle() const { return AnyMember(&TFeldBasis::UseDatenquelle); }

bool TFeldGruppe::UseOLEObjects() const { return AnyMember(&TFeldBasis::UseOLEObjects); }

void TFeldGruppe::Paint(TMyGraphics* Graphics)
{
    for (TFeldBasis* feld : FFelder)
        feld->Paint(Graphics);
    RecalcRects();
}

void TFeldGruppe::PaintOnBitmap(TMyGraphics* Graphics)
{
    // The renderer puts the origin at the centre of the group; members are placed from its corner.
    const TGPRectF gruppe = RotBounds();
    Graphics->TranslateTransform(-gruppe.Width / 2, -gruppe.Height / 2);
    for (TFeldBasis* feld : FFelder) {
        // Undoes each member's shift, so that the next one is placed from the group's corner
        // again.
        TGraphicsStateGuard guard(Graphics);
        const float x = feld->PosX(), y = feld->PosY(), w = feld->Width(), h = feld->Height();
        // A pending resize shows the members as they will be once it ends; they are put back after.
        const auto zurueck = qScopeGuard([&] {
            feld->SetPosX(x);
            feld->SetPosY(y);
            feld->SetWidth(w);
            feld->SetHeight(h);
        });
        ScaleMember(feld);
        // The relative rectangle must match the scaled size, because members draw into it.
        feld->UpdateRelRect();
        const TGPRectF r = feld->RotBounds();
        // Moves the origin to the member's centre, where its own PaintOnBitmap expects it: with
        // the group at 100, a member at 150 with width 40 is centred 150 - 100 + 20 = 70 from the
        // corner.
        Graphics->TranslateTransform(r.X - gruppe.X + r.Width / 2, r.Y - gruppe.Y + r.Height / 2);
        feld->PaintOnBitmap(Graphics);
    }
}

void TFeldGruppe::CreateMoveBitmap(TMyGraphics* Graphics, bool LineMoving)
{
    for (TFeldBasis* feld : FFelder)
        feld->CreateMoveBitmap(Graphics, LineMoving);
}

void TFeldGruppe::PaintMoveBitmap(TMyGraphics* Graphics, int32_t Zoom)
{
    for (TFeldBasis* feld : FFelder)
        feld->PaintMoveBitmap(Graphics, Zoom);
}

void TFeldGruppe::ResetPaths()
{
    for (TFeldBasis* feld : FFelder)
        feld->ResetPaths();
}

void TFeldGruppe::ResetTextChars()
{
    for (TFeldBasis* feld : FFelder)
        feld->ResetTextChars();
}

void TFeldGruppe::UpdateSDInfos()
{
    for (TFeldBasis* feld : FFelder)
        feld->UpdateSDInfos();
}

void RegisterFeldGruppe()
{
    // Area and position are dropped, as a new group gets its geometry from reading. No nested hook
    // is needed either: _Read itself descends into old group records.
    RegisterFeldKlasse(ftGruppe,
                       {[](TLayoutBereich*, TPreview* Preview, float, float) { return new TFeldGruppe(Preview); },
                        [](const TFeldBasis* S) { return new TFeldGruppe(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldGruppe(S, X, Y); },
                        {}});
}
