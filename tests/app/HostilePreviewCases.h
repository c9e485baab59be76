// Test helpers: the layouts with hostile stored previews as found (tests/fixtures/hostile) and their
// families at ten times the size, for the tests of every reader of the preview.
#pragma once

#include "common/Fixtures.h"
#include "common/GzipFixture.h"
#include "common/HostilePreviews.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace HostilePreviewCases {

struct TCase {
    QString Name; // a file name
    QByteArray Layout; // the layout, or empty when it lies in File
    QString File; // the families too large to hold, written once for the run
    bool Shown; // its 4 x 4 picture is shown; else refused
    QImage Picture; // that picture, in Format_ARGB32
};

// The case's layout written to Path.
inline bool WriteLayout(const TCase& C, const QString& Path)
{
    QFile::remove(Path);
    if (!C.File.isEmpty())
        return QFile::copy(C.File, Path);
    QFile f(Path);
    return !C.Layout.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(C.Layout) == C.Layout.size();
}

// The case's layout as a device without positions.
inline std::unique_ptr<QIODevice> Sequential(const TCase& C)
{
    if (!C.File.isEmpty())
        return std::make_unique<HostilePreview::TSequentialFile>(C.File);
    return std::make_unique<HostilePreview::TSequentialBytes>(C.Layout);
}

inline std::vector<TCase> Cases()
{
    // The files found keep a clear picture.
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(0);
    std::vector<TCase> cases;
    for (const auto& [name, shown] : {std::pair{"crash-thumbnailer-preview-png-ztxt-20x7.9MB.tgl.gz", true},
                                      std::pair{"mem-preview-png-ztxt-100x1MB.tgl.gz", true},
                                      std::pair{"slow-preview-png-trailing-idat-1GB.tgl.gz", false},
                                      std::pair{"borderline-own-thumbnail-label-11584x11584.tgl.gz", false},
                                      std::pair{"slow-preview-png-trns-duplicate-1000000.tgl.gz", false}}) {
        const QString file = FixturePath(QStringLiteral("hostile/") + QLatin1String(name));
        cases.push_back({QString::fromLatin1(name).chopped(3), GunzipFile(file), {}, shown, clear});
    }
    for (const HostilePreview::TFamily& f : HostilePreview::Families())
        cases.push_back({QString::fromLatin1(f.Name) + QStringLiteral(".tgl"), HostilePreview::Layout(f.Png), {}, f.Shown,
                         QImage::fromData(HostilePreview::SmallPng()).convertToFormat(QImage::Format_ARGB32)});
    // Repeated chunks: as many transparencies as the largest preview a reader takes has room for, ten
    // million (beyond it), and the picture data split into 5.67 million empty chunks. Each is refused.
    static QTemporaryDir folder;
    const struct {
        const char* Name;
        const char* Type;
        int Size;
        int64_t Count;
        bool Shown;
    } repeated[] = {{"trns-4860000.tgl", "tRNS", 2, 4860000, false},
                    {"trns-10000000.tgl", "tRNS", 2, 10000000, false},
                    {"idat-empty-5670000.tgl", "IDAT", 0, 5670000, false}};
    for (const auto& r : repeated) {
        const QString file = folder.filePath(QLatin1String(r.Name));
        if (!QFileInfo::exists(file) &&
            !HostilePreview::WriteLayoutWithRepeatedChunk(file, r.Type, QByteArray(r.Size, '\0'), r.Count))
            QFile::remove(file);
        cases.push_back({QString::fromLatin1(r.Name), {}, file, r.Shown, clear});
    }
    return cases;
}

} // namespace HostilePreviewCases
