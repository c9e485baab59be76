/*
 * Holds the fixed data behind the standard button kinds and the rules that read it. A kind serves
 * as an index into the caption table and as the input of a formula for its modal result, so the
 * order of the enumeration, the table and the formula must change together. DialogButtonKind goes
 * the other way and derives a kind from a caption, for dialog buttons that were given text but no
 * kind.
 */
#include "ui/controls/buttons/ButtonKinds.h"

#include <array>

namespace {
// In kind order from bkCustom; the typos are the program's own texts.
const std::array<const char16_t*, ImgButtonKindCount> Captions = {
    u"",
    u"OK",
    u"Abbrechen",
    u"Hilfe",
    u"&Ja",
    u"&Nein",
    u"Schließen",
    u"Abbrechen",
    u"Wiederholen",
    u"Ignorieren",
    u"Alle",
    u"&Zurück",
    u"Beenden",
    u"Entfernen",
    u"Löschen",
    u"Neu",
    u"Bearbeiten",
    u"Infos",
    u"Hilfe",
    u"Farbe",
    u"Infos",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"Drucken",
    u"Drucker auswählen",
    u"Drucker einrichten",
    u"Druck starten",
    u"Optionen",
    u"Schrift auswählen",
    u"",
    u"",
    u"Neu",
    u"Öffnen... ",
    u"Speichern",
    u"Speichern unter...",
    u"Rückgängig",
    u"Ausschneiden",
    u"Kopieren",
    u"Einfügen",
    u"",
    u"",
    u"Löschen",
    u"Wiederholen",
    u"Aktualisieren",
    u"Sortieren",
    u"Neuen Ordner",
    u"Ordner auswählen",
    u"Hilfe-Inhalt",
    u"Optionen",
    u"Optionen",
    u"Zurück",
    u"Bild",
    u"Bild hinzufügen",
    u"Bild entfernen",
    u"Bild bearbeiten",
    u"Scanner",
    u"",
    u"",
    u"",
    u"",
    u"Hineinzoomen",
    u"Herauszoomen",
    u"",
    u"",
    u"Aktualisieren",
    u"Aktualisieren",
    u"Ersetzen",
    u"",
    u"Download",
    u"Download",
    u"Zustimmen",
    u"Ablehnen",
    u"Werkzeuge",
    u"Ausführen",
    u"Weiter",
    u"Weiter",
    u"Weiter",
    u"Einstellungen",
    u"Piktogramm",
    u"Piktogramm hinzufügen",
    u"Piktogramm entfernen",
    u"Piktogramm bearbeiten",
    u"Piktogramm laden",
    u"Alles auswählen",
};
} // namespace

QString KindCaption(TImgButtonKind Kind)
{
    // The range check covers numbers cast to the enumeration that lie past bkSelectAll; they get
    // an empty string instead of a read beyond the table.
    return Kind < ImgButtonKindCount ? QString::fromUtf16(Captions[Kind]) : QString();
}

// The switch lists the kinds whose results follow no sequence; the formula at the end covers the
// rest. For example bkNew gives 15 + 4 - 1 = 18 and bkColor 15 + 8 - 2 = 21, directly after
// bkInfo's 20. A kind inserted in the middle of the enumeration shifts the results of those behind
// it.
int32_t KindModalResult(TImgButtonKind Kind)
{
    switch (Kind) {
    case bkCustom: return 0;
    case bkOK: return 1;
    case bkCancel: return 2;
    case bkHelp: return 9;
    case bkYes: return 6;
    case bkNo: return 7;
    case bkClose: return 8;
    case bkAbort: return 3;
    case bkRetry: return 4;
    case bkIgnore: return 5;
    case bkAll: return 12;
    case bkHelpNew: return 9;
    case bkErase: return 17;
    default: break;
    }
    if (Kind >= ImgButtonKindCount)
        return 0;
    // From bkBack on the numbers count up from 15; bkErase shares bkDelete's and bkHelpNew uses none.
    return 15 + (Kind - bkBack) - (Kind > bkErase ? 1 : 0) - (Kind > bkHelpNew ? 1 : 0);
}

TImgButtonKind DialogButtonKind(const QString& Caption)
{
    QString plain = Caption;
    // Mnemonic marks go first, so "&Ja" compares as "Ja". The comparisons below are exact and
    // case-sensitive.
    plain.remove(QLatin1Char('&'));
    // The field dialogs' two-line "Übernehmen und / Fenster schließen" as one line.
    plain = plain.simplified();
    if (plain == QLatin1String("OK") || plain == QStringLiteral("Übernehmen") ||
        plain == QStringLiteral("Übernehmen und Fenster schließen"))
        return bkOK;
    if (plain == QLatin1String("Abbrechen") || plain == QLatin1String("Verwerfen") ||
        plain == QStringLiteral("Verwerfen und Fenster schließen"))
        return bkCancel;
    // The answers of a question carry the same pair: yes as confirming, no as discarding.
    if (plain == QLatin1String("Ja"))
        return bkYes;
    if (plain == QLatin1String("Nein"))
        return bkNo;
    return bkCustom;
}
