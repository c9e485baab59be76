#include "fills/PatternBasic.h"

#include "foundation/stream/ValueStream.h"

namespace {
TPatternBasic NoPatternInstance(ptNone, false);
}

TPatternBasic* TPatternBasic::NoPattern = &NoPatternInstance;

std::function<TPatternBasic*(TReader*, TPatternType)> LoadPatternHook;

void FreePattern(TPatternBasic* Pattern)
{
    if (Pattern != TPatternBasic::NoPattern)
        delete Pattern;
}

TPatternBasic* TPatternBasic::Load(TReader* Reader)
{
    const auto type = static_cast<uint8_t>(Reader->ReadInteger());
    if (type < ptFlower || type > ptTexturen)
        return NoPattern;
    if (!LoadPatternHook)
        throw EReadError(QStringLiteral("Füllmuster werden von dieser Programmversion nicht unterstützt!"));
    return LoadPatternHook(Reader, static_cast<TPatternType>(type));
}

void TPatternBasic::Write(TWriter* Writer) const
{
    Writer->WriteInteger(static_cast<int32_t>(FPatternType));
    if (FPatternType != ptNone)
        Writer->WriteBoolean(FCanPatternFill);
}
