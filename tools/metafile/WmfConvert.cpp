// WMF through libwmf's SVG device.
#include "tools/metafile/Convert.h"

#include "platform/gdiplus/MetafileCheck.h"
#include "platform/rtl/ByteOrder.h"

#include <QRectF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace {

// The window a placeable metafile draws in, in its own logical units: the first SetWindowOrg and
// SetWindowExt records, else the header's frame, as the platform plays such files.
struct TWmfWindow {
    // The numbers count only when their flag is set: an extent with a zero side leaves its values
    // here while HasExt stays false.
    double OrgX = 0, OrgY = 0, ExtX = 0, ExtY = 0;
    bool HasOrg = false, HasExt = false;
};

// Walks the records from the first one after the headers until both settings are found, the end
// record comes or the bytes run out. Data must begin with the placeable header, since the offsets
// are counted from it.
TWmfWindow PlaceableWindow(const QByteArray& D)
{
    TWmfWindow W;
    // The placeable header takes 22 bytes, and the standard header after it gives its own size in
    // 16-bit words: 9 words put the first record at 22 + 18 = 40.
    qsizetype Pos = 22 + qsizetype(ReadLe16(D, 22 + 2)) * 2;
    while (Pos + 6 <= D.size() && !(W.HasOrg && W.HasExt)) {
        const uint32_t Words = ReadLe32(D, Pos);
        const uint16_t Function = ReadLe16(D, Pos + 4);
        // A record's size and function alone take 3 words. A smaller count cannot be right, and a
        // count of 0 would keep Pos in place forever.
        if (Words < 3 || Function == 0)
            break;
        // Both records hold y before x.
        if (Function == 0x020B && !W.HasOrg && Words >= 5) {
            // Coordinates are signed 16-bit values: without the cast, 0xFFF6 would read as 65526
            // instead of -10.
            W.OrgY = int16_t(ReadLe16(D, Pos + 6));
            W.OrgX = int16_t(ReadLe16(D, Pos + 8));
            W.HasOrg = true;
        } else if (Function == 0x020C && !W.HasExt && Words >= 5) {
            W.ExtY = int16_t(ReadLe16(D, Pos + 6));
            W.ExtX = int16_t(ReadLe16(D, Pos + 8));
            // An extent with a zero side spans no area, so the search goes on and a later record
            // may replace it.
            W.HasExt = W.ExtX != 0 && W.ExtY != 0;
        }
        Pos += qsizetype(Words) * 2;
    }
    return W;
}

// The SVG device writes rectangles of a flipped window with negative sizes, which SVG draws as
// nothing; they are turned into the same rectangles with positive sizes.
QByteArray PositiveSizes(const QByteArray& Svg)
{
    // Matches only these four attributes in this order with single spaces between them, as one run
    // of text.
    static const QRegularExpression Rect(
        QStringLiteral("x=\"([-0-9.eE]+)\" y=\"([-0-9.eE]+)\" width=\"([-0-9.eE]+)\" height=\"([-0-9.eE]+)\""));
    static const QRegularExpression Radius(QStringLiteral("(r[xy])=\"-([0-9.eE]+)\""));
    QString Text = QString::fromUtf8(Svg);
    QString Out;
    qsizetype Last = 0;
    for (auto It = Rect.globalMatch(Text); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        // A rectangle at x 50 with width -20 becomes x 30 with width 20, covering the same area.
        const QRectF R = QRectF(M.captured(1).toDouble(), M.captured(2).toDouble(), M.captured(3).toDouble(),
                                M.captured(4).toDouble())
                             .normalized();
        Out += QStringView(Text).mid(Last, M.capturedStart() - Last);
        Out += QStringLiteral("x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                   .arg(R.x(), 0, 'f', 6)
                   .arg(R.y(), 0, 'f', 6)
                   .arg(R.width(), 0, 'f', 6)
                   .arg(R.height(), 0, 'f', 6);
        Last = M.capturedEnd();
    }
    Out += QStringView(Text).mid(Last);
    // Corner radii carry the same flipped sign but no position, so dropping the minus is enough:
    // rx="-5" becomes rx="5".
    Out.replace(Radius, QStringLiteral("\\1=\"\\2\""));
    return Out.toUtf8();
}

} // namespace

// Sizes the picture from the placeable header where there is one, scans the records for their
// bounding box, then plays them into an SVG stream held in memory. The scan must come before the
// play, which needs the box.
bool ConvertWmf(const QByteArray& Data, TMetafileSvg& Out)
{
    const bool Placeable = ReadLe32(Data, 0) == 0x9AC6CDD7;
    double& Width = Out.Width;
    double& Height = Out.Height;
    double& DpiX = Out.DpiX;
    double& DpiY = Out.DpiY;
    QByteArray& Svg = Out.Svg;
    DpiX = DpiY = 96.0;
    Width = Height = 0;
    if (Placeable) {
        const int16_t L = int16_t(ReadLe16(Data, 6)), T = int16_t(ReadLe16(Data, 8));
        const int16_t R = int16_t(ReadLe16(Data, 10)), B = int16_t(ReadLe16(Data, 12));
        const uint16_t Inch = ReadLe16(Data, 14);
        if (Inch > 0) {
            // The header's units per inch serve as the resolution, so the frame's units count as
            // pixels: a frame 2880 units wide at 1440 per inch is reported as 2880 pixels at 1440
            // dpi, two inches.
            DpiX = DpiY = Inch;
            Width = std::abs(double(R) - L);
            Height = std::abs(double(B) - T);
        }
    }
    wmfAPI* Api = nullptr;
    wmfAPI_Options Options{};
    Options.function = wmf_svg_function;
    // libwmf measures text with PostScript fonts; the metric twins of the Liberation family
    // stand in for the standard ones, since no Type 1 fonts are installed.
    static char FontDir[] = "/usr/share/fonts/truetype/liberation2";
    static char* FontDirs[] = {FontDir, nullptr};
    static const char* const PsFonts[][2] = {
        {"Times-Roman", "LiberationSerif-Regular.ttf"}, {"Times-Italic", "LiberationSerif-Italic.ttf"},
        {"Times-Bold", "LiberationSerif-Bold.ttf"},     {"Times-BoldItalic", "LiberationSerif-BoldItalic.ttf"},
        {"Helvetica", "LiberationSans-Regular.ttf"},    {"Helvetica-Oblique", "LiberationSans-Italic.ttf"},
        {"Helvetica-Bold", "LiberationSans-Bold.ttf"},  {"Helvetica-BoldOblique", "LiberationSans-BoldItalic.ttf"},
        {"Courier", "LiberationMono-Regular.ttf"},      {"Courier-Oblique", "LiberationMono-Italic.ttf"},
        {"Courier-Bold", "LiberationMono-Bold.ttf"},    {"Courier-BoldOblique", "LiberationMono-BoldItalic.ttf"},
        {"Symbol", "LiberationSerif-Regular.ttf"},      {"ZapfDingbats", "LiberationSans-Regular.ttf"},
    };
    // The one entry beyond the table stays zeroed and ends the list for libwmf, which is given no
    // count.
    static wmfMapping PsMap[std::size(PsFonts) + 1] = {};
    for (size_t I = 0; I < std::size(PsFonts); ++I) {
        PsMap[I].name = const_cast<char*>(PsFonts[I][0]);
        PsMap[I].mapping = const_cast<char*>(PsFonts[I][1]);
    }
    Options.fontdirs = FontDirs;
    Options.font.ps = PsMap;
    // libwmf looks at the function, fontdirs and font map fields of Options only when their flags
    // are set here.
    const unsigned long Flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG |
        WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP;
    if (wmf_api_create(&Api, Flags, &Options) != wmf_E_None) {
        if (Api)
            wmf_api_destroy(Api);
        return false;
    }
    // The library reads from this buffer while it scans and plays, so the copy has to live until
    // the file is closed.
    QByteArray Copy = Data;
    bool Ok = wmf_mem_open(Api, reinterpret_cast<unsigned char*>(Copy.data()), long(Copy.size())) == wmf_E_None;
    wmfD_Rect Box{};
    Ok = Ok && wmf_scan(Api, 0, &Box) == wmf_E_None;
    if (Ok && Placeable) {
        // The picture is the window the metafile draws in, mapped onto the header's frame; not just
        // the part that is drawn on. libwmf places a logical point at (p - its window origin) times
        // 72 / Inch points, flipped where the window extent is negative, whatever the extent's size.
        const int16_t L = int16_t(ReadLe16(Data, 6)), T = int16_t(ReadLe16(Data, 8));
        const int16_t R = int16_t(ReadLe16(Data, 10)), B = int16_t(ReadLe16(Data, 12));
        const uint16_t Inch = ReadLe16(Data, 14);
        const double ToPoints = Inch > 0 ? 72.0 / Inch : 1.0;
        const TWmfWindow Window = PlaceableWindow(Data);
        const double OrgX = Window.HasOrg ? Window.OrgX : std::min(L, R);
        const double OrgY = Window.HasOrg ? Window.OrgY : std::min(T, B);
        const double ExtX = Window.HasExt ? Window.ExtX : std::abs(double(R) - L);
        const double ExtY = Window.HasExt ? Window.ExtY : std::abs(double(B) - T);
        const double SignX = Window.HasExt && Window.ExtX < 0 ? -1 : 1;
        const double SignY = Window.HasExt && Window.ExtY < 0 ? -1 : 1;
        // Without an origin record libwmf counts from 0, while the frame may start elsewhere: a
        // frame starting at 100 then puts the box's edge at 100 units, not at 0.
        const double LibOrgX = Window.HasOrg ? Window.OrgX : 0, LibOrgY = Window.HasOrg ? Window.OrgY : 0;
        // With origin 100, extent -1440 and 1440 units per inch, X0 is 0 and X1 is (100 - 1440 -
        // 100) * -1 * 0.05 = 72 points.
        const double X0 = (OrgX - LibOrgX) * SignX * ToPoints, X1 = (OrgX + ExtX - LibOrgX) * SignX * ToPoints;
        const double Y0 = (OrgY - LibOrgY) * SignY * ToPoints, Y1 = (OrgY + ExtY - LibOrgY) * SignY * ToPoints;
        // A window without area in either direction leaves the scanned box in force.
        if (X0 != X1 && Y0 != Y1) {
            Box.TL.x = float(std::min(X0, X1));
            Box.TL.y = float(std::min(Y0, Y1));
            Box.BR.x = float(std::max(X0, X1));
            Box.BR.y = float(std::max(Y0, Y1));
        }
    }
    if (Ok) {
        wmf_svg_t* Device = WMF_SVG_GetData(Api);
        Device->out = wmf_stream_create(Api, nullptr);
        Device->Description = const_cast<char*>("");
        Device->bbox = Box;
        unsigned int W = 0, H = 0;
        wmf_display_size(Api, &W, &H, 72, 72); // the SVG device draws in points
        // A usable placeable frame keeps its size; otherwise both sides come from the display size
        // of the box.
        if (Width <= 0 || Height <= 0) {
            Width = W;
            Height = H;
        }
        Device->width = W > 0 ? W : 1;
        Device->height = H > 0 ? H : 1;
        Ok = wmf_play(Api, 0, &Box) == wmf_E_None;
        char* Buffer = nullptr;
        unsigned long Length = 0;
        // Closing the stream hands over the collected text, so it happens after the play, whether
        // or not that succeeded. The text is copied before the API object that allocated it is
        // destroyed.
        wmf_stream_destroy(Api, Device->out, &Buffer, &Length);
        if (Ok && Buffer)
            Svg = PositiveSizes(QByteArray(Buffer, qsizetype(Length)));
        wmf_mem_close(Api);
    }
    wmf_api_destroy(Api);
    return Ok && !Svg.isEmpty() && Width > 0 && Height > 0;
}

