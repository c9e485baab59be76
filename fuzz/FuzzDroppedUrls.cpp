// Files dropped from other programs: the input as the URL list of a drop, taken by a panel that keeps
// the files of its extensions and split into pictures and metafiles as the layout window splits them.
#include "FuzzSetup.h"

#include "foundation/settings/Zentral.h"
#include "platform/rtl/Lists.h"
#include "ui/controls/panels/KalPanel.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static TDropFilesPanel* panel = [] {
        auto* p = new TDropFilesPanel(); // lives until the process ends, with the application
        p->ApplyAllowedFileExt({QStringLiteral("tgl"), QStringLiteral(".PNG"), QStringLiteral(".jpg"),
                                QStringLiteral("emf"), QString()});
        return p;
    }();
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), FuzzBytes(Data, Size));
    Refusable([&] {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &drop);
        TStringList files, pictures, metafiles;
        files.AddStrings(panel->DropedFiles());
        for (const QUrl& url : mime.urls())
            if (url.isLocalFile())
                files.Add(url.toLocalFile());
        (void)SplitPictureFiles(&files, &pictures, &metafiles);
    });
    return 0;
}
