/*
 * Fills the hooks by which the text frames open the font chooser and the special-character picker.
 * One lambda serves both picker hooks, so both callers get the same result codes and the same
 * write-back rule.
 */
#include "ui/properties/dialogs/TextDialogs.h"

#include "fields/text/ui/FraTextInfos.h"
#include "ui/properties/dialogs/SchriftenDlg.h"
#include "ui/properties/dialogs/SonderzeichenDlg.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"

void RegisterTextDialogs()
{
    DlgSchriftenExecute = [](const QString& Title, TFontInfo* Font, const QString& Sample) {
        return TDlgSchriften::Execute(Title, Font, Sample);
    };
    const auto sonderzeichen = [](QString& FontName, QString& Zeichen, bool Symbole, bool FontChange) {
        QChar ch;
        const int32_t ergebnis = TDlgSonderzeichen::Execute(FontName, ch, Symbole, FontChange);
        // With a result other than 1 or 6 the caller's Zeichen keeps its value.
        if (ergebnis == 1 || ergebnis == 6)
            Zeichen = QString(ch);
        return ergebnis;
    };
    ObjTextDialogs.Sonderzeichen = sonderzeichen;
    TFraTextInfos::Sonderzeichen = sonderzeichen;
}
