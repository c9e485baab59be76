/*
 * Links fixture lookup to gzip unpacking.
 */
#include "common/GzipFixture.h"

#include "common/Fixtures.h"

QString UnpackGzipFixture(const QString& Rel, const QString& Folder)
{
    // Overwrites a file of that name in Folder.
    return GunzipInto(FixturePath(Rel), Folder);
}
