/*
 * Supplies the parts that font lists have in common: the group of class check boxes, the class
 * pictures, the painting of a list entry and the filling of a font combo box. The number of a font
 * kind is the common key: it selects the picture, the check box in FBoxes and the bit in
 * TFontKinds. The group reports clicks through its callbacks and stays silent while ShowKinds sets
 * the boxes. DrawFontListItem falls back to Arial where a family cannot show its own name.
 */
#include "ui/properties/dialogs/FontFamilyList.h"

#include "foundation/settings/Basics.h"
#include "foundation/styles/FontNameBox.h"
#include "platform/gdiplus/FontFamilies.h"
#include "platform/gdiplus/Font.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

// Indexed by the kind's number, so the pictures have to stand in the order of the constants from
// fkUnknown to fkSymbol.
const char* const KindPictures[7] = {"tagora-fontclass-dontcare", "tagora-fontclass-roman",
                                     "tagora-fontclass-swiss",    "tagora-fontclass-modern",
                                     "tagora-fontclass-script",   "tagora-fontclass-decorative",
                                     "tagora-fontclass-symbol"};

// A point size of the drawing toolkit as a pixel em height.
int32_t ItemPixelSize(double Points) { return std::max(1, int32_t(std::lround(Points * 254.0 / 72.0))); }

// The size is set in pixels, so the screen resolution does not enter: 5 points give 5 * 254 / 72 =
// 17.6, thus 18 pixels, and 4 points give 14.
QFont ItemFont(const QString& QtFamily, bool Bold, bool Italic, double Points)
{
    QFont f(QtFamily);
    f.setPixelSize(ItemPixelSize(Points));
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace

QIcon FontKindIcon(int32_t Kind)
{
    // A number outside the known kinds gets the picture of fkUnknown instead of an index past the
    // table.
    const int32_t k = Kind >= fkUnknown && Kind <= fkSymbol ? Kind : fkUnknown;
    return ThemeIcon(QString::fromLatin1(KindPictures[k]));
}

TFontClassGroup::TFontClassGroup(QWidget* Owner) : TKalGroupBox(Owner)
{
    SetCaption(QStringLiteral("Schriftklassen in Aufklappliste \"Schriftart\":"));
    auto* raster = new QGridLayout(this);
    // Builds one cell of picture and check box and files the box under its kind in FBoxes, which
    // ShowKinds and CheckedKinds walk through. The returned pointer goes into the named member for
    // the same box.
    const auto box = [&](int32_t kind, const QString& caption, int zeile, int spalte) {
        auto* zelle = new QHBoxLayout;
        auto* bild = new QLabel(this);
        bild->setPixmap(FontKindIcon(kind).pixmap(16, 16));
        auto* cb = new TMyCheckBox(this);
        cb->setText(caption);
        zelle->addWidget(bild);
        zelle->addWidget(cb, 1);
        raster->addLayout(zelle, zeile, spalte);
        FBoxes[size_t(kind)] = cb;
        // The handler outlives this call, so it takes kind and cb by value. FShowing holds back
        // reports for boxes that ShowKinds sets.
        cb->OnClick = [this, kind, cb](TObject*) {
            if (!FShowing && OnKindClick)
                OnKindClick(kind, cb->Checked());
        };
        return cb;
    };
    CBRoman = box(fkRoman, QStringLiteral("mit Serifen (Serif / Roman)"), 0, 0);
    CBSwiss = box(fkSwiss, QStringLiteral("ohne Serifen (Sans-serif / Swiss)"), 1, 0);
    CBModern = box(fkModern, QStringLiteral("dicktengleich (Monospace / Modern)"), 2, 0);
    CBScript = box(fkScript, QStringLiteral("schreibschriftartig (Cursive / Script)"), 3, 0);
    CBDecorative = box(fkDecorative, QStringLiteral("ungewöhnlich (Fantasy / Decorative)"), 0, 1);
    CBSymbol = box(fkSymbol, QStringLiteral("Symbolschriftarten"), 1, 1);
    CBDontCare = box(fkUnknown, QStringLiteral("Ohne Angabe"), 2, 1);
    BtnAllFamilies = new TImgButton(this);
    BtnAllFamilies->SetCaption(QStringLiteral("Alle Schriftklassen anzeigen"));
    raster->addWidget(BtnAllFamilies, 3, 1);
    BtnAllFamilies->OnClick = [this](TObject*) {
        if (OnAllFamilies)
            OnAllFamilies(this);
    };
}

void TFontClassGroup::ShowKinds(TFontKinds Kinds)
{
    FShowing = true;
    // Resets the flag however the function is left, otherwise later clicks of the user would go
    // unreported.
    const auto ende = qScopeGuard([this] { FShowing = false; });
    for (int32_t k = fkUnknown; k <= fkSymbol; ++k)
        FBoxes[size_t(k)]->SetChecked(Kinds.test(size_t(k)));
}

TFontKinds TFontClassGroup::CheckedKinds() const
{
    TFontKinds kinds;
    for (int32_t k = fkUnknown; k <= fkSymbol; ++k)
        kinds.set(size_t(k), FBoxes[size_t(k)]->Checked());
    return kinds;
}

void DrawFontListItem(QPainter& Canvas, const QRect& Rect, const QString& Name, int32_t Kind, TFontItemMode Mode)
{
    const bool chooser = Mode == TFontItemMode::Chooser;
    if (chooser && Rect.top() < 0)
        return;
    const QRect iconRect(Rect.left() + 2, Rect.top() + (Rect.height() - 16) / 2, 16, 16);
    const int32_t textTop = chooser ? std::max(Rect.top() - 1, 0) : Rect.top() - 1;
    QRectF textRect(Rect.left() + 22, textTop, Rect.width() - 24, Rect.height() + 2);
    // The pen still has the colour the list chose; it is read before drawing changes the pen, and
    // made opaque.
    QColor textColor = Canvas.pen().color();
    textColor.setAlpha(255);
    Canvas.save();
    // Gives the list its own pen and font back at the several returns below.
    const auto ende = qScopeGuard([&Canvas] { Canvas.restore(); });
    Canvas.fillRect(Rect, Canvas.brush());
    FontKindIcon(Kind).paint(&Canvas, iconRect);
    Canvas.setPen(textColor);
    const QString arial = TGPFontFamily(QStringLiteral("Arial")).QtFamily();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const auto drawPlain = [&](const QString& text, double points, const QRectF& r) {
        Canvas.setFont(ItemFont(arial, false, false, points));
        const QFontMetricsF fm(Canvas.font());
        Canvas.drawText(r, flags, fm.elidedText(text, Qt::ElideRight, r.width()));
    };
    // A family that is not installed says what is drawn in its place ("Arial → Liberation Sans").
    if (!FontSubstituteHint(Name).isEmpty()) {
        drawPlain(QStringLiteral("%1 → %2").arg(Name, DrawnFamilyName(Name)), 5, textRect);
        return;
    }
    // A symbol font would show signs in place of the letters, so its name is written in Arial.
    if (Kind == fkSymbol) {
        drawPlain(Name, 5, textRect);
        return;
    }
    const TGPFontFamily family(Name);
    int32_t style = -1;
    // Regular is tried first, then italic, bold and bold italic: bit 1 of the style is bold and
    // bit 2 italic, as the ItemFont call below reads them.
    for (int32_t s : {0, 2, 1, 3})
        if (family.IsAvailable() && family.IsStyleAvailable(s)) {
            style = s;
            break;
        }
    if (style < 0) {
        drawPlain(Name, 5, textRect);
        return;
    }
    Canvas.setFont(ItemFont(family.QtFamily(), style & 1, style & 2, 5));
    const QFontMetricsF fm(Canvas.font());
    const QString shown = fm.elidedText(Name, Qt::ElideRight, textRect.width());
    Canvas.drawText(textRect, flags, shown);
    // Where the name's ink landed: the line is centred in the text rectangle.
    const QRectF ink = fm.tightBoundingRect(shown);
    // The ink's top is relative to the baseline and negative above it. With a text rectangle 22
    // high that starts 1 above Rect, a font height of 18 and an ascent of 14, the baseline lies at
    // -1 + 2 + 14 = 15; ink starting at -12 then gives a measuredTop of 3.
    const double baseline = textRect.top() + (textRect.height() - fm.height()) / 2 + fm.ascent();
    const double measuredTop = baseline + ink.top() - Rect.top();
    const double measuredWidth = fm.horizontalAdvance(shown);
    const double limit = chooser ? -50 : -2;
    if (measuredTop >= limit && Kind != fkScript && Kind != fkDecorative)
        return;
    // Ink that begins below the entry's top edge keeps its place, and the plain name follows 4
    // pixels after it. Otherwise the plain name starts at the left of the text rectangle.
    if (measuredTop > 0) {
        textRect.setLeft(textRect.left() + measuredWidth + 4);
    }
    if (textRect.width() > 30)
        drawPlain(QLatin1Char('(') + Name + QLatin1Char(')'), 4, textRect);
}

void FillFontFamilyBox(TDataComboBox* Box, TFontKinds Kinds, const QString& Current)
{
    FillFontFamiliesByKind(Box->Items(), Kinds, Current);
    // A family that is not installed stays choosable: the text names it.
    if (!Current.isEmpty() && Box->FindExact(Current) < 0)
        Box->Items()->AddObject(Current, nullptr);
    // Looked up only now, since the entry may just have been added above.
    Box->SetItemIndex(Current.isEmpty() ? -1 : Box->FindExact(Current));
}
