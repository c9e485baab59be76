// The document's nutrition data: the declaration's settings and the amounts per 100 of the nutrients
// with a unit, stored in the layout file after the layout root.
//
// Only the stored values so far: the nutrient texts, portion names and derived portion texts come with
// the nutrition fields.
#pragma once

#include "platform/rtl/Object.h"

#include <array>
#include <cstdint>

class TReader;
class TWriter;

class TNWKInfos : public TObject {
public:
    // Nutrients with a unit, in kind order; the two group entries store nothing.
    static constexpr int32_t AngabenMitEinheit = 39;

    bool MLiter = false;
    double Packung = 100;
    double Portion = 100;
    double PortAnt = 1;
    int32_t PortDezSt = 0;
    // The number of the portion name; 0 is "Portion".
    int32_t PortBez = 0;
    bool PortCirca = false;
    int32_t RMDezSt = 1;
    bool KleinFlaeche = false;
    bool IstGetraenk = false;
    bool Brennwert = false;
    bool DavonEinr = false;
    bool DavonSpiegel = false;
    std::array<double, AngabenMitEinheit> Menge100{};
    std::array<bool, AngabenMitEinheit> ImmerAnzeigen{};

    // The new-document reset; whether an entry is always shown is kept.
    void Clear();
    // FileVersion is the layout file's version: the always-shown flags come with version 24.
    void Read(TReader* Reader, int32_t FileVersion);
    void Write(TWriter* Writer) const;
};

TNWKInfos& NWKInfos();
