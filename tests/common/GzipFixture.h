// Test helper: fixtures kept as found in gzip form (".gz"), unpacked byte for byte into a folder of the test.
#pragma once

#include <QByteArray>
#include <QString>

// The bytes of the gzip file at Path unpacked; empty when it cannot be read or is no gzip data.
QByteArray GunzipFile(const QString& Path);

// Unpacks the gzip file GzFile into Folder, as Name or else under its own name without ".gz", and returns
// that path; empty when it cannot be unpacked or written.
QString GunzipInto(const QString& GzFile, const QString& Folder, const QString& Name = QString());

// Unpacks the fixture Rel (say "hostile/big.tgl.gz", under tests/fixtures) into Folder under its name
// without ".gz" and returns that path; empty when the fixture cannot be unpacked.
QString UnpackGzipFixture(const QString& Rel, const QString& Folder);
