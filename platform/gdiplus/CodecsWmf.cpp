// WMF through libwmf's SVG device.
#include "platform/gdiplus/Codecs.h"

#include <cstdlib>
#include <algorithm>
#include <iterator>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace GdipCodecs {

namespace {

// Built byte by byte, so neither the alignment of Pos nor the host's byte order matters: D7 CD C6
// 9A reads as 0x9AC6CDD7. A read that would run outside the data gives 0, so a file of under four
// bytes is not taken for a placeable one.
uint32_t WLe32(const QByteArray& D, qsizetype Pos)
{
    if (Pos < 0 || Pos + 4 > D.size())
        return 0;
    const auto* P = reinterpret_cast<const uint8_t*>(D.constData()) + Pos;
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

uint16_t WLe16(const QByteArray& D, qsizetype Pos)
{
    if (Pos < 0 || Pos + 2 > D.size())
        return 0;
    const auto* P = reinterpret_cast<const uint8_t*>(D.constData()) + Pos;
    return uint16_t(P[0] | P[1] << 8);
}

} // namespace

namespace {

// Walks the record list from the header at Start and succeeds only on reaching a record of
// function 0 with every record up to it lying within the data. Bytes after that record are not
// looked at.
[[maybe_unused]] bool WmfWellFormed(const QByteArray& D, qsizetype Start)
{
    if (Start + 18 > D.size())
        return false;
    // The header states its own length in 16-bit words: 9 puts the first record 18 bytes after
    // Start. A length that runs past the data fails the first check in the loop.
    qsizetype Pos = Start + qsizetype(WLe16(D, Start + 2)) * 2;
    for (int Guard = 0; Guard < 10'000'000; ++Guard) {
        if (Pos + 6 > D.size())
            return false;
        const uint32_t Words = WLe32(D, Pos);
        const uint16_t Function = WLe16(D, Pos + 4);
        // Three words hold just the size and the function, so a smaller count is invalid; refusing
        // it also makes Pos move on by at least 6 bytes a turn. The claim is compared in words,
        // not doubled to bytes first, which could overflow 32 bits: with 20 bytes left, 10 words
        // pass and 11 fail.
        if (Words < 3 || Words > uint32_t((D.size() - Pos) / 2))
            return false;
        Pos += qsizetype(Words) * 2;
        if (Function == 0)
            return true;
    }
    return false;
}

} // namespace

bool WmfToSvg(const QByteArray& Data, QByteArray& Svg, double& Width, double& Height, double& DpiX, double& DpiY)
{
    const bool Placeable = WLe32(Data, 0) == 0x9AC6CDD7;
    // The placeable header takes 22 bytes, and the ordinary WMF header follows it.
    if (!WmfWellFormed(Data, Placeable ? 22 : 0))
        return false;
    DpiX = DpiY = 96.0;
    // Zero means no frame is known yet; the display size fills it in after the scan.
    Width = Height = 0;
    if (Placeable) {
        const int16_t L = int16_t(WLe16(Data, 6)), T = int16_t(WLe16(Data, 8));
        const int16_t R = int16_t(WLe16(Data, 10)), B = int16_t(WLe16(Data, 12));
        const uint16_t Inch = WLe16(Data, 14);
        if (Inch > 0) {
            // The frame stays in the header's units and the units per inch become the resolution,
            // so the physical size is kept: 2880 units at 1440 per inch are 2 inches.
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
    // The null entry ends the list.
    static char* FontDirs[] = {FontDir, nullptr};
    static const char* const PsFonts[][2] = {
        {"Times-Roman", "LiberationSerif-Regular.ttf"},      {"Times-Italic", "LiberationSerif-Italic.ttf"},
        {"Times-Bold", "LiberationSerif-Bold.ttf"},          {"Times-BoldItalic", "LiberationSerif-BoldItalic.ttf"},
        {"Helvetica", "LiberationSans-Regular.ttf"},         {"Helvetica-Oblique", "LiberationSans-Italic.ttf"},
        {"Helvetica-Bold", "LiberationSans-Bold.ttf"},       {"Helvetica-BoldOblique", "LiberationSans-BoldItalic.ttf"},
        {"Courier", "LiberationMono-Regular.ttf"},           {"Courier-Oblique", "LiberationMono-Italic.ttf"},
        {"Courier-Bold", "LiberationMono-Bold.ttf"},         {"Courier-BoldOblique", "LiberationMono-BoldItalic.ttf"},
        {"Symbol", "LiberationSerif-Regular.ttf"},           {"ZapfDingbats", "LiberationSans-Regular.ttf"},
    };
    // One entry more than PsFonts, left zeroed, to mark the end of the map.
    static wmfMapping PsMap[std::size(PsFonts) + 1] = {};
    for (size_t I = 0; I < std::size(PsFonts); ++I) {
        PsMap[I].name = const_cast<char*>(PsFonts[I][0]);
        PsMap[I].mapping = const_cast<char*>(PsFonts[I][1]);
    }
    Options.fontdirs = FontDirs;
    Options.font.ps = PsMap;
    // The FUNCTION, FONTDIRS and FONTMAP flags make libwmf read the matching fields of Options;
    // without them the fields set above would be ignored.
    const unsigned long Flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG |
                                WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP;
    if (wmf_api_create(&Api, Flags, &Options) != wmf_E_None) {
        if (Api)
            wmf_api_destroy(Api);
        return false;
    }
    // libwmf takes a pointer to writable bytes. Calling data() on the copy detaches it from the
    // caller's array, and the copy outlives Api, which reads from it.
    QByteArray Copy = Data;
    bool Ok = wmf_mem_open(Api, reinterpret_cast<unsigned char*>(Copy.data()), long(Copy.size())) == wmf_E_None;
    wmfD_Rect Box{};
    Ok = Ok && wmf_scan(Api, 0, &Box) == wmf_E_None;
    if (Ok && Placeable) {
        // The placeable header's frame is the picture, not just the part that is drawn on.
        const int16_t L = int16_t(WLe16(Data, 6)), T = int16_t(WLe16(Data, 8));
        const int16_t R = int16_t(WLe16(Data, 10)), B = int16_t(WLe16(Data, 12));
        const uint16_t Inch = WLe16(Data, 14);
        // libwmf's boxes are in points.
        const float ToPoints = Inch > 0 ? 72.0f / Inch : 1.0f;
        // A frame with no width or height leaves the scanned box in place. Corners may come in
        // either order, hence min and max: at 1440 units per inch, 2880 becomes 144 points.
        if (R != L && B != T) {
            Box.TL.x = float(std::min(L, R)) * ToPoints;
            Box.TL.y = float(std::min(T, B)) * ToPoints;
            Box.BR.x = float(std::max(L, R)) * ToPoints;
            Box.BR.y = float(std::max(T, B)) * ToPoints;
        }
    }
    if (Ok) {
        // The device's stream, box and size have to be set before wmf_play, which writes the
        // document through them.
        wmf_svg_t* Device = WMF_SVG_GetData(Api);
        Device->out = wmf_stream_create(Api, nullptr);
        Device->Description = const_cast<char*>("");
        Device->bbox = Box;
        unsigned int W = 0, H = 0;
        wmf_display_size(Api, &W, &H, 72, 72); // the SVG device draws in points
        if (Width <= 0 || Height <= 0) {
            Width = W;
            Height = H;
        }
        Device->width = W > 0 ? W : 1;
        Device->height = H > 0 ? H : 1;
        Ok = wmf_play(Api, 0, &Box) == wmf_E_None;
        char* Buffer = nullptr;
        unsigned long Length = 0;
        // Closing the memory stream is what hands over the written text and its length, so it
        // comes after playing. QByteArray copies the bytes, so Svg does not depend on Api, which
        // is destroyed below.
        wmf_stream_destroy(Api, Device->out, &Buffer, &Length);
        if (Ok && Buffer)
            Svg = QByteArray(Buffer, qsizetype(Length));
        wmf_mem_close(Api);
    }
    wmf_api_destroy(Api);
    return Ok && !Svg.isEmpty() && Width > 0 && Height > 0;
}

} // namespace GdipCodecs
