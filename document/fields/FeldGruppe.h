// The group field: binds fields of one label region so that they are selected, moved, sized and
// painted as one object. The document's field list owns the members; the group refers to them and
// stands in the layer in their place.
#pragma once

#include "document/fields/FeldBasis.h"

#include <variant>
#include <utility>
#include <vector>

// The most groups a field may stand in, one inside the other. The editor makes a few levels; a file
// with more is damaged and refused, since reading, painting and deleting go down one level a call.
inline constexpr int32_t MaxGruppenTiefe = 100;
// The number of groups Feld stands in (its group, that group's group …), counted up to
// MaxGruppenTiefe + 1.
int32_t GruppenTiefe(const TFeldBasis* Feld);

class TFeldGruppe : public TFeldBasis {
public:
    // An empty group, read next from a stream.
    explicit TFeldGruppe(TPreview* Preview);
    // Groups the fields of the reference field's region among Gruppe (first entry: the reference).
    explicit TFeldGruppe(const std::vector<TFeldBasis*>& Gruppe);
    // Clone: same ID, no members.
    explicit TFeldGruppe(const TFeldBasis* Source);
    // Copy: the members are copied with the offset and added to the document.
    TFeldGruppe(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldGruppe() override;

    int32_t Count() const { return static_cast<int32_t>(FFelder.size()); }
    TFeldBasis* GetFeld(int32_t Index) const { return FFelder.at(static_cast<size_t>(Index)); }
    const std::vector<TFeldBasis*>& Felder() const { return FFelder; }
    void AddFeld(TFeldBasis* Feld) { FFelder.push_back(Feld); }
    void ClearFelder() { FFelder.clear(); }
    // The member IDs read from a stream and not yet resolved; the group forgets them.
    std::vector<int32_t> TakeFelderIDs() { return std::exchange(FFelderIDs, {}); }
    // Puts the members onto the active layer at the group's place and returns the first one.
    TFeldBasis* MoveObjects();

    // ---- virtual operations
    QString CalcFeldName() const override;
    QString GetText(int32_t, bool) const override { return CalcFeldName(); }
    void PutBereich(TLayoutBereich* Value) override;
    void PutHeight(float Value) override;
    void PutLayer(TLayer* Value) override;
    void PutPosX(float Value) override;
    void PutPosY(float Value) override;
    void PutWidth(float Value) override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    void _WritePrint(TWriter* Writer) override;
    int32_t AnzFelder(bool SubFelder) const override;
    void BeforeDelete() override;
    void FreeMoveBitmap() override;
    void FreeShowBitmap() override;
    void ChangePos(float DeltaX, float DeltaY, bool CanFlip) override;
    void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool CanFlip) override;
    void EndChanging(bool DoOffset) override;
    using TFeldBasis::EndChanging;
    bool IsSpecial() const override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void CreateMoveBitmap(TMyGraphics* Graphics, bool LineMoving) override;
    void PaintMoveBitmap(TMyGraphics* Graphics, int32_t Zoom) override;
    void ResetPaths() override;
    void ResetTextChars() override;
    int32_t UpdateGruppenFelder() override;
    void UpdateSDInfos() override;
    bool UseDatenquelle() const override;
    bool UseOLEObjects() const override;

private:
    bool AnyMember(bool (TFeldBasis::*Query)() const) const;
    void ReadNested(TReader* Reader);
    // Scales a member as the end of a pending resize does.
    void ScaleMember(TFeldBasis* Feld) const;

    std::vector<TFeldBasis*> FFelder;
    // Member IDs read from a stream, until the whole field list is there.
    std::vector<int32_t> FFelderIDs;
    float FOldPosX = 0;
    float FOldPosY = 0;
    float FOldWidth = 0;
    float FOldHeight = 0;
};

void RegisterFeldGruppe();
