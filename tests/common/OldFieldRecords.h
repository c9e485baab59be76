// Field records as older programs wrote them, for the tests, the fixture layouts and the fuzz seeds:
// the text field of sub-versions 13 to 16 (with its rich text) and of 17 to 22, the form field of every
// sub-version up to 32, the picture record up to 19, picture, graphic and decorative frame fields up to
// 12 or 16 and the table of 25. Each writes the record after the field list's type code.
#pragma once

#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/FeldForm.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
#include "pictures/BildStufen.h"
#include "text/effects/SchriftInfo.h"
#include "text/effects/TextInfo.h"

#include <QString>

// A text field of sub-versions 13 to 16. The file version decides the font's form (13 on the font
// record, before that name, size and style), the distance's (a Float from 13 on) and whether the rich
// text is there (from 9 on).
struct TOldTextRecord {
    int32_t Version = 16;
    bool FirstLabel = false; // on the first label's region; otherwise on none
    float X = 120, Y = 60, Width = 500, Height = 200;
    bool Outline = false; // a blue outline of 0.5 mm
    QString Text = QStringLiteral("Zeile 1\rZeile 2");
    QString MengenText;
    int32_t AlignV = 0; // the old code: 0 top, 1 middle, 2 bottom
};

inline void WriteOldTextRecord(TWriter* w, const TOldTextRecord& R)
{
    // Base record: region, place and size, auto sizes, relative position, turn.
    if (R.FirstLabel) {
        w->WriteInteger(0); // label page
        w->WriteInteger(0); // region
    } else {
        w->WriteInteger(-1);
    }
    for (double v : {R.X, R.Y, R.Width, R.Height})
        w->WriteFloat(v);
    w->WriteBoolean(false);
    w->WriteBoolean(false);
    w->WriteInteger(0);
    w->WriteInteger(0);
    w->WriteFloat(0);
    w->WriteBoolean(false);
    // Surface: the outline as asked, no fill.
    const TLineInfo line = R.Outline ? TLineInfo(bfColor1, 0xFF0000FF, 0xFF0000FF, 5.0f)
                                     : TLineInfo(bfVert, 0xFF00FFFF, 0xFF0000FF, 5.0f);
    TFillInfo fill(bfVert, 0xFF0000FF, 0xFF00FFFF, false, frtNone);
    w->WriteBoolean(R.Outline);
    w->WriteBoolean(false);
    line.Write(w);
    fill.Write(w);
    w->WriteInteger(2); // merge text
    w->WriteInteger(0);
    if (R.Version >= 13) {
        TFontInfo font(QStringLiteral("Courier New"), 14, 0xFF000000);
        font.Write(w);
    } else {
        w->WriteString(QStringLiteral("Courier New"));
        w->WriteInteger(14);
        w->WriteInteger(0);
        w->WriteBoolean(false); // not bold
        w->WriteBoolean(false); // not italic
    }
    // Effects of the old form: no effect, outline off, black, fill off.
    w->WriteInteger(0);
    w->WriteInteger(0);
    w->WriteBoolean(false);
    w->WriteInteger(0);
    w->WriteBoolean(false);
    fill.Write(w);
    // Text settings of the old form: alignments, breaks, angle, vertical, circle.
    w->WriteInteger(0);
    w->WriteInteger(R.AlignV);
    w->WriteBoolean(true);
    w->WriteBoolean(false);
    w->WriteFloat(0);
    w->WriteBoolean(false);
    w->WriteBoolean(false);
    w->WriteInteger(0);
    w->WriteFloat(0);
    w->WriteFloat(180);
    w->WriteBoolean(false);
    w->WriteBoolean(false); // UseParentFont
    w->WriteString(R.Text);
    if (R.Version >= 9)
        w->WriteString(R.MengenText);
    if (R.Version >= 13)
        w->WriteFloat(12);
    else
        w->WriteInteger(12);
    w->WriteString(QStringLiteral("»Name«"));
    // A retired text source's settings.
    for (int i = 0; i < 6; ++i)
        i == 2 ? w->WriteBoolean(false) : w->WriteInteger(i);
    if (R.Version >= 9)
        w->WriteInteger(0);
}

// A picture record of file version FileVers (3 to 19) as the old picture fields, fills and regions hold
// it: the picture's bytes inline when Png is given (from 8 on), else no picture; the whole picture at its
// own size, no transparency and no effect (from 13 on grey, a little brighter).
inline void WriteOldPictureRecord(TWriter* w, int32_t FileVers, const QByteArray& Png = {})
{
    for (int i = 0; i < 3; ++i)
        w->WriteInteger(0);
    if (FileVers > 11) {
        w->WriteString(QString()); // SDFeld
        w->WriteString(QString()); // SDVerz
    }
    if (FileVers >= 8) {
        w->WriteBoolean(!Png.isEmpty());
        if (!Png.isEmpty()) {
            w->WriteInteger(int32_t(Png.size()));
            w->Write(Png.constData(), Png.size());
        }
    }
    w->WriteString(QString());
    w->WriteString(QString());
    // The output stage: the picture at its own size, no frame, no fill, no stripe.
    w->WriteInteger(int32_t(iosOrgSize));
    w->WriteBoolean(false);
    w->WriteInteger(0);
    w->WriteBoolean(false);
    if (FileVers < 13) {
        for (int i = 0; i < 2; ++i)
            w->WriteInteger(0);
        w->WriteBoolean(false);
        w->WriteInteger(0);
    } else {
        w->WriteFloat(0);
        w->WriteInteger(int64_t(0xFF000000));
        w->WriteBoolean(false);
        w->WriteInteger(int64_t(0xFFFFFFFF));
    }
    if (FileVers >= 3) {
        w->WriteBoolean(true); // whole picture
        for (int i = 0; i < 4; ++i)
            w->WriteInteger(0);
        w->WriteBoolean(false); // no transparency: its values follow and are dropped
    }
    w->WriteBoolean(false);
    if (FileVers >= 17) {
        w->WriteInteger(int64_t(0xFF00FF00));
        w->WriteInteger(9);
    } else {
        w->WriteInteger(0);
    }
    if (FileVers >= 13) {
        w->WriteBoolean(true); // grey
        for (int v : {0, 0, 0, 10, 20, 256})
            w->WriteInteger(v);
    }
    if (FileVers >= 17)
        w->WriteInteger(200); // opacity
    if (FileVers >= 8) {
        w->WriteInteger(0); // no single effect
        w->WriteInteger(0);
    }
}

// A form field of an older layout as the program of sub-version Sub wrote it: form and rounding, board
// and stripe values, font, text, ruled lines and fills.
// The base record every field of sub-version Sub begins with: region (none), place and size, auto
// sizes, relative position, turn, shadow.
inline void WriteOldBaseRecord(TWriter* w, int32_t Sub)
{
    const bool Floats = Sub >= 13;
    if (Sub >= 28)
        w->WriteInteger(0); // ID
    w->WriteInteger(-1);
    for (int32_t v : {40, 30, 600, 400})
        Floats ? w->WriteFloat(v) : w->WriteInteger(v);
    w->WriteBoolean(false);
    w->WriteBoolean(false);
    w->WriteInteger(0);
    w->WriteInteger(0);
    if (Floats || Sub >= 8)
        w->WriteFloat(0);
    if (Floats || Sub >= 9)
        w->WriteBoolean(false);
    if (Sub >= 17)
        TFeldSchatten().Write(w);
    if (Sub >= 18)
        w->WriteBoolean(false);
    if (Sub >= 28) {
        w->WriteInteger(0);
        w->WriteInteger(0);
    }
    if (Sub >= 32)
        w->WriteBoolean(false);
}

// ShortPictures: the old fills' pictures are a single False, for the tests' own reader of them; else
// each is an empty picture record of the version.
inline void WriteOldFormRecord(TWriter* w, int32_t Sub, TFormTyp Form, bool TafelLinien, bool ShortPictures = true)
{
    const bool Inline = Sub >= 23, Floats = Sub >= 13, Oldest = Sub < 3;
    WriteOldBaseRecord(w, Sub);
    if (Inline) {
        // The text base: surface, font, effects, text, distance, layout.
        w->WriteBoolean(true);
        w->WriteBoolean(true);
        TLineInfo(bfColor1, 0xFF00FF00, 0xFF00FF00, 2.0f).Write(w);
        TFillInfo(bfVert, 0xFF0000FF, 0xFF00FFFF, false, frtNone).Write(w);
        TFontInfo(QStringLiteral("Arial"), 12, 0xFF000000).Write(w);
        w->WriteBoolean(false);
        TSchriftInfo().Write(w);
        w->WriteString(QStringLiteral("Zwei\rZeilen"));
        w->WriteFloat(6);
        TTextInfo().Write(w);
    }
    w->WriteInteger(int32_t(Form));
    w->WriteBoolean(true);
    for (int32_t v : {6, 5, 30, 40}) // rounding, corners, turn, sharpness
        w->WriteInteger(v);
    if (!Oldest) {
        w->WriteBoolean(false); // relative
        w->WriteInteger(70);
        Floats ? w->WriteFloat(20) : w->WriteInteger(20);
        w->WriteBoolean(false);
        w->WriteInteger(0x00FFEEDD);
        w->WriteInteger(0x00112233);
        if (Form == ftDiagStreifen)
            for (int32_t v : {int32_t(fdspObenLinks), 40, 30})
                w->WriteInteger(v);
    }
    // Before sub-version 10 the colours carry no alpha and the fill no hatch.
    auto oldFill = [&](int32_t Code) {
        w->WriteInteger(Code);
        if (Sub >= 10)
            for (int32_t v : {0x0000FF, 0x00FF00, 255, 255, int32_t(bfVert)})
                w->WriteInteger(v);
        else
            for (int32_t v : {0x0000FF, 0x00FF00, int32_t(bfVert)})
                w->WriteInteger(v);
        w->WriteString(QString());
        if (Sub >= 10)
            for (int32_t v : {int32_t(HatchStyleCross), 0, 255, 0xFFFFFF, 255})
                w->WriteInteger(v);
        if (ShortPictures)
            w->WriteBoolean(false); // no picture
        else
            WriteOldPictureRecord(w, Sub);
    };
    if (Inline) {
        w->WriteBoolean(TafelLinien);
        w->WriteFloat(7);
        w->WriteInteger(int64_t(0xFFFF0000));
        w->WriteInteger(int32_t(DashStyleDot));
    } else {
        if (Floats) {
            TFontInfo(QStringLiteral("Arial"), 12, 0xFF000000).Write(w);
        } else {
            w->WriteString(QStringLiteral("Arial"));
            w->WriteInteger(12);
            w->WriteInteger(0);
            w->WriteBoolean(true); // bold
            w->WriteBoolean(false);
        }
        w->WriteBoolean(false);
        if (!Oldest) {
            // Text effects of the old form: none, the outline off and its colour, the character fill.
            w->WriteInteger(0);
            w->WriteInteger(0);
            w->WriteBoolean(false);
            w->WriteInteger(0);
            if (Floats) {
                w->WriteBoolean(false);
                TFillInfo(bfColor1, 0xFFFFFFFF, 0xFFFFFF00, true, frtNone).Write(w);
            } else {
                oldFill(0);
            }
        }
        w->WriteString(QStringLiteral("Zwei\rZeilen"));
        if (Oldest) {
            w->WriteInteger(35);
            w->WriteBoolean(true);
            w->WriteInteger(450);
        } else {
            Floats ? w->WriteFloat(4.5) : w->WriteInteger(4);
            // Text layout of the old form: alignments, breaks, angle, vertical, circle.
            w->WriteInteger(0);
            w->WriteInteger(0);
            w->WriteBoolean(true);
            w->WriteBoolean(true);
            Floats ? w->WriteFloat(0) : w->WriteInteger(0);
            w->WriteBoolean(false);
            if (Sub >= 12) { // the text on a circle
                w->WriteBoolean(false);
                w->WriteInteger(int32_t(ktaHalbOben));
                w->WriteFloat(0);
                w->WriteFloat(180);
                w->WriteBoolean(false);
            }
        }
        w->WriteBoolean(TafelLinien);
        Floats ? w->WriteFloat(7) : w->WriteInteger(7);
        Floats ? w->WriteInteger(int64_t(0xFFFF0000)) : w->WriteInteger(0x0000FF);
        if (Sub >= 10)
            w->WriteInteger(int32_t(DashStyleDot)); // the pen style of these layouts
        if (Floats) {
            w->WriteBoolean(false);
            TLineInfo(bfColor1, 0xFF00FF00, 0xFF00FF00, 2.0f).Write(w);
            w->WriteBoolean(true);
            TFillInfo(bfVert, 0xFF0000FF, 0xFF00FFFF, false, frtNone).Write(w);
        } else if (Oldest) {
            w->WriteBoolean(true);
            for (int32_t v : {0x0000FF, 0x00FF00, 2}) // colours and the old code of a vertical blend
                w->WriteInteger(v);
        } else {
            oldFill(1);
        }
    }
    if (Inline || Sub >= 16) {
        w->WriteBoolean(false);
        w->WriteInteger(12);
        w->WriteInteger(8);
        for (bool v : {true, false, true, false})
            w->WriteBoolean(v);
    }
    if (Sub > 28)
        w->WriteFloat(0.25);
}

// A group of an older layout (sub-version below 28), which held its members' records in its own: Depth
// groups, one inside the other, the innermost holding a form field.
inline void WriteOldNestedGroupRecord(TWriter* w, int32_t Sub, int32_t Depth, bool ShortPictures = true)
{
    WriteOldBaseRecord(w, Sub);
    w->WriteInteger(1);
    if (Depth > 1) {
        w->WriteInteger(FeldTypeCode(ftGruppe));
        WriteOldNestedGroupRecord(w, Sub, Depth - 1, ShortPictures);
    } else {
        w->WriteInteger(FeldTypeCode(ftForm));
        WriteOldFormRecord(w, Sub, ftDiagStreifen, false, ShortPictures);
    }
}

// The surface of sub-versions 10 to 12: a blue outline of 0.5 mm, an inner fill of a horizontal blend
// and its old picture (none).
inline void WriteOldSurfaceV12(TWriter* w, int32_t Sub)
{
    for (int v : {1, 5, 0xFF0000, 0xFF0000, 255, 255, int32_t(bfHorz)})
        w->WriteInteger(v);
    w->WriteString(QString());
    for (int v : {0, 0, 255, 0xFFFFFF, 255})
        w->WriteInteger(v);
    for (int v : {1, 0x00FFFF, 0xFF00FF, 255, 255, int32_t(bfHorz)})
        w->WriteInteger(v);
    w->WriteString(QString());
    for (int v : {0, 0, 255, 0xFFFFFF, 255})
        w->WriteInteger(v);
    WriteOldPictureRecord(w, Sub);
}

// A picture field of sub-version Sub (up to 25; the picture inline from 8 to 19) holding Png, in an oval
// vignette.
inline void WriteOldPictureFieldRecord(TWriter* w, int32_t Sub, const QByteArray& Png)
{
    WriteOldBaseRecord(w, Sub);
    WriteOldPictureRecord(w, Sub, Png);
    // The vignette: on, oval, its colour and factor, then the blend and its shares.
    if (Sub >= 3) {
        w->WriteBoolean(true);
        w->WriteInteger(1);
        Sub >= 13 ? w->WriteInteger(int64_t(0xFFFFFFFF)) : w->WriteInteger(0xFFFFFF);
        w->WriteInteger(30);
    }
    if (Sub >= 9) {
        w->WriteInteger(int32_t(bfCircular));
        w->WriteInteger(Sub == 9 ? 0x202020 : 80);
        w->WriteInteger(Sub == 9 ? 0x404040 : 20);
    }
    if (Sub >= 19) {
        w->WriteFloat(0.3);
        w->WriteFloat(0.2);
        w->WriteFloat(0.2);
        w->WriteBoolean(false);
    }
    if (Sub >= 13) {
        w->WriteInteger(1); // centred
        w->WriteInteger(1);
    }
    if (Sub >= 22)
        w->WriteBoolean(false);
}

// A graphic field of sub-version Sub (10 to 16). Its metafile, when Intern, follows behind the value
// stream, or (inside an old group) as a binary value right after the record.
inline void WriteOldGraphicRecord(TWriter* w, int32_t Sub, bool Intern)
{
    WriteOldBaseRecord(w, Sub);
    if (Sub <= 12) {
        WriteOldSurfaceV12(w, Sub);
    } else {
        w->WriteBoolean(true);
        w->WriteBoolean(true);
        TLineInfo(bfColor1, 0xFF0000FF, 0xFF0000FF, 5.0f).Write(w);
        TFillInfo(bfHorz, 0xFFFFFF00, 0xFFFF00FF, true, frtNone).Write(w);
    }
    w->WriteBoolean(Intern);
    w->WriteBoolean(false); // kept in proportion
    w->WriteString(Intern ? QString() : QStringLiteral("logo.emf"));
    w->WriteString(Intern ? QString() : QStringLiteral("/nirgends/"));
    Sub <= 12 ? w->WriteInteger(3) : w->WriteFloat(3);
}

// A decorative frame of sub-version Sub (10 to 12) of the picture-frame kind, round a picture of its own
// (Png) with an inner fill of a vertical blend.
inline void WriteOldFrameRecord(TWriter* w, int32_t Sub, const QByteArray& Png)
{
    WriteOldBaseRecord(w, Sub);
    w->WriteInteger(1); // the picture-frame kind
    w->WriteInteger(1); // a blend
    for (int v : {0x00FFFF, 0xFF00FF, 255, 255, int32_t(bfVert)})
        w->WriteInteger(v);
    w->WriteString(QString());
    for (int v : {int32_t(HatchStyleCross), 0, 255, 0xFFFFFF, 255})
        w->WriteInteger(v);
    WriteOldPictureRecord(w, Sub, Png);
    w->WriteBoolean(true);  // the picture shown
    w->WriteBoolean(false); // the frame round the field
    w->WriteInteger(1);
    w->WriteInteger(1);
    w->WriteBoolean(true); // filled inside
    // The picture frame: kind, width, fill, colour, pattern.
    for (int v : {2, 40, 0, 0x808080})
        w->WriteInteger(v);
    w->WriteString(QString());
}

// What text fields of sub-versions 17 to 32 hold behind their text: the text source (2: merge text), a
// retired value, the merge text and seven retired settings.
inline void WriteOldTextSource(TWriter* w, int32_t TextQuelle)
{
    w->WriteInteger(TextQuelle);
    w->WriteInteger(5);
    w->WriteString(QStringLiteral("»Ort«"));
    w->WriteInteger(1);
    w->WriteFloat(2.5);
    w->WriteBoolean(true);
    w->WriteFloat(1);
    w->WriteFloat(2);
    w->WriteInteger(int64_t(0x1FFFFFFFFLL));
    w->WriteInteger(3);
}

// A text field of sub-versions 17 to 22: the base record of the version, the surface, the font, the
// effects and the text settings of the old forms, then the text source and the retired settings.
inline void WriteOldText22Record(TWriter* w, int32_t Sub, const QString& Text)
{
    WriteOldBaseRecord(w, Sub);
    w->WriteBoolean(true);
    w->WriteBoolean(true);
    TLineInfo(bfColor1, 0xFF0000FF, 0xFF0000FF, 5.0f).Write(w);
    TFillInfo(bfVert, 0xFFFFFFFF, 0xFF00FFFF, true, frtNone).Write(w);
    TFontInfo(QStringLiteral("Liberation Serif"), 16, 0xFF000000).Write(w);
    w->WriteBoolean(false);
    // Effects: a shadow of 3, the outline on in red, the characters filled.
    w->WriteInteger(1);
    w->WriteInteger(3);
    w->WriteBoolean(true);
    w->WriteInteger(0x0000FF);
    w->WriteBoolean(true);
    TFillInfo(bfColor1, 0xFF00FF00, 0xFF00FF00, true, frtNone).Write(w);
    w->WriteString(Text);
    w->WriteFloat(4);
    // Text settings: centred, broken, turned by 30 degrees, on a circle.
    w->WriteInteger(1);
    w->WriteInteger(1);
    w->WriteBoolean(true);
    w->WriteBoolean(true);
    w->WriteFloat(30);
    w->WriteBoolean(false);
    w->WriteBoolean(true);
    w->WriteInteger(int32_t(ktaHalbOben));
    w->WriteFloat(0);
    w->WriteFloat(180);
    w->WriteBoolean(false);
    WriteOldTextSource(w, 2);
}

// The old font form: name, size, Windows colour, bold, not italic.
inline void WriteOldFont(TWriter* W, const QString& Name, int32_t Size, int32_t WinColor)
{
    W->WriteString(Name);
    W->WriteInteger(Size);
    W->WriteInteger(WinColor);
    W->WriteBoolean(true);
    W->WriteBoolean(false);
}

// The old fill record without picture: a plain colour of a Windows colour.
inline void WriteOldFillOhneBild(TWriter* W, int32_t WinColor)
{
    for (int32_t v : {1, WinColor, WinColor, 255, 255, 0, 0, 0, 255, 0xFFFFFF, 255})
        W->WriteInteger(v);
    W->WriteString(QString());
}

// A table of sub-version 25: no field ID, integer gaps and widths, Windows colours, the old font and
// fill forms. Two columns, one row.
inline void WriteOldTableRecord(TWriter* w)
{
    // area record: base record, then outer line and inner fill
    w->WriteInteger(-1);
    for (float v : {30.f, 40.f, 500.f, 250.f})
        w->WriteFloat(v);
    w->WriteBoolean(false);
    w->WriteBoolean(false);
    w->WriteInteger(0);
    w->WriteInteger(0);
    w->WriteFloat(0);
    w->WriteBoolean(false);
    const TFeldSchatten schatten;
    schatten.Write(w);
    w->WriteBoolean(false);
    w->WriteBoolean(false);
    w->WriteBoolean(false);
    TLineInfo(bfVert, 0xFF000000, 0xFF000000, 5).Write(w);
    TFillInfo(false, frtNone).Write(w);
    // table
    WriteOldFont(w, QStringLiteral("Liberation Sans"), 9, 0x000000FF);
    w->WriteBoolean(false);
    w->WriteInteger(10);
    w->WriteInteger(12);
    for (int32_t farbe : {0x00FF0000, 0x00808080, 0x0000FF00, 0x00C0C0C0}) {
        w->WriteBoolean(true);
        w->WriteFloat(2);
        w->WriteInteger(farbe);
        w->WriteInteger(1);
    }
    w->WriteBoolean(true);
    WriteOldFillOhneBild(w, 0x00F5F5F5);
    w->WriteBoolean(true);
    w->WriteBoolean(true);
    WriteOldFillOhneBild(w, 0x00808080);
    w->WriteBoolean(false);
    w->WriteBoolean(true);
    w->WriteFloat(50);
    w->WriteBoolean(true);
    for (float v : {30.f, 200.f, 30.f, 1.f, 1.f})
        w->WriteFloat(v);
    w->WriteBoolean(false);
    w->WriteFloat(0.5);
    w->WriteFloat(30);
    w->WriteInteger(1);
    w->WriteFloat(10);
    w->WriteInteger(0x0000FFFF); // yellow
    w->WriteInteger(0);
    w->WriteBoolean(true);
    w->WriteInteger(0);
    w->WriteBoolean(false);
    w->WriteBoolean(false);
    w->WriteFloat(5);
    w->WriteFloat(5);
    w->WriteInteger(1);
    w->WriteInteger(0);
    w->WriteInteger(2);
    for (int32_t i = 0; i < 2; ++i) {
        w->WriteString(QStringLiteral("Sp%1").arg(i + 1));
        TFontInfo().Write(w);
        w->WriteInteger(0);
        w->WriteInteger(1);
        TFontInfo().Write(w);
        w->WriteInteger(2);
        w->WriteInteger(1);
        w->WriteBoolean(false);
        w->WriteInteger(i == 0 ? 0 : 2);
        w->WriteInteger(150);
        w->WriteInteger(50);
        w->WriteInteger(800);
        WriteOldFillOhneBild(w, 0x00C0C0C0);
        w->WriteBoolean(false);
        w->WriteBoolean(false);
        w->WriteInteger(64);
        w->WriteInteger(-1); // TGA column
    }
    w->WriteBoolean(true);
    w->WriteInteger(1);
    w->WriteString(QStringLiteral("links"));
    w->WriteString(QStringLiteral("rechts"));
    w->WriteInteger(0); // closing value of files up to sub-version 32
}
