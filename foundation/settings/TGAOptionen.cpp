/*
 * Moves four view switches between MainViewSwitches and Boolean registry values, on top of what
 * the base class reads and writes. Both overrides call the base class first, so a registry failure
 * is raised only after its WriteOptions has returned.
 */
#include "foundation/settings/TGAOptionen.h"

#include "foundation/settings/RegistryValues.h"

#include <optional>

namespace {
// The trailing backslash stays in the path: with an empty RegBaseKey, KeyPath gives "\Status\".
const QString SStatusKey = QStringLiteral("Status\\");
}

void TTGAOptionen::ReadAllOptions()
{
    TProgOptionen::ReadAllOptions();
    // These four defaults equal the initial values in TMainViewSwitches; change both together, or
    // a missing registry value will switch the view.
    MainViewSwitches.MarkDruBereich = ReadRegistryBool(SStatusKey, QStringLiteral("Mark-DruBereich"), true);
    MainViewSwitches.MarkSchnittM = ReadRegistryBool(SStatusKey, QStringLiteral("Mark-SchnittM"), false);
    MainViewSwitches.MarkSchnittL = ReadRegistryBool(SStatusKey, QStringLiteral("Mark-SchnittL"), false);
    MainViewSwitches.SDVariabel = ReadRegistryBool(SStatusKey, QStringLiteral("SDVariabel"), false);
}

void TTGAOptionen::WriteOptions()
{
    TProgOptionen::WriteOptions();
    // Each switch is tried; the first failure is raised once all were tried (the file fails them alike).
    std::optional<ERegistryException> fehler;
    const auto schreibe = [&](const QString& Name, bool Value) {
        try {
            WriteRegistryBool(SStatusKey, Name, Value);
        } catch (const ERegistryException& e) {
            if (!fehler)
                fehler = e;
        }
    };
    schreibe(QStringLiteral("Mark-DruBereich"), MainViewSwitches.MarkDruBereich);
    schreibe(QStringLiteral("Mark-SchnittM"), MainViewSwitches.MarkSchnittM);
    schreibe(QStringLiteral("Mark-SchnittL"), MainViewSwitches.MarkSchnittL);
    schreibe(QStringLiteral("SDVariabel"), MainViewSwitches.SDVariabel);
    if (fehler)
        throw *fehler;
}

void InitTGAOptionen()
{
    if (!GlobalOptionen)
        GlobalOptionen = new TTGAOptionen();
}
