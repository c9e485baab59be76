/*
 * Fills the LayoutDienste table and the worker hook with lambdas. The table entries act directly
 * on the program-wide objects and counter arrays, while the hook builds a snapshot object. A
 * worker's Enter points its thread at that snapshot and Leave detaches it again, so Enter and
 * Leave have to run on the same thread and in pairs.
 */
#include "variables/LayoutDienste.h"

#include "document/layout/TGA_LayoutBlatt.h"
#include "document/layout/WorkerState.h"
#include "foundation/stream/ValueStream.h"
#include "variables/AutoText.h"
#include "variables/AutoTextState.h"
#include "variables/Seriendruck.h"
#include "variables/SeriendruckKopie.h"
#include "variables/Variablen.h"

namespace {

// The placeholders' state and the merge record in view, as a worker's paint reads them.
class TVariablenKopie final : public TWorkerState {
public:
    TVariablenKopie() : FAutoText(TakeAutoTextState()), FSeriendruck(SeriendruckKopie(SeriendruckInfo())) {}
    void Enter() const override
    {
        // The thread gets bare pointers into this object, so it must outlive the stretch between
        // Enter and Leave.
        SetThreadAutoTextState(FAutoText.get());
        SetThreadSeriendruckInfo(FSeriendruck.get());
    }
    void Leave() const override
    {
        SetThreadAutoTextState(nullptr);
        SetThreadSeriendruckInfo(nullptr);
    }

private:
    std::shared_ptr<const TAutoTextState> FAutoText;
    std::unique_ptr<TSeriendruckInfo> FSeriendruck;
};

} // namespace

void RegisterLayoutDienste()
{
    LayoutDienste.ReadSeriendruck = [](TReader* Reader) { SeriendruckInfo().Read(Reader, Reader->SubVersion()); };
    LayoutDienste.WriteSeriendruck = [](TWriter* Writer) { SeriendruckInfo().Write(Writer); };
    LayoutDienste.ReadVariablen = [](TReader* Reader) { Variablen().Read(Reader); };
    LayoutDienste.WriteVariablen = [](TWriter* Writer) { Variablen().Write(Writer); };
    // Index goes unchecked into five parallel arrays, so the caller must keep it in range.
    LayoutDienste.SetZaehler = [](int Index, int32_t Akt, int32_t Start, int32_t Ende, bool Speichern,
                                  int32_t Schritt) {
        AutoTextAktStand[Index] = Akt;
        AutoTextStartWert[Index] = Start;
        AutoTextEndWert[Index] = Ende;
        AutoTextWertSpeichern[Index] = Speichern;
        AutoTextSchrittweite[Index] = Schritt;
    };
    LayoutDienste.GetSchrittweite = [](int Index) { return AutoTextSchrittweite[Index]; };
    // Each call takes a new snapshot; later changes to the merge record need another call.
    TakeWorkerStateHook = [] { return std::make_shared<const TVariablenKopie>(); };
}
