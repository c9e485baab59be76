// Small pictures made on the spot for the image and codec tests: JPEGs through libjpeg
// (RGB, grey, CMYK, progressive), GIFs of any layout through giflib and metafiles written record by record.
#pragma once

#include <QByteArray>
#include <QImage>

#include <csetjmp>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

extern "C" {
#include <gif_lib.h>
#include <jpeglib.h>
}

namespace ImageTestUtil {

enum class TJpegKind { Rgb, Grey, Cmyk, Progressive };

// A JPEG of W x H pixels filled with Color (CMYK files are written with the Adobe marker and
// inverted values, as picture programs write them).
inline QByteArray MakeJpeg(int W, int H, QRgb Color, TJpegKind Kind, int Quality = 95)
{
    jpeg_compress_struct Info;
    jpeg_error_mgr Err;
    Info.err = jpeg_std_error(&Err);
    jpeg_create_compress(&Info);
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    jpeg_mem_dest(&Info, &Buffer, &Size);
    Info.image_width = JDIMENSION(W);
    Info.image_height = JDIMENSION(H);
    int N = 3;
    if (Kind == TJpegKind::Grey) {
        Info.input_components = N = 1;
        Info.in_color_space = JCS_GRAYSCALE;
    } else if (Kind == TJpegKind::Cmyk) {
        Info.input_components = N = 4;
        Info.in_color_space = JCS_CMYK;
    } else {
        Info.input_components = 3;
        Info.in_color_space = JCS_RGB;
    }
    jpeg_set_defaults(&Info);
    if (Kind == TJpegKind::Cmyk)
        jpeg_set_colorspace(&Info, JCS_CMYK);
    if (Kind == TJpegKind::Progressive)
        jpeg_simple_progression(&Info);
    jpeg_set_quality(&Info, Quality, TRUE);
    jpeg_start_compress(&Info, TRUE);
    std::vector<unsigned char> Row(size_t(W) * N);
    for (int X = 0; X < W; ++X) {
        unsigned char* P = &Row[size_t(X) * N];
        if (Kind == TJpegKind::Grey) {
            P[0] = uchar(qGray(Color));
        } else if (Kind == TJpegKind::Cmyk) {
            const int R = qRed(Color), G = qGreen(Color), B = qBlue(Color);
            const int K = 255 - std::max({R, G, B});
            const int D = 255 - K;
            // Inverted (Adobe) values: 255 means no ink.
            P[0] = uchar(255 - (D ? (D - R) * 255 / D : 0));
            P[1] = uchar(255 - (D ? (D - G) * 255 / D : 0));
            P[2] = uchar(255 - (D ? (D - B) * 255 / D : 0));
            P[3] = uchar(255 - K);
        } else {
            P[0] = uchar(qRed(Color));
            P[1] = uchar(qGreen(Color));
            P[2] = uchar(qBlue(Color));
        }
    }
    while (Info.next_scanline < Info.image_height) {
        JSAMPROW Rows[1] = {Row.data()};
        jpeg_write_scanlines(&Info, Rows, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    QByteArray Out(reinterpret_cast<const char*>(Buffer), qsizetype(Size));
    std::free(Buffer);
    return Out;
}

inline void Put16(QByteArray& B, int V)
{
    B.append(char(V & 0xFF));
    B.append(char((V >> 8) & 0xFF));
}

inline void Put32(QByteArray& B, int64_t V)
{
    for (int I = 0; I < 4; ++I)
        B.append(char((V >> (8 * I)) & 0xFF));
}

inline void Set32(QByteArray& B, int Pos, int64_t V)
{
    for (int I = 0; I < 4; ++I)
        B[Pos + I] = char((V >> (8 * I)) & 0xFF);
}

struct TClipRect {
    int Left, Top, Right, Bottom;
};

// An EMF of 100 x 100 pixels at 100 dpi (one inch) with a red square from (20, 20) to (80, 80),
// drawn through an IntersectClipRect record when Clip is given; FrameRight and FrameBottom (in 0.01 mm)
// declare another frame.
inline QByteArray MakeEmf(const TClipRect* Clip = nullptr, int FrameRight = 2540, int FrameBottom = 2540)
{
    QByteArray B;
    // EMR_HEADER
    Put32(B, 1);
    Put32(B, 88);
    for (int V : {0, 0, 99, 99})
        Put32(B, V); // bounds in device pixels
    for (int V : {0, 0, FrameRight, FrameBottom})
        Put32(B, V); // frame in 0.01 mm
    Put32(B, 0x464D4520);
    Put32(B, 0x10000);
    Put32(B, 0);            // total bytes, set below
    Put32(B, Clip ? 6 : 5); // records
    Put16(B, 2);
    Put16(B, 0);
    Put32(B, 0);
    Put32(B, 0);
    Put32(B, 0);
    Put32(B, 1000);
    Put32(B, 1000); // device pixels
    Put32(B, 254);
    Put32(B, 254); // device millimetres: 100 dpi
    if (Clip) {
        // EMR_INTERSECTCLIPRECT
        Put32(B, 30);
        Put32(B, 24);
        for (int V : {Clip->Left, Clip->Top, Clip->Right, Clip->Bottom})
            Put32(B, V);
    }
    // EMR_CREATEBRUSHINDIRECT: handle 1, solid red
    Put32(B, 39);
    Put32(B, 24);
    Put32(B, 1);
    Put32(B, 0);
    Put32(B, 0x000000FF);
    Put32(B, 0);
    // EMR_SELECTOBJECT
    Put32(B, 37);
    Put32(B, 12);
    Put32(B, 1);
    // EMR_RECTANGLE
    Put32(B, 43);
    Put32(B, 24);
    for (int V : {20, 20, 80, 80})
        Put32(B, V);
    // EMR_EOF
    Put32(B, 14);
    Put32(B, 20);
    Put32(B, 0);
    Put32(B, 16);
    Put32(B, 20);
    Set32(B, 48, B.size());
    return B;
}

struct TWmfWindow {
    int OrgX, OrgY, ExtX, ExtY;
};

// A placeable WMF whose header declares the frame Left..Right x Top..Bottom at Inch units per inch,
// with a red rectangle (left, top, right, bottom) drawn in the window the records set (none: no
// SetWindowOrg and SetWindowExt records).
inline QByteArray MakePlaceableWmf(std::initializer_list<int> Frame, int Inch, const TWmfWindow* Window,
                                   std::initializer_list<int> Rect)
{
    QByteArray Records;
    auto Record = [&](int Function, std::initializer_list<int> Params) {
        Put32(Records, 3 + int(Params.size()));
        Put16(Records, Function);
        for (int P : Params)
            Put16(Records, P);
    };
    if (Window) {
        Record(0x020B, {Window->OrgY, Window->OrgX}); // SETWINDOWORG y, x
        Record(0x020C, {Window->ExtY, Window->ExtX}); // SETWINDOWEXT y, x
    }
    Record(0x02FC, {0, 0x00FF, 0x0000, 0}); // CREATEBRUSHINDIRECT solid, COLORREF red
    Record(0x012D, {0});                    // SELECTOBJECT 0
    const int* R = Rect.begin();
    Record(0x041B, {R[3], R[2], R[1], R[0]}); // RECTANGLE bottom, right, top, left
    Record(0x0000, {});                       // EOF
    QByteArray B;
    Put32(B, int64_t(0x9AC6CDD7));
    Put16(B, 0);
    for (int V : Frame)
        Put16(B, V);
    Put16(B, Inch);
    Put32(B, 0);
    uint16_t Sum = 0;
    for (int I = 0; I < 20; I += 2)
        Sum ^= uint16_t(uint8_t(B[I]) | uint8_t(B[I + 1]) << 8);
    Put16(B, Sum);
    // Standard header.
    Put16(B, 1);
    Put16(B, 9);
    Put16(B, 0x300);
    Put32(B, (18 + Records.size()) / 2);
    Put16(B, 1);
    Put32(B, 7);
    Put16(B, 0);
    B.append(Records);
    return B;
}

// A placeable WMF of 100 x 100 units at 100 units per inch with a red square (20..80).
inline QByteArray MakeWmf()
{
    const TWmfWindow Window{0, 0, 100, 100};
    return MakePlaceableWmf({0, 0, 100, 100}, 100, &Window, {20, 20, 80, 80});
}

// One frame of a GIF: its place on the screen, its own colour table (none when empty), the entry its
// graphic control block makes transparent (none when negative) and whether its rows are interlaced. Its
// pixels are a pattern of the table's entries that differs from frame to frame.
struct TGifFrame {
    int Left = 0, Top = 0, Width = 1, Height = 1;
    std::vector<QRgb> Colours = {};
    int Transparent = -1;
    bool Interlace = false;
};

inline ColorMapObject* GifColourMap(const std::vector<QRgb>& Colours)
{
    if (Colours.empty())
        return nullptr;
    int Bits = 1;
    while ((size_t(1) << Bits) < Colours.size())
        ++Bits;
    ColorMapObject* Map = GifMakeMapObject(1 << Bits, nullptr);
    for (int I = 0; I < (1 << Bits); ++I) {
        const QRgb C = size_t(I) < Colours.size() ? Colours[size_t(I)] : 0;
        Map->Colors[I] = {GifByteType(qRed(C)), GifByteType(qGreen(C)), GifByteType(qBlue(C))};
    }
    return Map;
}

// A GIF89a of a screen of W x H with the global table Colours (none when empty) and background entry
// Background, holding Frames.
inline QByteArray MakeGif(int W, int H, const std::vector<QRgb>& Colours, int Background,
                          const std::vector<TGifFrame>& Frames)
{
    QByteArray Bytes;
    int Error = 0;
    const auto Write = [](GifFileType* G, const GifByteType* Data, int Count) {
        static_cast<QByteArray*>(G->UserData)->append(reinterpret_cast<const char*>(Data), Count);
        return Count;
    };
    GifFileType* Gif = EGifOpen(&Bytes, Write, &Error);
    EGifSetGifVersion(Gif, true);
    ColorMapObject* Global = GifColourMap(Colours);
    EGifPutScreenDesc(Gif, W, H, 8, Background, Global);
    GifFreeMapObject(Global);
    int Number = 0;
    for (const TGifFrame& F : Frames) {
        if (F.Transparent >= 0) {
            const GifByteType Control[4] = {0x01, 0, 0, GifByteType(F.Transparent)};
            EGifPutExtension(Gif, GRAPHICS_EXT_FUNC_CODE, 4, Control);
        }
        ColorMapObject* Local = GifColourMap(F.Colours);
        const int Entries = int(F.Colours.empty() ? Colours.size() : F.Colours.size());
        EGifPutImageDesc(Gif, F.Left, F.Top, F.Width, F.Height, F.Interlace, Local);
        GifFreeMapObject(Local);
        // Rows go out in the order of the interlace passes: every eighth from 0, every eighth from 4,
        // every fourth from 2, every second from 1.
        std::vector<int> Rows;
        for (const auto& [Start, Step] : F.Interlace ? std::vector<std::pair<int, int>>{{0, 8}, {4, 8}, {2, 4}, {1, 2}}
                                                     : std::vector<std::pair<int, int>>{{0, 1}})
            for (int Y = Start; Y < F.Height; Y += Step)
                Rows.push_back(Y);
        std::vector<GifPixelType> Line(size_t(F.Width));
        for (int Y : Rows) {
            for (int X = 0; X < F.Width; ++X)
                Line[size_t(X)] = GifPixelType((X + 2 * Y + Number) % Entries);
            EGifPutLine(Gif, Line.data(), F.Width);
        }
        ++Number;
    }
    EGifCloseFile(Gif, &Error);
    return Bytes;
}

} // namespace ImageTestUtil
