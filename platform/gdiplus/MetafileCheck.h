// Checks of metafile bytes made before any metafile library reads them: the libraries trust
// record sizes and the offsets inside records, so a hostile file is refused here first.
// Shared by the program and the converter program (which links nothing else of ours).
#pragma once

#include <QByteArray>

#include <cstdint>

namespace GdipCodecs {

// An enhanced metafile whose header, record chain, EMF+ records inside comments, and the
// offsets and counts inside bitmap, text and polygon records all stay within their records.
bool EmfWellFormed(const QByteArray& Data);
// A Windows metafile, placeable or not, whose record chain stays within the data and ends.
bool WmfWellFormed(const QByteArray& Data);

} // namespace GdipCodecs
