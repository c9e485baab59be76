// Fill-pattern packages from the server: zip archives unpacked into a folder of their own, which
// nothing may leave; limits are small here so that a bomb is found quickly.
#include "FuzzDocument.h"
#include "FuzzSetup.h"

#include "app/online/TexturePackages.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartFuzzApplication();
    const QString root = TFuzzDocument::Path(QStringLiteral("pkg"));
    QDir(root).removeRecursively();
    const QString folder = root + QStringLiteral("/inner/Muster");
    QDir().mkpath(folder);
    TPackageLimits limits;
    limits.MaxTotalBytes = 4 * 1024 * 1024;
    limits.MaxEntries = 200;
    Refusable([&] { (void)ExtractPackage(FuzzBytes(Data, Size), folder, QStringLiteral("Muster"), limits); });
    // Nothing may be written beside the package's folder.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QFileInfo(it.next()).absoluteFilePath();
        if (!path.startsWith(root + QStringLiteral("/inner")))
            __builtin_trap();
        if (path != root + QStringLiteral("/inner") && !path.startsWith(folder))
            __builtin_trap();
    }
    return 0;
}
