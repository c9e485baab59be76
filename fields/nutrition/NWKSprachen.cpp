/*
 * Builds one shared list of language entries on first use and hands out pointers to them. The
 * constructor creates the entries in number order, fills their terms and origins from a
 * tab-separated resource, and then sorts a second list of borrowed pointers by display name.
 * Lookups by number and the filled string lists give out these same pointers, so callers can
 * compare entries by address.
 */
#include "fields/nutrition/NWKSprachen.h"

#include "platform/rtl/Lists.h"

#include <QFile>

#include <algorithm>

namespace {

// The order must match TNWKSprache: index i belongs to language number i + 1, so "Bulgarisch (BG)"
// at index 1 is number 2.
const char* const SprachNamen[NWKSprachenAnzahl] = {
    "Deutsch (DE)",       "Bulgarisch (BG)",  "Dänisch (DA)",      "Englisch (EN)",    "Estnisch (ET)",
    "Finnisch (FI)",      "Französisch (FR)", "Griechisch (EL)",   "Irisch (GA)",      "Italienisch (IT)",
    "Lettisch (LV)",      "Litauisch (LT)",   "Maltesisch (MT)",   "Niederländisch (NL)", "Polnisch (PL)",
    "Portugiesisch (PT)",  "Rumänisch (RO)",   "Schwedisch (SV)",   "Slowakisch (SK)",  "Slowenisch (SL)",
    "Spanisch (ES)",      "Tschechisch (CS)", "Ungarisch (HU)"};

// Display names compare as UTF-16 code units with only a to z folded to capitals; no locale.
bool NameVor(const QString& a, const QString& b)
{
    // Umlauts stay unfolded and sort behind the letters: in "Deutsch" the e becomes E (69), in
    // "Dänisch" the ä stays 228, so Deutsch comes first.
    auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = fold(a[i]), y = fold(b[i]);
        if (x != y)
            return x < y;
    }
    // A name that begins the other one sorts first; equal names give false both ways, as the sort
    // requires.
    return a.size() < b.size();
}

TNWKBegriffHerkunft HerkunftVon(const QString& Text)
{
    if (Text == QLatin1String("section"))
        return nbhVorgabe;
    if (Text == QLatin1String("regulation"))
        return nbhVerordnung;
    if (Text == QLatin1String("suggestion"))
        return nbhVorschlag;
    if (Text == QLatin1String("fallback"))
        return nbhErsatz;
    // An unknown origin word counts as provisional, so a typing error cannot mark a term as
    // checked.
    return nbhTaxonomie;
}

} // namespace

TNWKSprachenInfo::TNWKSprachenInfo(TNWKSprache Sprache, const QString& Name) : FSprache(Sprache), FName(Name) {}

QString TNWKSprachenInfo::GetBegriff(TNWKAngabenArt Art) const
{
    // Guards the array against a key cast from a number of 47 or more.
    return Art < NWKBegriffeAnzahl ? FBegriffe[Art] : QString();
}

TNWKBegriffHerkunft TNWKSprachenInfo::GetHerkunft(TNWKAngabenArt Art) const
{
    return Art < NWKBegriffeAnzahl ? FHerkunft[Art] : nbhTaxonomie;
}

TNWKSprachen::TNWKSprachen()
{
    FKeine = std::make_unique<TNWKSprachenInfo>(nwkKeine, QStringLiteral("(Keine ausgewählt)"));
    for (int32_t i = 0; i < NWKSprachenAnzahl; ++i)
        FListe.push_back(std::make_unique<TNWKSprachenInfo>(static_cast<TNWKSprache>(i + 1),
                                                            QString::fromUtf8(SprachNamen[i])));

    // One line per cell: key ordinal, language number, origin, term. The table is built into the
    // program, so a line that does not fit is a fault of the build and is skipped.
    QFile file(QStringLiteral(":/nutrition/NWKBegriffe.tsv"));
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList cells = line.split(QLatin1Char('\t'));
            if (cells.size() != 4)
                continue;
            const int art = cells[0].toInt();
            const int sprache = cells[1].toInt();
            if (art < 0 || art >= NWKBegriffeAnzahl || sprache < 1 || sprache > NWKSprachenAnzahl)
                continue;
            // Language numbers start at 1 and positions at 0: number 4 fills FListe[3], Englisch.
            TNWKSprachenInfo& info = *FListe[static_cast<size_t>(sprache - 1)];
            info.FBegriffe[static_cast<size_t>(art)] = cells[3];
            info.FHerkunft[static_cast<size_t>(art)] = HerkunftVon(cells[2]);
        }
    }

    // The borrowed pointers stay valid because FListe holds each entry in its own heap object.
    for (const auto& info : FListe)
        FNamen.push_back(info.get());
    std::stable_sort(FNamen.begin(), FNamen.end(),
                     [](const TNWKSprachenInfo* a, const TNWKSprachenInfo* b) { return NameVor(a->Name(), b->Name()); });
}

TNWKSprachen::~TNWKSprachen() = default;

void TNWKSprachen::FillStrings(TStrings* Strings, bool AddKeine) const
{
    Strings->Clear();
    if (AddKeine)
        Strings->AddObject(FKeine->Name(), FKeine.get());
    for (TNWKSprachenInfo* info : FNamen)
        Strings->AddObject(info->Name(), info);
}

TNWKSprachenInfo* TNWKSprachen::GetSprache(int32_t SprachID) const
{
    // Higher bits are dropped: 260 (0x104) gives 4, Englisch, while -1 gives 255 and so the
    // no-language entry.
    const int32_t nummer = SprachID & 0xFF;
    if (nummer < 1 || nummer > NWKSprachenAnzahl)
        return FKeine.get();
    return FListe[static_cast<size_t>(nummer - 1)].get();
}

TNWKSprachen* NWKSprachen()
{
    // Constructed during the first call; the language standard guarantees a single construction
    // even with concurrent callers.
    static TNWKSprachen sprachen;
    return &sprachen;
}

TNWKSprachenInfo* NWKSpracheKeine() { return NWKSprachen()->Keine(); }

TNWKSprachenInfo* NWKSpracheDeutsch() { return NWKSprachen()->Deutsch(); }
