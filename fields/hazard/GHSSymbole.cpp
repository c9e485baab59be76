/*
 * Builds the table of hazard pictograms and finds them by ID. The constructor of TGHSSymbole turns
 * the SymbolDefs rows into TGHSSymbol objects, and each of these loads its own PNG from the
 * resources while it is constructed. GlobalGHSSymbole hands out the one shared catalogue,
 * FindSymbol searches it, and DrawSymbol paints a loaded picture.
 */
#include "fields/hazard/GHSSymbole.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Image.h"

#include <QFile>

#include <algorithm>

namespace {

struct TSymbolDef {
    int32_t ID;
    const char* ResName;
    const char* Name;
};

// Rows must stay in ascending ID order, because FindSymbol does a binary search over them. A new
// row goes in at its sorted place, not at the end.
constexpr TSymbolDef SymbolDefs[] = {
    {1, "GHS01", "GHS01: z. B. Explosive Stoffe"},
    {2, "GHS02", "GHS02: z. B. Entzündbare Gase"},
    {3, "GHS03", "GHS03: z. B. Oxidierende Stoffe"},
    {4, "GHS04", "GHS04: Gase unter Druck"},
    {5, "GHS05", "GHS05: z. B. Ätzwirkung"},
    {6, "GHS06", "GHS06: Akute Toxizität"},
    {7, "GHS07", "GHS07: Achtung"},
    {8, "GHS08", "GHS08: Gesundheitsgefahr"},
    {9, "GHS09", "GHS09: Gefahr für die Umwelt"},
    {1110, "DIV11b", "Gefahrgutklasse 1.1"},
    {1120, "DIV12b", "Gefahrgutklasse 1.2"},
    {1130, "DIV13b", "Gefahrgutklasse 1.3"},
    {1140, "DIV14b", "Gefahrgutklasse 1.4"},
    {1150, "DIV15b", "Gefahrgutklasse 1.5"},
    {1160, "DIV16b", "Gefahrgutklasse 1.6"},
    {1210, "DIV21b", "Gefahrgutklasse 2.1"},
    {1211, "DIV21w", "Gefahrgutklasse 2.1"},
    {1220, "DIV22b", "Gefahrgutklasse 2.2"},
    {1221, "DIV22w", "Gefahrgutklasse 2.2"},
    {1230, "DIV23b", "Gefahrgutklasse 2.3"},
    {1300, "DIV30b", "Gefahrgutklasse 3"},
    {1301, "DIV30w", "Gefahrgutklasse 3"},
    {1410, "DIV41b", "Gefahrgutklasse 4.1"},
    {1420, "DIV42b", "Gefahrgutklasse 4.2"},
    {1430, "DIV43b", "Gefahrgutklasse 4.3"},
    {1431, "DIV43w", "Gefahrgutklasse 4.3"},
    {1510, "DIV51b", "Gefahrgutklasse 5.1"},
    {1520, "DIV52b", "Gefahrgutklasse 5.2"},
    {1521, "DIV52w", "Gefahrgutklasse 5.2"},
    {1610, "DIV61b", "Gefahrgutklasse 6.1"},
    {1800, "DIV80b", "Gefahrgutklasse 8"},
};

} // namespace

TGHSSymbol::TGHSSymbol(int32_t ID, const QString& Name, const QString& ResName)
    : FID(ID), FName(Name), FResName(ResName), FIsTransport(ID >= 1000)
{
    if (!ResName.isEmpty()) {
        QFile f(QStringLiteral(":/hazard/%1.png").arg(ResName));
        // If the resource cannot be opened, FImage stays null and DrawSymbol draws nothing.
        if (f.open(QIODevice::ReadOnly))
            FImage = std::make_unique<TGPImage>(f.readAll());
    }
}

// Defined here because the header only declares TGPImage, and unique_ptr needs the full type to
// delete it.
TGHSSymbol::~TGHSSymbol() = default;

void TGHSSymbol::DrawSymbol(TMyGraphics* Graphics, const TGPRectF& OutRect) const
{
    if (FImage)
        (void)Graphics->DrawImage(FImage.get(), OutRect);
}

TGHSSymbole::TGHSSymbole()
{
    for (const TSymbolDef& d : SymbolDefs)
        FSymbole.push_back(
            std::make_unique<TGHSSymbol>(d.ID, QString::fromUtf8(d.Name), QString::fromLatin1(d.ResName)));
}

TGHSSymbole::~TGHSSymbole() = default;

const TGHSSymbol* TGHSSymbole::FindSymbol(int32_t ID) const
{
    // Finds the first symbol whose ID is not below the wanted one, so the ID must still be
    // compared: 1215 lands on 1220 and gives null.
    const auto at = std::lower_bound(FSymbole.begin(), FSymbole.end(), ID,
                                     [](const std::unique_ptr<TGHSSymbol>& S, int32_t I) { return S->ID() < I; });
    return at != FSymbole.end() && (*at)->ID() == ID ? at->get() : nullptr;
}

const TGHSSymbole& GlobalGHSSymbole()
{
    static const TGHSSymbole catalogue;
    return catalogue;
}
