#include "variables/LayoutDienste.h"

#include "document/layout/TGA_LayoutBlatt.h"
#include "foundation/stream/ValueStream.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"
#include "variables/Variablen.h"

void RegisterLayoutDienste()
{
    LayoutDienste.ReadSeriendruck = [](TReader* Reader) { SeriendruckInfo().Read(Reader, Reader->SubVersion()); };
    LayoutDienste.WriteSeriendruck = [](TWriter* Writer) { SeriendruckInfo().Write(Writer); };
    LayoutDienste.ReadVariablen = [](TReader* Reader) { Variablen().Read(Reader); };
    LayoutDienste.WriteVariablen = [](TWriter* Writer) { Variablen().Write(Writer); };
    LayoutDienste.SetZaehler = [](int Index, int32_t Akt, int32_t Start, int32_t Ende, bool Speichern,
                                  int32_t Schritt) {
        AutoTextAktStand[Index] = Akt;
        AutoTextStartWert[Index] = Start;
        AutoTextEndWert[Index] = Ende;
        AutoTextWertSpeichern[Index] = Speichern;
        AutoTextSchrittweite[Index] = Schritt;
    };
    LayoutDienste.GetSchrittweite = [](int Index) { return AutoTextSchrittweite[Index]; };
}
