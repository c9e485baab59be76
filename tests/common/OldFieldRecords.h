// Field records as older programs wrote them, for the tests, the fixture layouts and the fuzz seeds:
// the text field of sub-versions 13 to 16 (with its rich text) and the form field of every sub-version
// up to 32. Each writes the record after the field list's type code.
#pragma once

#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/FeldForm.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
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

inline void WriteOldFormRecord(TWriter* w, int32_t Sub, TFormTyp Form, bool TafelLinien)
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
    auto oldFill = [&](int32_t Code) {
        w->WriteInteger(Code);
        for (int32_t v : {0x0000FF, 0x00FF00, 255, 255, int32_t(bfVert)})
            w->WriteInteger(v);
        w->WriteString(QString());
        for (int32_t v : {int32_t(HatchStyleCross), 0, 255, 0xFFFFFF, 255})
            w->WriteInteger(v);
        w->WriteBoolean(false); // no picture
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
            w->WriteBoolean(false);
            w->WriteInteger(int32_t(ktaHalbOben));
            w->WriteFloat(0);
            w->WriteFloat(180);
            w->WriteBoolean(false);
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
inline void WriteOldNestedGroupRecord(TWriter* w, int32_t Sub, int32_t Depth)
{
    WriteOldBaseRecord(w, Sub);
    w->WriteInteger(1);
    if (Depth > 1) {
        w->WriteInteger(FeldTypeCode(ftGruppe));
        WriteOldNestedGroupRecord(w, Sub, Depth - 1);
    } else {
        w->WriteInteger(FeldTypeCode(ftForm));
        WriteOldFormRecord(w, Sub, ftDiagStreifen, false);
    }
}
