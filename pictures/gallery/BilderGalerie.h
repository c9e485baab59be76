// The online picture gallery on the maker's server: the index of themes and their numbered pictures,
// the preview of each picture and the picture containers, which are decrypted, inflated and checked
// into the picture file data a gallery picture (source bqVZR) stores.
//
// The gallery reaches the server through TGalleryServer, which the application fills at start-up
// with its HTTP client and the hidden names; nothing here talks to the network directly. Every size
// the server announces or sends is bounded (MaxGalleryBytes), so a hostile answer ends as an error.
#pragma once

#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TPictureView;
class TReader;

// The largest index or container, inflated, and the largest picture a container may announce.
constexpr int64_t MaxGalleryBytes = 64ll * 1024 * 1024;

// What the gallery needs of the server; set by the application.
struct TGalleryServer {
    // The server answers.
    std::function<bool()> CheckConnection;
    // GET of a server file into Data; true when more than 10 bytes arrived.
    std::function<bool(const QString& ServerFile, QByteArray& Data)> DownloadFile;
    QString HostName;      // shown in the messages
    QString BasePath;      // below the host, with trailing "/"
    QString IndexName;     // the index file below BasePath
    QString PreviewSuffix; // of a preview file
    QString PictureSuffix; // of a container file
    QByteArray IndexType;  // type text of the index (8 characters)
    QByteArray PictureType; // type text of a container (4 characters)
    QByteArray PictureKey; // the containers' key (19 characters)
};
TGalleryServer& GalleryServer();

enum TVZRReadError : uint8_t { vzrOK = 0, vzrReadError = 1, vzrWrongID = 2, vzrWrongVers = 3, vzrLoadError = 4 };
enum TDqzErrorCode : uint8_t {
    dqeOK = 0,
    dqeLoadError = 1,
    dqeDecryptError = 2,
    dqeDecomprError = 3,
    dqeWrongType = 4,
    dqeWrongVers = 5,
    dqeUnkown = 6
};

class TBilderThema;

class TBildInfo : public TObject {
public:
    // Reads one picture entry when Reader is given.
    TBildInfo(TBilderThema* Thema, TReader* Reader);
    ~TBildInfo() override;

    TBilderThema* Thema() const { return FThema; }
    int32_t BildNr() const { return FBildNr; }
    const QString& Fotograf() const { return FFotograf; }
    int32_t Dateigroesse() const { return FDateigroesse; }
    // "VZR" and the number with at least six digits.
    QString Name() const;
    // The size text and the file size ("  (ca. 0,88 MB)" above 896 KB, else "  (ca. 896 KB)").
    QString GetInfos() const;
    // The preview, downloaded on first use; an empty picture when that failed (not tried again).
    const QImage& CurrentJpgImage();
    QRect CurrentJpgImageRect();
    bool HasJpgImage() const { return FJpgLoaded; }
    // Downloads the container and decodes it into Data.
    TDqzErrorCode LoadBitmap(QByteArray& Data);
    // The decoded data, downloaded and kept on the first call; Data is empty on failure.
    TDqzErrorCode GetDqzStream(const QByteArray*& Data);
    const QByteArray* DqzStream() const { return FDqzLoaded ? &FDqzStream : nullptr; }

private:
    TBilderThema* FThema;
    int32_t FBildNr = 0;
    QString FFotograf;
    int32_t FDateigroesse = 0;
    QString FBildgroesse;
    QByteArray FDqzStream;
    bool FDqzLoaded = false;
    QImage FJpgImage;
    bool FJpgLoaded = false;
};

class TBilderThema : public TObject {
public:
    explicit TBilderThema(TReader* Reader);
    ~TBilderThema() override;

    const QString& Name() const { return FName; }
    // The theme's folder on the server, with "/".
    const QString& Dir() const { return FDir; }
    int32_t Count() const { return int32_t(FBilder.size()); }
    TBildInfo* Bild(int32_t Index) const { return FBilder.at(size_t(Index)).get(); }
    void FillView(TPictureView* View) const;
    // The picture whose number follows "VZR" in Bildname, or nullptr.
    TBildInfo* FindBild(const QString& Bildname) const;

private:
    QString FName;
    QString FDir;
    std::vector<std::unique_ptr<TBildInfo>> FBilder; // by number
};

class TBilderInfos : public TObject {
public:
    // Reads the index from the server.
    TBilderInfos();
    // Reads the index from the (inflated) index bytes; for tests and callers that have them.
    explicit TBilderInfos(const QByteArray& Index);
    ~TBilderInfos() override;

    TVZRReadError LastResult() const { return FLastResult; }
    int32_t Count() const { return int32_t(FThemen.size()); }
    TBilderThema* Thema(int32_t Index) const { return FThemen.at(size_t(Index)).get(); }
    // "Name (n)" per theme, in sorted order.
    QStringList FillStrings() const;
    TBilderThema* FindThema(const QString& Name) const;

private:
    TVZRReadError ReadIndex(const QByteArray& Index);
    TVZRReadError FLastResult = vzrOK;
    std::vector<std::unique_ptr<TBilderThema>> FThemen; // by name, case-insensitive
};

// Decrypts, inflates and checks a container; Data receives the picture file data on dqeOK.
TDqzErrorCode DecodeGalleryPicture(QByteArray Container, QByteArray& Data);
// Inflates zlib data, refusing more than Limit bytes; false for damaged or oversized data.
bool InflateBounded(const QByteArray& Packed, int64_t Limit, QByteArray& Out);

// The index of the current program run, nullptr until the gallery was opened successfully.
TBilderInfos*& GalleryIndex();
void FreeGalleryIndex();
