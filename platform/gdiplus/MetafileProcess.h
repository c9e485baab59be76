// Metafiles are converted to SVG by the converter program tagora-metafile, started for each picture
// with limits on time and memory: the libraries that read EMF and WMF are not safe on hostile input,
// so they never run inside Tagora. Results are kept by content, since a picture is drawn many times.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace GdipCodecs {

struct TConvertedMetafile {
    QByteArray Svg;
    double Width = 0, Height = 0, DpiX = 96, DpiY = 96;
};

// False when the converter fails, crashes, runs too long or answers nonsense.
[[nodiscard]] bool ConvertMetafile(bool Emf, const QByteArray& Data, TConvertedMetafile& Out);

struct TMetafileConverter {
    QString Program;       // empty: tagora-metafile beside the running program
    QStringList Arguments; // put before "emf" or "wmf"
    int TimeoutMs = 20000;
};
TMetafileConverter MetafileConverter();
// Also forgets every kept result.
void SetMetafileConverter(const TMetafileConverter& Converter);

} // namespace GdipCodecs
