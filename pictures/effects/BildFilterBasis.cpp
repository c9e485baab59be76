// TBildFilterBasis: the shared record header, the effect menu and reading one effect record.
#include "pictures/effects/BildFilterBasis.h"

#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Image.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include <iterator>

TBildFilterBasis::TBildFilterBasis(TBildFilterTyp FilterTyp, TImageInfos* Parent)
    : FFilterTyp(FilterTyp), FParent(Parent)
{
}

void TBildFilterBasis::Read(TReader*, int32_t) {}

// These two values open each effect record. The True tells the loop over the chain that a record
// follows, ReadBildFilter then takes the code, and the effect's own Read takes the rest. Subclass
// parameters must therefore come after this call.
void TBildFilterBasis::Write(TWriter* Writer) const
{
    Writer->WriteBoolean(true);
    Writer->WriteInteger(int32_t(FFilterTyp));
}

std::unique_ptr<TGPBitmap> TBildFilterBasis::Apply(std::unique_ptr<TGPBitmap> Source) { return Source; }

std::unique_ptr<TGPBitmap> TBildFilterBasis::ApplyTo(const TGPBitmap* Source)
{
    // Apply may change or free the bitmap it is given, so it gets a copy of its own and the
    // caller's Source stays as it was.
    return Apply(std::make_unique<TGPBitmap>(Source));
}

void TBildFilterBasis::Assign(const TBildFilterBasis* Source)
{
    // A null Source changes nothing. FParent is left alone, so the object stays with its own
    // picture.
    if (Source)
        FFilterTyp = Source->FFilterTyp;
}

namespace {

struct TEffektMenuEntry {
    const char* Caption;
    TBildFilterTyp Code;
};

// Alphabetical by caption, as the user looks for them.
const TEffektMenuEntry EffektMenuEntries[] = {
    {"Abschwächen", bft_Soften},
    {"Abstrakte Farben", bft_AbstractColors},
    {"Bewegung", bft_Motion},
    {"Buntglas Mosaik", bft_StainedGlass},
    {"Cartoon-artig", bft_Cartoon},
    {"Deckungsgrad", bft_Deckungsgrad},
    {"Dilatation (Ausdehnung) und Erosion", bft_DilateAndErode},
    {"Dreiecks-Kräuselung", bft_RippleTri},
    {"Farbe ersetzen", bft_ColorSubstitution},
    {"Farben / Graustufen", bft_Farben},
    {"Farbige Alterung (Sepia)", bft_SepiaColor},
    {"Farbiges Rauschen", bft_NoiseColor},
    {"Farbenmittelwert", bft_ColorAverage},
    {"Farbkanäle tauschen / verschieben", bft_SwapColors},
    {"Farbverfälschung", bft_Posterize},
    {"Gaußsche Unschärfe", bft_GaussianBlur},
    {"Graues Rauschen", bft_NoiseMono},
    {"Helligkeit / Kontrast", bft_Helligkeit},
    {"Hochpass-Filter", bft_HighPass},
    {"Kanten hervorheben", bft_EdgeDetection},
    {"Monochrome Alterung (Sepia)", bft_SepiaMono},
    {"Mosaik", bft_Mosaik},
    {"Negativ (invertieren)", bft_Inverse},
    {"Ölgemälde", bft_OilPainting},
    {"Relief", bft_Emboss},
    {"Sägezahn-Kräuselung", bft_RippleTooth},
    {"Schärfen", bft_Sharpen},
    {"Solarisation", bft_Solarise},
    {"Solarisation (je Farbkanal)", bft_Solarise3},
    {"Transparenz", bft_Transparenz},
    {"Unscharfe Weichzeichnung", bft_FuzzyBlur},
    {"Verschmiert", bft_Triangle},
    {"Verwackelt", bft_SplitBlur},
    {"Verwischt", bft_Blur},
    {"Verzeichnung", bft_Distortion},
    {"Zufällige Kräuselung", bft_RippleRandom},
    {"Zweifarbig", bft_Bitonal},
};
// Codes 2 to 38 make 38 - 2 + 1 = 37 entries. Raising LastEffektCode without adding a menu entry
// stops the build here. Only the counts are compared, not the codes.
static_assert(std::size(EffektMenuEntries) == LastEffektCode - FirstEffektCode + 1);

} // namespace

void TBildFilterBasis::CreatePopupMenu(QMenu* Items, const TEffektMenuClick& ClickProc)
{
    for (const TEffektMenuEntry& entry : EffektMenuEntries) {
        QAction* item = Items->addAction(QString::fromUtf8(entry.Caption));
        item->setData(int32_t(entry.Code));
        // The lambda keeps its own copy of ClickProc, so the caller's function object may go away.
        // With Items as context the connection ends when the menu is destroyed. An empty ClickProc
        // still gives the entries, but unconnected.
        if (ClickProc)
            QObject::connect(item, &QAction::triggered, Items, [item, ClickProc] { ClickProc(item); });
    }
}

std::unique_ptr<TBildFilterBasis> ReadBildFilter(TReader* Reader, int32_t FileVers, TImageInfos* Parent)
{
    // The code stays a 32-bit integer up to the factory. Cast to the 8-bit enum first, a damaged
    // value such as 258 would turn into 2 and pass as a real effect.
    const int32_t code = Reader->ReadInteger();
    std::unique_ptr<TBildFilterBasis> effekt = CreateBildFilter(code, Parent);
    // ReadError raises, so the call of Read below has an object to work on. If Read raises in
    // turn, the unique_ptr frees the half-read effect.
    if (!effekt)
        TReader::ReadError();
    effekt->Read(Reader, FileVers);
    return effekt;
}
