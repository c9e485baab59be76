#include "platform/gdi/HeldFontFaces.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// The files are held for a text of two or more scripts shaped by a font's own tables, whatever else it
// holds; one such script, or only scripts every font may draw, are laid out without them.
TEST(HeldFontFaces, WorthwhileForTwoScriptsShapedByTheFontsOwnTables)
{
    const struct {
        const char* Name;
        QString Text;
        bool Worthwhile;
    } cases[] = {
        {"empty", QString(), false},
        {"Latin, Greek, Cyrillic, Arabic, Han", QStringLiteral("Abc αβγ Жж \u0627\u0644 \u6C49"), false},
        {"one such script, often", QStringLiteral("\u0915\u093F \u0916 \u0917"), false},
        {"Syriac and Devanagari", QStringLiteral("\u0710 x \u0915"), true},
        {"Khmer and NKo at the ends", QStringLiteral("\u1780") + QString(1000, u'a') + QStringLiteral("\u07CA"), true},
        {"Thaana and Sinhala, the range's ends", QStringLiteral("\u0780\u0D85"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(THeldFontFaces::Worthwhile(c.Text), c.Worthwhile) << c.Name;
}

} // namespace
