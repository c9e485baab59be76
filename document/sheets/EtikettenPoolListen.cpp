// TEtikettenPool: the chooser lists of the sheet wizard. Each list holds the values that occur among
// the pool's sheets that fit the choices made so far, every key once, in ascending key order.
#include "document/sheets/EtikettenPool.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One list line in the making: the text shown and the number that both weeds out duplicates and
// fixes the order. The key later travels in the object slot of the string list, hence the
// pointer-sized type.
struct TEintrag {
    QString Text;
    intptr_t Key;
};

// Same format and orientation; for the free format also the same stored size.
bool PasstZu(const TEtikettenBlatt* S, const TEtikettenBlatt* A)
{
    if (S->BlattFormat() != A->BlattFormat() || S->Ausrichtung() != A->Ausrichtung())
        return false;
    // Two free-format sheets can still differ in size, so format and orientation alone would mix
    // them. For the other formats the stored sizes are not compared.
    return S->BlattFormat() != bfFrei || (S->BlattBreite() == A->BlattBreite() && S->BlattHoehe() == A->BlattHoehe());
}

// This test and the two after it each add one choice to the one before: type, then columns, then
// rows. The lists of types, columns and rows use the test that stops short of their own value, so
// the alternatives stay on offer.
bool PasstMitTyp(const TEtikettenBlatt* S, const TEtikettenBlatt* A)
{
    return PasstZu(S, A) && S->EtikettenTyp() == A->EtikettenTyp();
}

bool PasstMitSpalten(const TEtikettenBlatt* S, const TEtikettenBlatt* A)
{
    return PasstMitTyp(S, A) && S->Etikett1()->Spalten() == A->Etikett1()->Spalten();
}

bool PasstMitReihen(const TEtikettenBlatt* S, const TEtikettenBlatt* A)
{
    return PasstMitSpalten(S, A) && S->Etikett1()->Reihen() == A->Etikett1()->Reihen();
}

void Uebernehmen(TStrings* Strings, const std::vector<TEintrag>& Eintraege)
{
    Strings->Clear();
    // The object slot carries the bare key, not an object: a reader must cast it back to a number
    // and never follow or free it.
    for (const TEintrag& e : Eintraege)
        Strings->AddObject(e.Text, reinterpret_cast<TObject*>(e.Key));
}

// The first size of kind 1 that differs, as a whole number (halves to even).
int32_t CompareMasse(const TEtikettenBlatt* A, const TEtikettenBlatt* B)
{
    const TEtikettenInfo* a = A->Etikett1();
    const TEtikettenInfo* b = B->Etikett1();
    // The array order is the ranking: a later entry counts only when the differences before it all
    // round to 0.
    const float diffs[] = {a->Breite() - b->Breite(),       a->Hoehe() - b->Hoehe(),
                           a->RandLinks() - b->RandLinks(), a->RandOben() - b->RandOben(),
                           a->HorzAbst() - b->HorzAbst(),   a->VertAbst() - b->VertAbst()};
    for (const float d : diffs)
        if (const double r = std::nearbyint(double(d)); r != 0)
            return r < 0 ? -1 : 1;
    return 0;
}

} // namespace

namespace {

// When several sheets yield the same key, the first in pool order supplies the text, so the text
// should depend only on what the key holds. Strings is emptied even when no sheet fits.
template <class Passt, class Key, class Text>
void FillKeyed(const TEtikettenPool& Pool, TStrings* Strings, Passt passt, Key key, Text text)
{
    std::vector<TEintrag> liste;
    for (int32_t i = 0; i < Pool.Count(); ++i) {
        const TEtikettenBlatt* s = Pool.Blatt(i);
        if (!passt(s))
            continue;
        const intptr_t k = key(s);
        if (std::none_of(liste.begin(), liste.end(), [k](const TEintrag& E) { return E.Key == k; }))
            liste.push_back({text(s), k});
    }
    std::stable_sort(liste.begin(), liste.end(), [](const TEintrag& A, const TEintrag& B) { return A.Key < B.Key; });
    Uebernehmen(Strings, liste);
}

} // namespace

// A stored width of 1050 and height of 1480 give the key 10501480 and show as 105 and 148 with one
// decimal. Heights must stay below 10000, or two sizes could share one key.
void TEtikettenPool::FillBlattFormate(TStrings* Strings)
{
    // The key orders free formats by width, then height; width = key div 10000, height = key mod 10000.
    FillKeyed(
        *this, Strings, [](const TEtikettenBlatt* S) { return S->BlattFormat() == bfFrei; },
        [](const TEtikettenBlatt* S) { return intptr_t(S->BlattBreite()) * 10000 + S->BlattHoehe(); },
        [](const TEtikettenBlatt* S) {
            return Format(QStringLiteral("%.1f × %.1f"), {S->BlattBreite() / 10.0, S->BlattHoehe() / 10.0});
        });
}

void TEtikettenPool::FillEtikettenTypen(TStrings* Strings, const TEtikettenBlatt* AuswInfo)
{
    FillKeyed(
        *this, Strings, [AuswInfo](const TEtikettenBlatt* S) { return PasstZu(S, AuswInfo); },
        [](const TEtikettenBlatt* S) { return intptr_t(S->EtikettenTyp()); },
        [](const TEtikettenBlatt* S) { return EtikettenTypName(S->EtikettenTyp()); });
}

// The numeric key puts 2 before 10, which sorting by the texts would not.
void TEtikettenPool::FillSpalten(TStrings* Strings, const TEtikettenBlatt* AuswInfo)
{
    FillKeyed(
        *this, Strings, [AuswInfo](const TEtikettenBlatt* S) { return PasstMitTyp(S, AuswInfo); },
        [](const TEtikettenBlatt* S) { return intptr_t(S->Etikett1()->Spalten()); },
        [](const TEtikettenBlatt* S) { return QString::number(S->Etikett1()->Spalten()); });
}

void TEtikettenPool::FillReihen(TStrings* Strings, const TEtikettenBlatt* AuswInfo)
{
    FillKeyed(
        *this, Strings, [AuswInfo](const TEtikettenBlatt* S) { return PasstMitSpalten(S, AuswInfo); },
        [](const TEtikettenBlatt* S) { return intptr_t(S->Etikett1()->Reihen()); },
        [](const TEtikettenBlatt* S) { return QString::number(S->Etikett1()->Reihen()); });
}

// Unlike the keyed lists, sheets with equal measures are not merged: each fitting sheet gets its
// own entry. The object slot holds the pool's own sheet, so the list must not free it, and the
// text is left empty.
void TEtikettenPool::FillEtiMasse(TStrings* Strings, const TEtikettenBlatt* AuswInfo)
{
    std::vector<TEtikettenBlatt*> blaetter;
    for (int32_t i = 0; i < Count(); ++i)
        if (PasstMitReihen(Blatt(i), AuswInfo))
            blaetter.push_back(Blatt(i));
    std::stable_sort(blaetter.begin(), blaetter.end(),
                     [](const TEtikettenBlatt* A, const TEtikettenBlatt* B) { return CompareMasse(A, B) < 0; });
    Strings->Clear();
    for (TEtikettenBlatt* s : blaetter)
        Strings->AddObject(QString(), s);
}
