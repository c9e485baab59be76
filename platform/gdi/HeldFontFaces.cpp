#include "platform/gdi/HeldFontFaces.h"

#include <QFontDatabase>
#include <QStringList>

THeldFontFaces::THeldFontFaces(const QFont& Font, bool Hold)
{
    if (!Hold)
        return;
    const QStringList families = QFontDatabase::families();
    FFaces.reserve(size_t(families.size()));
    for (const QString& family : families) {
        QFont font(Font);
        font.setFamilies({family});
        // The family's own file, not one a fallback would bring in.
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
        QRawFont raw = QRawFont::fromFont(font);
        if (raw.isValid())
            FFaces.push_back(std::move(raw));
    }
}

bool THeldFontFaces::Worthwhile(QStringView Text)
{
    // The scripts whose shaping needs the font's own tables: a font without them is passed over for the
    // script even where it has the characters.
    const auto ownTables = [](QChar::Script Script) {
        return (Script >= QChar::Script_Syriac && Script <= QChar::Script_Sinhala) || Script == QChar::Script_Khmer ||
            Script == QChar::Script_Nko;
    };
    QChar::Script first = QChar::Script_Unknown;
    for (const QChar c : Text) {
        const QChar::Script script = c.script();
        if (!ownTables(script) || script == first)
            continue;
        if (first != QChar::Script_Unknown)
            return true;
        first = script;
    }
    return false;
}
