/*
 * Fills two global tables of settings and callbacks through which the gallery and the picture
 * dialog reach the application's HTTP client and its file and folder dialogs. The callbacks
 * capture nothing and look up the shared client or dialog when they are called, so installing them
 * makes no request and opens no window.
 */
#include "app/online/GalleryHooks.h"

#include "app/online/HTTPClientStuff.h"
#include "app/online/ServerKeys.h"
#include "app/opendialog/DirTreeView.h"
#include "app/opendialog/DlgOpenFile.h"
#include "pictures/gallery/BilderGalerie.h"
#include "pictures/gallery/BilderGalerieDlg.h"
#include "pictures/ui/BildQuelleFrames.h"
#include "platform/rtl/Streams.h"

#include <QUrl>

void InstallPictureHooks()
{
    TGalleryServer& server = GalleryServer();
    const QString host = ServerKeys::ServerHost();
    // QUrl finds a host only when the text has a scheme. A bare host name is parsed as a path,
    // leaves the host empty and is then used as it stands.
    server.HostName = QUrl(host).host().isEmpty() ? host : QUrl(host).host();
    server.BasePath = host + ServerKeys::GalleryPath();
    server.IndexName = ServerKeys::GalleryIndexName();
    server.PreviewSuffix = ServerKeys::GalleryPreviewSuffix();
    server.PictureSuffix = ServerKeys::GalleryPictureSuffix();
    server.IndexType = ServerKeys::GalleryIndexType();
    server.PictureType = ServerKeys::GalleryPictureType();
    server.PictureKey = ServerKeys::GalleryKey();
    server.CheckConnection = [] { return HTTPClient()->CheckConnection(); };
    // Data receives whatever arrived even when the result is false, which happens at ten bytes or
    // fewer. Exceptions from the request pass through to the gallery.
    server.DownloadFile = [](const QString& File, QByteArray& Data) {
        TMemoryStream stream;
        const bool ok = HTTPClient()->DownloadFile(File, &stream);
        Data = stream.ToBytes();
        return ok;
    };

    TPictureDialogHooks& hooks = PictureDialogHooks();
    hooks.ChoosePictureFile = [](QString& ShowPath, const QString& DefaultPath, const QString& Title,
                                 QString& FileName) {
        // When the dialog is cancelled, FileName keeps its old value.
        if (!DlgOpenFile()->Execute(bfftImage, ShowPath, DefaultPath, Title))
            return false;
        FileName = DlgOpenFile()->Filename();
        return true;
    };
    hooks.ChooseGraphicFile = [](QString& ShowPath, const QString& DefaultPath, const QString& Title,
                                 QString& FileName) {
        if (!DlgOpenFile()->Execute(bfftGraphic, ShowPath, DefaultPath, Title))
            return false;
        FileName = DlgOpenFile()->Filename();
        return true;
    };
    hooks.SelectDirectory = [](const QString& Info, const QString& OldPath, bool CanCreate, QString& NewPath) {
        return TDlgSelectDirectory::Execute(Info, OldPath, CanCreate, NewPath);
    };
    hooks.OpenGallery = [](QByteArray& Data, QString& Thema, QString& BildName) {
        return OpenPictureGallery(Data, Thema, BildName);
    };
}
