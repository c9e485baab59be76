// Layout files as older programs wrote them, for the tests, the fixture layouts and the fuzz seeds: a
// sheet of one label kind (2 × 7 of 105 × 41 mm), the program layout record of the version, one label
// page and the fields Felder writes (the field list with its count; none without Felder).
#pragma once

#include "OldFieldRecords.h"
#include "document/sheets/EtikettenBlatt.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"

#include <QString>

#include <functional>

// Version 2 and older hold no layout record at all: the field list follows the version. Versions 3 to 12
// hold the old region records, each with a picture record (an empty one; with ShortPictures a single
// False, for the tests' own reader of them).
inline void WriteOldLayoutFile(TWriter* w, int32_t Version, const std::function<void(TWriter*)>& Felder,
                               bool ShortPictures = false)
{
    w->WriteString(QStringLiteral("@@TGA-TGL@@"));
    w->WriteInteger(Version);
    if (Version >= 17)
        w->WriteInteger(Version);
    if (Version >= 13) {
        w->WriteBoolean(false); // no thumbnail
        w->WriteBoolean(false); // no textures
    }
    if (Version >= 21)
        w->WriteBoolean(false); // no cached pictures
    if (Version >= 3) {
        // The program layout's own values.
        if (Version >= 17) {
            w->WriteInteger(4);
            TEtikettenBlatt blatt;
            blatt.Etikett1()->SetRandLinks(77);
            blatt._Write(w);
        } else {
            // Sheet record version 2: four leading values, integer lengths.
            w->WriteInteger(0);
            w->WriteInteger(0);
            w->WriteString(QStringLiteral("alt"));
            w->WriteString(QString());
            for (int v : {1, 2970, 2100, 0, 0})
                w->WriteInteger(v);
            for (int v : {410, 1050, 50, 77, 2, 0, 7, 0})
                w->WriteInteger(v);
            w->WriteBoolean(false);
            for (int v : {0, 0, 0, 0, 0})
                w->WriteInteger(v);
            w->WriteBoolean(false);
        }
        w->WriteBoolean(false); // BlattKippen
        w->WriteBoolean(true);  // LetzteReihe
        if (Version >= 17)
            w->WriteFloat(12.5);
        else
            w->WriteInteger(12);
        if (Version >= 18) {
            for (int i = 0; i < 4; ++i) {
                for (int v : {10 + i, 1000, 2, 20 + i})
                    w->WriteInteger(v);
                w->WriteBoolean(i != 1);
            }
        } else if (Version >= 12) {
            w->WriteInteger(5); // start of counter A
            w->WriteInteger(3); // its step
        }
        if (Version >= 17) {
            w->WriteFloat(15);
            w->WriteInteger(4); // copies
            for (int v : {0, 0, 0, 0, 0})
                w->WriteInteger(v);
            w->WriteFloat(45000);
            w->WriteInteger(0);
            w->WriteString(QStringLiteral("PDF-Datei"));
            w->WriteBoolean(true);
            w->WriteBoolean(false);
            w->WriteFloat(0.5);
            w->WriteInteger(int64_t(0xFF808080u));
        }
        // The layout base record.
        if (Version <= 12) {
            for (int bereich = 0; bereich < 2; ++bereich) {
                for (double v : {1050.0, 410.0, 0.0, 0.0})
                    w->WriteFloat(v);
                w->WriteBoolean(false);
                w->WriteBoolean(false);
                for (int32_t m : {10, 20, 30, 40})
                    w->WriteInteger(m);
                w->WriteInteger(0); // no fill
                if (Version >= 10)
                    for (int32_t v : {0x0000FF, 0x00FF00, 255, 128, int32_t(bfHorz)})
                        w->WriteInteger(v);
                else
                    for (int32_t v : {0x0000FF, 0x10FFFFFF, int32_t(bfHorz)})
                        w->WriteInteger(v);
                w->WriteString(QString());
                w->WriteBoolean(true);
                if (Version >= 10)
                    for (int32_t v : {1, 0x0000FF, 255, 0xFFFFFF, 255})
                        w->WriteInteger(v);
                w->WriteString(QStringLiteral("Arial"));
                w->WriteInteger(14);
                w->WriteInteger(0x0000FF);
                w->WriteBoolean(true);
                w->WriteBoolean(false);
                if (ShortPictures)
                    w->WriteBoolean(false); // empty picture
                else
                    WriteOldPictureRecord(w, Version);
            }
        } else {
            w->WriteFloat(0);
            w->WriteFloat(0);
            TFontInfo(QStringLiteral("Arial"), 10, 0xFF000000).Write(w);
            if (Version >= 20) {
                w->WriteBoolean(false);
                for (int i = 0; i < 4; ++i)
                    w->WriteFloat(0);
            }
            if (Version >= 21)
                w->WriteBoolean(false);
            TFillInfo(false, frtReadFirst).Write(w);
            TFontInfo().Write(w);
            w->WriteBoolean(true);
            for (double v : {1050.0, 410.0, 0.0, 0.0})
                w->WriteFloat(v);
            w->WriteBoolean(false);
            w->WriteBoolean(false);
            for (double m : {11.0, 22.0, 33.0, 44.0})
                w->WriteFloat(m);
            w->WriteBoolean(true);
            TFillInfo(false, frtReadFirst).Write(w);
            TFontInfo().Write(w);
        }
        w->WriteInteger(0); // no mail-merge data source
    }
    if (Felder)
        Felder(w);
    else
        w->WriteInteger(0); // no fields
}
