#include "fields/nutrition/NWKInfos.h"

#include "foundation/stream/ValueStream.h"

void TNWKInfos::Clear()
{
    MLiter = false;
    Packung = 100;
    Portion = 100;
    PortAnt = 1;
    PortDezSt = 0;
    PortBez = 0;
    PortCirca = false;
    RMDezSt = 1;
    KleinFlaeche = IstGetraenk = Brennwert = DavonEinr = DavonSpiegel = false;
    Menge100.fill(0);
}

void TNWKInfos::Read(TReader* Reader, int32_t FileVersion)
{
    MLiter = Reader->ReadBoolean();
    Packung = Reader->ReadFloat();
    Portion = Reader->ReadFloat();
    PortAnt = Reader->ReadFloat();
    PortDezSt = Reader->ReadInteger();
    PortBez = Reader->ReadInteger();
    PortCirca = Reader->ReadBoolean();
    RMDezSt = Reader->ReadInteger();
    KleinFlaeche = Reader->ReadBoolean();
    IstGetraenk = Reader->ReadBoolean();
    Brennwert = Reader->ReadBoolean();
    DavonEinr = Reader->ReadBoolean();
    DavonSpiegel = Reader->ReadBoolean();
    for (int32_t i = 0; i < AngabenMitEinheit; ++i) {
        Menge100[i] = Reader->ReadFloat();
        if (FileVersion >= 24)
            ImmerAnzeigen[i] = Reader->ReadBoolean();
    }
}

void TNWKInfos::Write(TWriter* Writer) const
{
    Writer->WriteBoolean(MLiter);
    Writer->WriteFloat(Packung);
    Writer->WriteFloat(Portion);
    Writer->WriteFloat(PortAnt);
    Writer->WriteInteger(PortDezSt);
    Writer->WriteInteger(PortBez);
    Writer->WriteBoolean(PortCirca);
    Writer->WriteInteger(RMDezSt);
    Writer->WriteBoolean(KleinFlaeche);
    Writer->WriteBoolean(IstGetraenk);
    Writer->WriteBoolean(Brennwert);
    Writer->WriteBoolean(DavonEinr);
    Writer->WriteBoolean(DavonSpiegel);
    for (int32_t i = 0; i < AngabenMitEinheit; ++i) {
        Writer->WriteFloat(Menge100[i]);
        Writer->WriteBoolean(ImmerAnzeigen[i]);
    }
}

TNWKInfos& NWKInfos()
{
    static TNWKInfos infos;
    return infos;
}
