/*
 * Holds equal-sized cells in two parallel lists, a picture and an icon per index, so code that
 * adds or removes a cell must do it in both. A null icon means the stored picture is drawn;
 * otherwise the icon is rendered afresh for the pixel ratio of the target. Pictures are brought to
 * 32-bit ARGB at the cell size on the way in, while strip cells are cut to that size directly.
 * Changes to the cells or their size end in Change, which tells the listeners first and OnChange
 * last.
 */
#include "platform/vcl/ImgList.h"

#include "platform/rtl/Exceptions.h"

#include <QPainter>

// Starting from 1 by 1 lets SetSize check the requested size; a request for 1 by 1 itself returns
// early with the fields already right.
TCustomImageList::TCustomImageList(int32_t Width, int32_t Height) : FWidth(1), FHeight(1) { SetSize(Width, Height); }

TCustomImageList::~TCustomImageList()
{
    // With the map moved out first, a listener that unsubscribes while being told does not erase
    // from the map being walked.
    const auto listeners = std::move(FListeners);
    for (const auto& [id, listener] : listeners)
        listener(true);
}

void TCustomImageList::SetSize(int32_t AWidth, int32_t AHeight)
{
    if (AWidth < 1 || AWidth > 32768 || AHeight < 1 || AHeight > 32768)
        throw EInvalidOperation(QStringLiteral("Ungültige Bildgröße"));
    if (AWidth == FWidth && AHeight == FHeight)
        return;
    FWidth = AWidth;
    FHeight = AHeight;
    FImages.clear();
    FIcons.clear();
    Change();
}

QImage TCustomImageList::ToCell(const QImage& Image) const
{
    QImage cell = Image.convertToFormat(QImage::Format_ARGB32);
    // Proportions are not kept: 32 by 16 is squeezed into 16 by 16. Smooth scaling may return a
    // premultiplied format, hence the second conversion.
    if (cell.width() != FWidth || cell.height() != FHeight)
        cell = cell.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32);
    // A cell is drawn cell-sized in the units of what it is drawn on, whatever pixel ratio the picture came with.
    cell.setDevicePixelRatio(1.0);
    return cell;
}

QImage TCustomImageList::IconCell(const QIcon& Icon, qreal Scale) const
{
    // A 16 by 16 cell at scale 1.5 asks the icon for 24 by 24 pixels; an icon that yields nothing
    // becomes a transparent cell.
    QImage image = Icon.pixmap(QSize(FWidth, FHeight), Scale).toImage();
    if (image.isNull()) {
        image = QImage(qRound(FWidth * Scale), qRound(FHeight * Scale), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

int32_t TCustomImageList::Add(const QImage& Image)
{
    FImages.append(ToCell(Image));
    FIcons.append(QIcon());
    Change();
    return Count() - 1;
}

int32_t TCustomImageList::AddIcon(const QIcon& Icon)
{
    // This snapshot keeps both lists the same length; Image and DoDraw render from the icon
    // instead as long as it is not null.
    FImages.append(ToCell(IconCell(Icon, 1.0)));
    FIcons.append(Icon);
    Change();
    return Count() - 1;
}

int32_t TCustomImageList::AddMasked(const QImage& Strip, uint32_t MaskRgb)
{
    QImage strip = Strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (MaskRgb & 0xFFFFFF))
                line[x] = 0;
    }
    int32_t first = -1;
    // Only whole cells are cut: a strip 40 wide gives 16-wide cells at 0 and 16 and drops the last
    // 8 columns. A strip narrower than one cell adds nothing and returns -1.
    for (int x = 0; x + FWidth <= strip.width(); x += FWidth) {
        FImages.append(strip.copy(x, 0, FWidth, FHeight));
        FIcons.append(QIcon());
        if (first < 0)
            first = Count() - 1;
    }
    Change();
    return first;
}

void TCustomImageList::Insert(int32_t Index, const QImage& Image)
{
    // An index out of range is clamped to the front or the end, where Replace and Delete raise.
    const int32_t at = qBound(0, Index, Count());
    FImages.insert(at, ToCell(Image));
    FIcons.insert(at, QIcon());
    Change();
}

void TCustomImageList::Replace(int32_t Index, const QImage& Image)
{
    if (Index < 0 || Index >= Count())
        throw EInvalidOperation(QStringLiteral("Ungültiger Bildindex"));
    FImages[Index] = ToCell(Image);
    // The old icon has to go, or it would still be drawn in place of the new picture.
    FIcons[Index] = QIcon();
    Change();
}

void TCustomImageList::Delete(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        throw EInvalidOperation(QStringLiteral("Ungültiger Bildindex"));
    FImages.removeAt(Index);
    FIcons.removeAt(Index);
    Change();
}

void TCustomImageList::Clear()
{
    FImages.clear();
    FIcons.clear();
    Change();
}

QImage TCustomImageList::Image(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        return QImage();
    return FIcons[Index].isNull() ? FImages[Index] : ToCell(IconCell(FIcons[Index], 1.0));
}

QIcon TCustomImageList::Icon(int32_t Index) const
{
    return Index >= 0 && Index < Count() ? FIcons[Index] : QIcon();
}

void TCustomImageList::Draw(QPainter& Canvas, int32_t X, int32_t Y, int32_t Index, bool Enabled)
{
    if (Index >= 0 && Index < Count())
        DoDraw(Index, Canvas, X, Y, Enabled);
}

// A picture drawn in grey ink looks switched off too: the half transparency greys it further.
QImage SwitchedOffImage(const QImage& Image)
{
    QImage out = DesaturatedImage(Image);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) / 2);
    }
    return out;
}

void TCustomImageList::DoDraw(int32_t Index, QPainter& Canvas, int32_t X, int32_t Y, bool Enabled)
{
    // The index must already be checked, as Draw does. The target rectangle is in canvas units, so
    // a 24 by 24 rendering still covers a 16 by 16 cell.
    const QRectF cell(X, Y, FWidth, FHeight);
    if (FIcons[Index].isNull()) {
        Canvas.drawImage(cell, Enabled ? FImages[Index] : SwitchedOffImage(FImages[Index]));
        return;
    }
    const qreal scale = Canvas.device() ? Canvas.device()->devicePixelRatio() : 1.0;
    const QImage image = IconCell(FIcons[Index], scale);
    Canvas.drawImage(cell, Enabled ? image : SwitchedOffImage(image));
}

int32_t TCustomImageList::AddChangeListener(std::function<void(bool)> Listener)
{
    // Ids count up from 1 and are not reused, so a stale id cannot remove a later listener.
    FListeners.emplace(FNextListener, std::move(Listener));
    return FNextListener++;
}

void TCustomImageList::RemoveChangeListener(int32_t Id) { FListeners.erase(Id); }

void TCustomImageList::Change()
{
    const auto listeners = FListeners; // a listener may unsubscribe
    for (const auto& [id, listener] : listeners)
        listener(false);
    if (OnChange)
        OnChange(this);
}

QImage DesaturatedImage(const QImage& Image)
{
    QImage out = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // The weights add up to 100, so white stays 255, while pure red becomes 255 * 30 / 100
            // = 76.
            const int g = (qRed(p) * 30 + qGreen(p) * 59 + qBlue(p) * 11) / 100;
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
    return out;
}

