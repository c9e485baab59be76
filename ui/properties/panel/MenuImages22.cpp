/*
 * Turns the program's picture indices into theme icons and keeps them in one shared list of 22 by
 * 22 pixels. A sparse table pairs an index with an icon name, and several indices may share a
 * name. The list is built on the first request by walking the indices upwards from 0 and asking
 * the name lookup for each one, so a picture's place in the list is its index. Later requests get
 * the same list back.
 */
#include "ui/properties/panel/MenuImages22.h"

#include "platform/vcl/ImgList.h"
#include "ui/controls/buttons/CommandImages.h"

#include <QIcon>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Index and picture; the field kinds' images first, then the groups'.
constexpr std::pair<int32_t, const char*> Bilder[] = {
    {2, "tagora-field-picture"},         {3, "tagora-field-ghs"},
    {4, "tagora-field-area"},            {5, "tagora-field-form"},
    {6, "tagora-field-graphic"},         {7, "tagora-field-graphictext"},
    {9, "tagora-field-table"},           {10, "tagora-field-line"},
    {11, "tagora-field-quantity"},       {13, "tagora-field-object"},
    {14, "tagora-field-frame"},          {15, "tagora-field-collect"},
    {16, "tagora-field-shape"},          {17, "tagora-field-barcode"},
    {18, "tagora-field-2dcode"},         {19, "tagora-field-table"},
    {20, "tagora-field-text"},           {82, "tagora-group"},
    {260, "tagora-field-nutrition-table"}, {265, "tagora-align-hcenter"},
    {266, "tagora-panel-snap"},          {267, "tagora-panel-position"},
    {269, "tagora-panel-outline"},       {270, "tagora-panel-font"},
    {271, "tagora-panel-effects"},       {272, "tagora-field-graphictext"},
    {273, "tagora-panel-textformat"},    {274, "tagora-panel-shadow"},
    {276, "tagora-field-ghs"},           {277, "tagora-field-ghs"},
    {278, "tagora-panel-textformat"},    {279, "tagora-field-text"},
    {280, "tagora-field-table"},         {281, "tagora-field-table"},
    {282, "tagora-field-table"},         {283, "tagora-field-table"},
    {284, "tagora-field-table"},         {285, "tagora-field-table"},
    {286, "tagora-field-barcode"},       {295, "tagora-field-vartext"},
    {322, "tagora-nutrition-info"},      {361, "tagora-field-nutrition-table"},
    {388, "tagora-field-nutrition-table"}, {389, "tagora-field-nutrition-barrels"},
    {392, "tagora-field-nutrition-table"}, {393, "tagora-field-nutrition-table"},
    {394, "tagora-panel-outline"},       {395, "tagora-nutrition-info"},
    {396, "tagora-field-nutrition-table"}, {397, "tagora-field-nutrition-table"},
    {398, "tagora-field-nutrition-table"}, {399, "tagora-field-text"},
    {400, "tagora-field-picture"},       {401, "tagora-field-nutrition-barrels"},
    {402, "tagora-field-nutrition-barrels"}, {403, "tagora-field-text"},
    {404, "tagora-panel-outline"},       {405, "tagora-panel-outline"},
    {420, "tagora-field-passepartout"},  {421, "tagora-field-passepartout"},
    {422, "tagora-field-passepartout"},  {423, "tagora-panel-outline"},
    {424, "tagora-field-area"},
};
// One more than the highest index in the table, 424. An entry added above that needs a higher
// count here, or the loop that fills the list stops before it.
constexpr int32_t BildAnzahl = 425;

} // namespace

// A linear search where the first match wins, so a second entry for the same index would have no
// effect. The result is never null and points to a literal: 20 gives "tagora-field-text", 21 has
// no entry and gives the empty string.
const char* MenuImage22Name(int32_t Index)
{
    const auto* it = std::ranges::find(Bilder, Index, &std::pair<int32_t, const char*>::first);
    return it == std::end(Bilder) ? "" : it->second;
}

TCustomImageList* MenuImages22()
{
    // The static pointer owns the list, so callers must not delete what they get.
    static std::unique_ptr<TCustomImageList> liste;
    if (!liste) {
        liste = std::make_unique<TCustomImageList>(22, 22);
        // A new QImage has undefined pixels, so the placeholder is cleared before it is used.
        QImage leer(22, 22, QImage::Format_ARGB32);
        leer.fill(Qt::transparent);
        for (int32_t i = 0; i < BildAnzahl; ++i) {
            const QIcon icon = ThemeIcon(QString::fromLatin1(MenuImage22Name(i)));
            // A missing icon still has to take up a place. Skipping it would move the later
            // pictures down: without an entry for 8, the table picture would no longer be found at
            // 9.
            if (icon.isNull())
                liste->Add(leer);
            else
                liste->AddIcon(icon);
        }
    }
    return liste.get();
}
