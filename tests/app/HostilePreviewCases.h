// Test helpers: the layouts with hostile stored previews as found (tests/fixtures/hostile) and their
// families at ten times the size, for the tests of every reader of the preview.
#pragma once

#include "common/Fixtures.h"
#include "common/GzipFixture.h"
#include "common/HostilePreviews.h"

#include <utility>
#include <vector>

namespace HostilePreviewCases {

struct TCase {
    QString Name; // a file name
    QByteArray Layout;
    bool Shown; // its 4 x 4 picture is shown; else refused
    QImage Picture; // that picture, in Format_ARGB32
};

inline std::vector<TCase> Cases()
{
    std::vector<TCase> cases;
    for (const auto& [name, shown] : {std::pair{"crash-thumbnailer-preview-png-ztxt-20x7.9MB.tgl.gz", true},
                                      std::pair{"mem-preview-png-ztxt-100x1MB.tgl.gz", true},
                                      std::pair{"slow-preview-png-trailing-idat-1GB.tgl.gz", false},
                                      std::pair{"borderline-own-thumbnail-label-11584x11584.tgl.gz", false}}) {
        const QString file = FixturePath(QStringLiteral("hostile/") + QLatin1String(name));
        // The files as found keep a clear picture.
        QImage clear(4, 4, QImage::Format_ARGB32);
        clear.fill(0);
        cases.push_back({QString::fromLatin1(name).chopped(3), GunzipFile(file), shown, clear});
    }
    for (const HostilePreview::TFamily& f : HostilePreview::Families())
        cases.push_back({QString::fromLatin1(f.Name) + QStringLiteral(".tgl"), HostilePreview::Layout(f.Png), f.Shown,
                         QImage::fromData(HostilePreview::SmallPng()).convertToFormat(QImage::Format_ARGB32)});
    return cases;
}

} // namespace HostilePreviewCases
