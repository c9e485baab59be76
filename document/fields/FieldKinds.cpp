/*
 * Keeps one description per field type code in a single table, which start-up registration fills
 * through DescribeFieldKind and the rest of the program reads through const pointers. Lookups by
 * type index the table directly; lookups by tool command or picture kind walk it in type-code
 * order, so the lowest matching code wins.
 */
#include "document/fields/FieldKinds.h"

#include <array>

namespace {

// Built on the first call, so a registration during static initialisation finds it ready whatever
// the order of the source files.
std::array<TFieldKind, FeldTypeCount + 1>& Kinds()
{
    // The last one takes the types out of range.
    static std::array<TFieldKind, FeldTypeCount + 1> kinds = [] {
        std::array<TFieldKind, FeldTypeCount + 1> k;
        for (int32_t i = 0; i < FeldTypeCount; ++i)
            k[size_t(i)].Type = TFeldType(i);
        return k;
    }();
    return kinds;
}

} // namespace

TFieldKind& DescribeFieldKind(TFeldType Type)
{
    return Kinds()[Type < FeldTypeCount ? size_t(Type) : size_t(FeldTypeCount)];
}

const TFieldKind* FindFieldKind(TFeldType Type)
{
    return Type < FeldTypeCount ? &Kinds()[size_t(Type)] : nullptr;
}

const TFieldKind* FieldKindOf(const TFeldBasis* Feld) { return Feld ? FindFieldKind(Feld->FeldType()) : nullptr; }

const std::vector<const TFieldKind*>& FieldKinds()
{
    // Holds pointers to the slots, not copies, so descriptions filled in later show up here too.
    static const std::vector<const TFieldKind*> all = [] {
        std::vector<const TFieldKind*> v;
        for (int32_t i = 0; i < FeldTypeCount; ++i)
            v.push_back(&Kinds()[size_t(i)]);
        return v;
    }();
    return all;
}

const TFieldKind* FieldKindOfTool(const QString& Action)
{
    // Kinds without a tool have an empty ToolAction; they are skipped, or an empty Action would
    // match the first of them.
    for (const TFieldKind* k : FieldKinds())
        if (!k->ToolAction.isEmpty() && k->ToolAction == Action)
            return k;
    return nullptr;
}

const TFieldKind* PictureFieldKind(bool Metafiles)
{
    for (const TFieldKind* k : FieldKinds())
        if (k->Picture.FromFile && k->Picture.Metafiles == Metafiles)
            return k;
    return nullptr;
}

void RegisterFieldDialog(TFeldType Type, TFieldDialog Dialog) { DescribeFieldKind(Type).Dialog = std::move(Dialog); }

const TFieldDialog* FindFieldDialog(TFeldType Type)
{
    const TFieldKind* kind = FindFieldKind(Type);
    return kind && kind->Dialog ? &kind->Dialog : nullptr;
}
