#include "foundation/settings/TGAOptionen.h"

#include "foundation/settings/RegistryValues.h"

namespace {
const QString SStatusKey = QStringLiteral("Status\\");
}

void TTGAOptionen::ReadAllOptions()
{
    TProgOptionen::ReadAllOptions();
    MainViewSwitches.MarkDruBereich = ReadRegistryBool(SStatusKey, QStringLiteral("Mark-DruBereich"), true);
    MainViewSwitches.MarkSchnittM = ReadRegistryBool(SStatusKey, QStringLiteral("Mark-SchnittM"), false);
    MainViewSwitches.MarkSchnittL = ReadRegistryBool(SStatusKey, QStringLiteral("Mark-SchnittL"), false);
    MainViewSwitches.SDVariabel = ReadRegistryBool(SStatusKey, QStringLiteral("SDVariabel"), false);
}

void TTGAOptionen::WriteOptions()
{
    TProgOptionen::WriteOptions();
    WriteRegistryBool(SStatusKey, QStringLiteral("Mark-DruBereich"), MainViewSwitches.MarkDruBereich);
    WriteRegistryBool(SStatusKey, QStringLiteral("Mark-SchnittM"), MainViewSwitches.MarkSchnittM);
    WriteRegistryBool(SStatusKey, QStringLiteral("Mark-SchnittL"), MainViewSwitches.MarkSchnittL);
    WriteRegistryBool(SStatusKey, QStringLiteral("SDVariabel"), MainViewSwitches.SDVariabel);
}

void InitTGAOptionen()
{
    if (!GlobalOptionen)
        GlobalOptionen = new TTGAOptionen();
}
