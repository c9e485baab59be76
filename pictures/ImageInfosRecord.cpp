// TImageInfos: the picture record of layout files, current and old forms.
#include "foundation/stream/ValueStream.h"
#include "pictures/ImageInfos.h"
#include "pictures/effects/BildEffekte.h"

// Puts out the source stage, the output stage and then the effects in chain order, the order in
// which Read takes them back. Read expects a Boolean before each stage and each effect; none is
// written here, so their own Write methods have to supply it.
void TImageInfos::Write(TWriter* Writer) const
{
    FOriginalBild->Write(Writer);
    FAusgabeBild->Write(Writer);
    for (const auto& effekt : FEffekte)
        effekt->Write(Writer);
    // Ends the effect list, since Read loops while the next Boolean is true. Two effects are read
    // as true, effect, true, effect, false.
    Writer->WriteBoolean(false);
}

void TImageInfos::Read(TReader* Reader, int32_t FileVers, bool PicOwner, bool VignettenInfos)
{
    if (FileVers <= 35) {
        ReadBis35(Reader, FileVers, PicOwner, VignettenInfos);
        return;
    }
    // Effects are appended below, so those already in the chain would otherwise stay in front of
    // the ones read.
    FEffekte.clear();
    if (Reader->ReadBoolean())
        FOriginalBild->Read(Reader, FileVers);
    if (Reader->ReadBoolean())
        FAusgabeBild->Read(Reader, FileVers);
    // An effect code outside the known ones raises the read error rather than reading on out of step.
    while (Reader->ReadBoolean())
        FEffekte.push_back(ReadBildFilter(Reader, FileVers, this));
    Invalidate();
    // Asked only now because the answer comes from the source stage, which has just been read.
    if (IsSerDruckImage())
        SerDruckImages().Add(this);
}

void TImageInfos::ReadBis35(TReader* Reader, int32_t FileVers, bool PicOwner, bool /*VignettenInfos*/)
{
    FEffekte.clear();
    // The source's old fields lie on both sides of the output stage's, so these three calls must
    // keep their order.
    FOriginalBild->ReadBis35A(Reader, FileVers, PicOwner);
    FAusgabeBild->ReadBis35(Reader, FileVers);
    FOriginalBild->ReadBis35B(Reader, FileVers);

    // Read early but appended last, so it is held here until the other effects are in the chain.
    std::unique_ptr<TBF_Transparenz> transparenz;
    if (FileVers >= 3 && Reader->ReadBoolean()) {
        transparenz = std::make_unique<TBF_Transparenz>(this);
        transparenz->ReadBis35(Reader, FileVers);
    } else {
        // Without transparency, values still follow in the record; they are read and dropped to
        // keep the stream in step. Below version 3 the condition reads no flag, so this Boolean is
        // the first value taken.
        Reader->ReadBoolean();
        if (FileVers >= 17) {
            Reader->ReadInt64();
            Reader->ReadInteger();
        } else
            Reader->ReadInteger();
    }

    bool grau = false;
    // These values mean "no effect" and stand when the record is too old to hold the setting. A
    // version 10 record leaves all of them and a deckungsgrad of 255, so only effectCode and
    // staerke can add an effect besides transparency.
    int32_t rot = 0, gruen = 0, blau = 0, kontrast = 0, helligkeit = 0, saettigung = 256;
    if (FileVers >= 13) {
        grau = Reader->ReadBoolean();
        rot = Reader->ReadInteger();
        gruen = Reader->ReadInteger();
        blau = Reader->ReadInteger();
        kontrast = Reader->ReadInteger();
        helligkeit = Reader->ReadInteger();
        saettigung = Reader->ReadInteger();
    }
    const int32_t deckungsgrad = FileVers >= 17 ? Reader->ReadInteger() : 255;
    int32_t effektCode = 0, staerke = 0;
    if (FileVers >= 8) {
        effektCode = Reader->ReadInteger();
        staerke = Reader->ReadInteger();
    }

    if (grau || rot != 0 || gruen != 0 || blau != 0) {
        auto farben = std::make_unique<TBF_Farben>(this);
        farben->SetGraustufen(grau);
        farben->SetAnteilRot(rot);
        farben->SetAnteilGruen(gruen);
        farben->SetAnteilBlau(blau);
        FEffekte.push_back(std::move(farben));
    }
    if (helligkeit != 0) {
        auto effekt = std::make_unique<TBF_Helligkeit>(this);
        effekt->SetHelligkeit(helligkeit);
        FEffekte.push_back(std::move(effekt));
    }
    if (saettigung != 256) {
        // A second TBF_Farben rather than a setting on the first, because the chain runs in order
        // and saturation has to follow brightness.
        auto farben = std::make_unique<TBF_Farben>(this);
        farben->SetSaettigung(saettigung);
        FEffekte.push_back(std::move(farben));
    }
    if (kontrast != 0) {
        auto effekt = std::make_unique<TBF_Helligkeit>(this);
        effekt->SetKontrast(kontrast);
        FEffekte.push_back(std::move(effekt));
    }
    if (auto effekt = CreateOldStrengthFilter(uint8_t(effektCode), this, staerke))
        FEffekte.push_back(std::move(effekt));
    if (deckungsgrad != 255) {
        auto effekt = std::make_unique<TBF_Deckungsgrad>(this);
        effekt->SetDeckungsgrad(deckungsgrad);
        FEffekte.push_back(std::move(effekt));
    }
    if (transparenz)
        FEffekte.push_back(std::move(transparenz));
    // The old settings come into the ranges the effects read theirs into.
    for (const auto& effekt : FEffekte)
        effekt->Bound();
    Invalidate();
}
