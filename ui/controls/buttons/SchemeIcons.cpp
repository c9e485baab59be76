#include "ui/controls/buttons/SchemeIcons.h"

#include "platform/rtl/RegularFile.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

const QString OwnPrefix = QStringLiteral("tagora-");
const QString OwnFolder = QStringLiteral(":/icons/tagora/scalable/");
// The dark grey ink of the symbolic pictures; the window the pictures are drawn for.
constexpr QRgb SymbolicInk = 0x2e3436;
const QColor LightWindow(0xef, 0xef, 0xef);
// A colour of at least InkContrast against the light window is ink (outlines, lines, letters), a weaker one a
// fill; ink is drawn at ClearInkContrast at least.
constexpr double InkContrast = 2.5;
constexpr double ClearInkContrast = 4.5;

double Channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// C with its hue and saturation and the relative luminance Y (as near as the hue allows).
QColor WithLuminance(const QColor& C, double Y)
{
    float h = 0, s = 0, l = 0, a = 1;
    C.getHslF(&h, &s, &l, &a);
    if (h < 0) {
        h = 0;
        s = 0;
    }
    float low = 0, high = 1;
    for (int i = 0; i < 24; ++i) {
        const float mid = (low + high) / 2;
        if (RelativeLuminance(QColor::fromHslF(h, s, mid)) < Y)
            low = mid;
        else
            high = mid;
    }
    QColor out = QColor::fromHslF(h, s, (low + high) / 2, a);
    return out.toRgb();
}

QByteArray OwnSvg(const QString& Name)
{
    static QHash<QString, QByteArray> known;
    if (const auto it = known.constFind(Name); it != known.constEnd())
        return *it;
    QByteArray svg;
    if (IsOwnPictureName(Name)) {
        const QResource resource(OwnFolder + Name + QStringLiteral(".svg"));
        if (resource.isValid())
            svg = resource.uncompressedData();
    }
    known.insert(Name, svg);
    return svg;
}

QByteArray Recoloured(const QByteArray& Svg, const QColor& Window, const QColor& Text)
{
    static const QRegularExpression colour(QStringLiteral("#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\\b"));
    const QString text = QString::fromUtf8(Svg);
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    for (auto it = colour.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(at, m.capturedStart() - at);
        out += SchemeColour(QColor(m.captured()), Window, Text).name();
        at = m.capturedEnd();
    }
    out += QStringView(text).mid(at);
    return out.toUtf8();
}

// The window and text colours a picture is drawn for now: of the palette's window and button colours, and on a
// dark scheme of a button's face as the styles draw it there (a shade lighter than the button colour), the one
// nearest the text, against which a picture stands out least.
std::pair<QColor, QColor> PaletteColours()
{
    const QPalette palette = QGuiApplication::palette();
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor button = palette.color(QPalette::Active, QPalette::Button);
    QList<QColor> behind{button};
    if (RelativeLuminance(text) > RelativeLuminance(window))
        behind << button.lighter(125);
    for (const QColor& face : behind)
        if (ContrastRatio(face, text) < ContrastRatio(window, text))
            window = face;
    return {window, text};
}

class TSchemeIconEngine : public QIconEngine {
public:
    TSchemeIconEngine(QString Name, QByteArray Svg) : FName(std::move(Name)), FSvg(std::move(Svg)) {}

    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override
    {
        return scaledPixmap(Size, Mode, State, 1.0);
    }

    QPixmap scaledPixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State, qreal Scale) override
    {
        const QSize pixels = (QSizeF(Size) * Scale).toSize();
        if (pixels.isEmpty())
            return {};
        const auto [window, text] = PaletteColours();
        const QString key = QStringLiteral("%1x%2 %3 %4 %5")
                                .arg(pixels.width())
                                .arg(pixels.height())
                                .arg(int(Mode))
                                .arg(window.rgba())
                                .arg(text.rgba());
        if (const auto it = FCache.constFind(key); it != FCache.constEnd()) {
            QPixmap cached = *it;
            cached.setDevicePixelRatio(Scale);
            return cached;
        }
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QSvgRenderer renderer(Recoloured(FSvg, window, text));
            QPainter p(&image);
            renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
        }
        QPixmap pixmap = QPixmap::fromImage(std::move(image));
        if (Mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(Mode, pixmap, &option);
            if (!generated.isNull())
                pixmap = generated;
        }
        if (FCache.size() > 64)
            FCache.clear();
        FCache.insert(key, pixmap);
        pixmap.setDevicePixelRatio(Scale);
        return pixmap;
    }

    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override
    {
        const qreal scale = Painter->device() ? Painter->device()->devicePixelRatio() : 1.0;
        Painter->drawPixmap(Rect, scaledPixmap(Rect.size(), Mode, State, scale));
    }

    QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override { return Size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }
    QString iconName() override { return FName; }
    bool isNull() override { return FSvg.isEmpty(); }
    QString key() const override { return QStringLiteral("TSchemeIconEngine"); }
    QIconEngine* clone() const override { return new TSchemeIconEngine(FName, FSvg); }

private:
    QString FName;
    QByteArray FSvg;
    QHash<QString, QPixmap> FCache;
};

} // namespace

double RelativeLuminance(const QColor& C)
{
    const QColor c = C.toRgb();
    return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

double ContrastRatio(const QColor& A, const QColor& B)
{
    const double a = RelativeLuminance(A), b = RelativeLuminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor SchemeColour(const QColor& C, const QColor& Window, const QColor& Text)
{
    const double window = RelativeLuminance(Window);
    const bool dark = RelativeLuminance(Text) > window;
    if ((C.rgb() & 0xffffff) == SymbolicInk && ContrastRatio(Text, Window) >= MinPictureContrast) {
        QColor ink = Text.toRgb();
        ink.setAlpha(C.alpha());
        return ink;
    }
    // What the colour does in the picture drawn for a light window: how far it stands out, and on which side.
    // A colour that stands out as ink there is given room above the least contrast: a thin line drawn small
    // blends into the window at its edges.
    double wanted = ContrastRatio(C, LightWindow);
    if (wanted >= InkContrast)
        wanted = std::max(wanted, ClearInkContrast);
    const bool darkerThanLight = RelativeLuminance(C) <= RelativeLuminance(LightWindow);
    if (!dark && ContrastRatio(C, Window) >= wanted - 1e-9)
        return C;
    // A dark scheme turns the picture's lightness about the window's: dark ink becomes light, white fills dark.
    const bool lighter = dark == darkerThanLight;
    const double target = lighter ? wanted * (window + 0.05) - 0.05 : (window + 0.05) / wanted - 0.05;
    return WithLuminance(C, std::clamp(target, 0.0, 1.0));
}

bool IsOwnPictureName(const QString& Name) { return Name.startsWith(OwnPrefix); }

QIcon OwnPicture(const QString& Name)
{
    QByteArray svg = OwnSvg(Name);
    if (svg.isEmpty())
        return {};
    return QIcon(new TSchemeIconEngine(Name, std::move(svg)));
}

QIcon SymbolicPicture(const QString& Name)
{
    static QHash<QString, QByteArray> known;
    if (!Name.endsWith(QLatin1String("-symbolic")))
        return {};
    auto it = known.constFind(Name);
    if (it == known.constEnd()) {
        QByteArray svg;
        QStringList themes{QIcon::themeName(), QStringLiteral("Adwaita")};
        themes.removeDuplicates();
        for (const QString& folder : QIcon::themeSearchPaths()) {
            if (folder.startsWith(u':'))
                continue;
            for (const QString& theme : themes) {
                const QDir scalable(folder + u'/' + theme + QStringLiteral("/scalable"));
                for (const QString& context : scalable.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                    const TRegularFile file =
                        ReadRegularFile(scalable.filePath(context + u'/' + Name + QStringLiteral(".svg")), 1 << 20);
                    if (file.Ok()) {
                        svg = file.Bytes;
                        break;
                    }
                }
                if (!svg.isEmpty())
                    break;
            }
            if (!svg.isEmpty())
                break;
        }
        it = known.insert(Name, svg);
    }
    if (it->isEmpty())
        return {};
    return QIcon(new TSchemeIconEngine(Name, *it));
}

QByteArray SchemeSvg(const QByteArray& Svg, const QColor& Window, const QColor& Text)
{
    return Recoloured(Svg, Window, Text);
}
