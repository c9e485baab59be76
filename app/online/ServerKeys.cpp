/*
 * Supplies the addresses, names and keys that requests to the server are put together from. The
 * host is the one part that can vary: ServerHost looks in the options on each call and falls back
 * to DefaultServerHost. The rest are fixed texts, rebuilt from their number lists whenever they
 * are asked for. Callers append a path to the host themselves, so a replaced host changes where
 * requests go but not the paths below it.
 */
#include "app/online/ServerKeys.h"

#include "foundation/settings/Basics.h"
#include "foundation/settings/MyMemIniFile.h"
#include "foundation/settings/ProgOptionen.h"

namespace ServerKeys {

// A const at namespace scope is private to its source file unless declared extern before; the
// header's declaration is what lets other files link to this table. Order and values are shared
// with the server, so an entry cannot change on one side alone. A list that is too short would
// still compile, with zeros filling the rest.
const std::array<uint32_t, 512> KeyTable = {
    138, 155, 145, 50, 80, 249, 6, 42, 66, 187, 237, 118, 252, 192, 150, 50,
    221, 251, 221, 136, 170, 159, 48, 46, 91, 33, 175, 192, 65, 73, 122, 3,
    52, 6, 52, 133, 59, 82, 208, 216, 133, 19, 178, 69, 180, 127, 137, 215,
    206, 228, 101, 107, 180, 41, 43, 185, 131, 141, 142, 249, 136, 234, 189, 115,
    230, 90, 66, 162, 45, 172, 106, 164, 248, 169, 198, 197, 124, 24, 159, 108,
    66, 121, 113, 251, 139, 124, 136, 155, 161, 14, 146, 212, 183, 125, 188, 255,
    133, 1, 148, 126, 124, 19, 113, 95, 12, 187, 159, 111, 166, 119, 222, 45,
    135, 198, 186, 80, 108, 167, 129, 111, 148, 107, 245, 202, 103, 236, 144, 247,
    164, 252, 193, 20, 219, 236, 77, 88, 125, 206, 118, 63, 42, 219, 165, 52,
    170, 189, 236, 85, 28, 245, 35, 50, 239, 157, 188, 30, 10, 152, 17, 177,
    72, 10, 132, 141, 127, 154, 250, 223, 115, 7, 128, 78, 127, 24, 15, 192,
    185, 28, 136, 87, 93, 237, 143, 201, 154, 121, 142, 100, 3, 70, 239, 62,
    31, 74, 167, 96, 70, 205, 28, 166, 39, 205, 128, 52, 8, 204, 148, 241,
    239, 201, 162, 37, 237, 198, 172, 90, 29, 242, 27, 229, 56, 41, 247, 170,
    157, 166, 29, 194, 138, 249, 138, 255, 61, 0, 12, 142, 128, 142, 249, 225,
    98, 200, 137, 2, 52, 115, 160, 18, 115, 96, 224, 211, 113, 12, 195, 232,
    53, 191, 189, 222, 147, 89, 31, 195, 39, 31, 194, 214, 179, 77, 221, 137,
    93, 255, 146, 70, 16, 65, 170, 1, 32, 10, 88, 20, 87, 143, 62, 218,
    139, 119, 7, 93, 23, 139, 48, 163, 90, 98, 24, 228, 26, 118, 72, 244,
    68, 15, 151, 9, 209, 205, 20, 21, 129, 186, 158, 196, 207, 196, 80, 115,
    65, 95, 141, 11, 241, 88, 76, 48, 29, 68, 236, 117, 129, 40, 54, 2,
    24, 158, 138, 74, 17, 65, 200, 134, 103, 18, 202, 213, 197, 69, 198, 120,
    80, 180, 15, 23, 225, 196, 240, 108, 168, 146, 58, 167, 181, 213, 169, 6,
    190, 94, 36, 55, 101, 48, 147, 78, 20, 145, 126, 208, 167, 235, 226, 100,
    5, 250, 11, 180, 221, 199, 74, 250, 146, 56, 76, 147, 249, 238, 239, 106,
    60, 19, 137, 183, 245, 36, 184, 24, 30, 68, 2, 224, 152, 0, 120, 181,
    97, 34, 222, 253, 9, 126, 57, 57, 255, 131, 23, 79, 214, 177, 95, 118,
    130, 120, 192, 9, 198, 88, 107, 200, 22, 135, 227, 239, 119, 95, 204, 207,
    189, 10, 189, 209, 12, 253, 152, 196, 216, 137, 14, 40, 242, 44, 176, 50,
    106, 133, 182, 212, 232, 135, 133, 195, 194, 94, 182, 91, 141, 142, 60, 177,
    15, 210, 129, 68, 152, 114, 192, 144, 235, 251, 136, 20, 1, 180, 235, 92,
    169, 27, 106, 154, 147, 125, 90, 235, 62, 237, 5, 85, 193, 92, 234, 5,
};

// Leaves the options out entirely, so the result is the same whatever host a user has entered.
QString DefaultServerHost()
{
    return BuildHiddenString({104.1f, 116.9f, 116.1f, 112.25f, 58.5f, 47.1f, 47.9f, 119.1f, 119.1f, 119.25f, 46.9f,
                              107.25f, 97.1f, 108.75f, 116.9f, 111.5f, 115.1f, 111.1f, 102.5f, 116.75f, 46.75f, 100.5f,
                              101.1f});
}

// Nothing is cached: a changed option takes effect at the next call. Since this reads the options,
// a worker thread must be given the finished address instead of calling it.
QString ServerHost()
{
    QString host;
    // Without options or without their file, the host stays empty and the default below is taken.
    if (GlobalOptionen && GlobalOptionen->OptFile())
        host = GlobalOptionen->OptFile()->ReadString(QStringLiteral("Internet"), QStringLiteral("Server"), QString());
    // Trimmed before the test for empty, so that an entry of nothing but spaces counts as not set.
    host = host.trimmed();
    if (host.isEmpty())
        host = DefaultServerHost();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString CommandPath() { return BuildHiddenString({47.9f, 99.5f, 103.9f, 105.25f, 47.75f, 107.25f, 46.9f, 112.9f, 108.75f}); }
QString TexturePath()
{
    return BuildHiddenString(
        {47.1f, 102.75f, 117.1f, 101.5f, 108.9f, 108.1f, 109.75f, 117.5f, 115.75f, 116.9f, 101.1f, 114.5f, 47.75f});
}
QString TemplatePath()
{
    return BuildHiddenString({47.5f, 118.25f, 111.9f, 114.25f, 108.1f, 97.5f, 103.9f, 101.75f, 110.75f, 47.25f});
}
QString TextureInfoSuffix() { return BuildHiddenString({46.25f, 116.9f, 120.5f, 116.25f}); }
QString CmdCheck() { return BuildHiddenString({67.1f, 72.25f, 69.1f, 67.1f, 75.1f}); }
QString CmdDirEntries() { return BuildHiddenString({68.9f, 73.25f, 82.75f, 76.1f, 83.5f}); }
QString CmdTextFiles() { return BuildHiddenString({84.5f, 88.25f, 84.5f, 76.25f, 83.9f}); }
QString KeyFolder() { return BuildHiddenString({70.75f, 79.1f, 76.9f, 68.75f, 69.5f, 82.1f}); }
QString KeyFlag() { return BuildHiddenString({84.75f, 88.5f, 84.75f}); }
QString KeyEcho() { return BuildHiddenString({67.5f, 77.5f}); }
// Not appended to the host like the paths: ListNewTexturePackages hands it to GetTextFiles as the
// folder to be listed.
QString TextureServerFolder()
{
    return BuildHiddenString({70.25f, 117.9f, 101.75f, 108.25f, 108.5f, 109.5f, 117.1f, 115.5f, 116.5f, 101.5f, 114.9f});
}
QString UpdatePath() { return BuildHiddenString({47.1f, 117.5f, 112.1f, 100.1f, 97.75f, 116.5f, 101.1f, 47.25f}); }

QString GalleryPath()
{
    return BuildHiddenString({47.5f, 98.25f, 105.75f, 108.1f, 100.1f, 101.9f, 114.1f, 103.5f, 97.9f, 108.1f, 101.9f,
                              114.25f, 105.1f, 101.1f, 47.75f});
}
// Only the file name. The full address is ServerHost(), then GalleryPath(), then this name, and
// the slash before the name comes from the end of the path.
QString GalleryIndexName()
{
    return BuildHiddenString({118.75f, 122.1f, 114.25f, 105.1f, 110.9f, 100.75f, 101.1f, 120.9f, 46.1f, 100.25f, 97.9f,
                              116.1f});
}
QString GalleryPreviewSuffix() { return BuildHiddenString({46.9f, 106.9f, 112.75f, 103.1f}); }
QString GalleryPictureSuffix() { return BuildHiddenString({46.25f, 118.1f, 122.9f, 114.25f}); }
// The type texts and the key below are byte strings, unlike the QString texts above, so callers
// need not choose an encoding.
QByteArray GalleryIndexType() { return BuildHiddenAnsiString({84.5f, 71.75f, 65.25f, 86.9f, 90.1f, 82.9f, 73.5f, 88.9f}); }
QByteArray GalleryPictureType() { return BuildHiddenAnsiString({86.25f, 90.1f, 82.9f, 66.9f}); }
// Separate from KeyTable, which belongs to the queries. It has to match the key the picture
// containers were made with.
QByteArray GalleryKey()
{
    return BuildHiddenAnsiString({84.25f, 97.5f, 103.1f, 111.9f, 114.1f, 97.9f, 35.1f, 71.9f, 97.25f, 108.75f, 101.9f,
                                  114.75f, 105.5f, 101.75f, 64.9f, 50.75f, 48.5f, 50.5f, 54.25f});
}

} // namespace ServerKeys
