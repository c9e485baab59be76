// Small picture files for the tests of the texture and structure libraries.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include "common/UnusualFiles.h"

#include <gtest/gtest.h>

// A Side × Side PNG filled with one colour.
inline QByteArray PngBytes(QRgb Color, int Side = 4)
{
    QImage img(Side, Side, QImage::Format_ARGB32);
    img.fill(Color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

inline void WriteFile(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

// A folder's worth of what must not stop a scan: a FIFO nobody writes to, a sparse file of 10 GB and a
// link to /dev/zero, all named as pictures, beside the one good picture "gut.png".
inline void WriteHostilePictureFolder(const QString& Folder)
{
    WriteFile(Folder + "/gut.png", PngBytes(qRgb(0, 90, 0)));
    MakeFifo(Folder + "/pipe.png");
    MakeSparseFile(Folder + "/gross.png", TenGigabytes);
    MakeLink(Folder + "/null.png", "/dev/zero");
}
