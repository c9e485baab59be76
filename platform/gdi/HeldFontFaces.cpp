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
