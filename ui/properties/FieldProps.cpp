/*
 * Loads and saves the open state of property groups as a row of lists, each a run of true, name,
 * open records closed by a false. Read walks the lists by index and leaves out those an older
 * version lacks, while Write puts out all of them. One shared object, made at the first FieldProps
 * call, holds the state.
 */
#include "ui/properties/FieldProps.h"

#include "foundation/stream/ValueStream.h"

#include <algorithm>

namespace {

enum : int32_t { lsPassepartout = 11, lsText = 12, lsVarText = 17, lsNWKTabelle = 18 };

} // namespace

// A known name gets the stored state, a new one is appended, and groups the stream does not name
// stay. Without List the records are still consumed, so the reader ends up at the next list.
void TFieldProps::ReadList(TReader* Reader, std::vector<TFieldPropGroupState>* List)
{
    while (Reader->ReadBoolean()) {
        const QString name = Reader->ReadString();
        const bool open = Reader->ReadBoolean();
        if (!List)
            continue;
        auto it = std::ranges::find(*List, name, &TFieldPropGroupState::Name);
        if (it != List->end())
            it->Open = open;
        else
            List->push_back({name, open});
    }
}

// With FileVersion 21 and SubVersion 36 the stream holds lists 0 to 10, 12, one dropped list, then
// 13 to 17; lists 11, 18 and 19 keep what they had.
void TFieldProps::Read(TReader* Reader, int32_t FileVersion, int32_t SubVersion)
{
    for (int32_t i = 0; i < lsText; ++i)
        if (i != lsPassepartout || SubVersion > 36)
            ReadList(Reader, &Lists[size_t(i)]);
    ReadList(Reader, &Lists[lsText]);
    // The collective-text list of old files is dropped.
    if (FileVersion < 22)
        ReadList(Reader, nullptr);
    for (int32_t i = lsText + 1; i < ListCount; ++i) {
        if ((i == lsVarText && FileVersion < 21) || (i >= lsNWKTabelle && FileVersion < 22))
            continue;
        ReadList(Reader, &Lists[size_t(i)]);
    }
}

void TFieldProps::Write(TWriter* Writer) const
{
    // This is the layout Read expects for FileVersion 22 or later and SubVersion above 36; an
    // empty list is a lone false.
    for (const auto& list : Lists) {
        for (const TFieldPropGroupState& group : list) {
            Writer->WriteBoolean(true);
            Writer->WriteString(group.Name);
            Writer->WriteBoolean(group.Open);
        }
        Writer->WriteBoolean(false);
    }
}

TFieldProps& FieldProps()
{
    static TFieldProps props;
    return props;
}
