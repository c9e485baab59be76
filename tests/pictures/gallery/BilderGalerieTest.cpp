/*
 * Runs the picture gallery against a scripted test server: the theme index, the picture
 * containers, the previews and the dialog that offers them. The helpers build the server's files
 * in layers, first a written stream, then deflate, and for pictures a cipher on top, and
 * TGalleryScope serves them through one request handler. The index, the dialog and the HTTP client
 * are shared state that outlives a single test, so the scope clears them on entry and on exit.
 * Files and Index are looked up when a request arrives, so a test can change the server's
 * behaviour halfway through.
 */
#include "pictures/gallery/BilderGalerie.h"

#include "app/mainwindow/ModalAnswerer.h"
#include "app/online/GalleryHooks.h"
#include "app/online/OnlineTestSupport.h"
#include "foundation/settings/CryptStuff.h"
#include "pictures/gallery/BilderGalerieDlg.h"
#include "pictures/ui/PictureView.h"
#include "platform/rtl/SysUtils.h"

#include <QElapsedTimer>
#include <QListWidget>

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

QByteArray Deflate(const QByteArray& Plain)
{
    // compressBound gives the worst-case length. compress2 reads size as the room available and
    // writes back the length really used, so the buffer has to be cut afterwards or zero bytes
    // would trail the data.
    uLongf size = compressBound(uLong(Plain.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(Plain.constData()),
              uLong(Plain.size()), 6);
    out.resize(qsizetype(size));
    return out;
}

struct TPicture {
    int Nr;
    int KB;
};
struct TTheme {
    QString Name;
    QString Dir;
    std::vector<TPicture> Pictures;
};

// A true flag precedes each theme and each picture, and a false flag closes each list. "Tiere" is
// therefore written as true, name, directory, true and picture 42, true and picture 7, false; one
// more false ends the index. The result is not yet deflated, the form the byte constructor of
// TBilderInfos takes; the server needs Deflate around it.
QByteArray IndexBytes(const std::vector<TTheme>& Themes, int Version = 1)
{
    TMemoryStream s;
    {
        // The writer buffers up to 1024 bytes, so its block has to end before s is read; otherwise
        // the tail could be missing from the result.
        TWriter w(&s, 1024);
        w.WriteString(QString::fromLatin1(ServerKeys::GalleryIndexType()));
        w.WriteInteger(Version);
        for (const TTheme& t : Themes) {
            w.WriteBoolean(true);
            w.WriteString(t.Name);
            w.WriteString(t.Dir);
            for (const TPicture& p : t.Pictures) {
                w.WriteBoolean(true);
                w.WriteInteger(p.Nr);
                w.WriteString(QStringLiteral("Fotograf"));
                w.WriteInteger(p.KB);
                w.WriteString(QStringLiteral("800 x 600"));
            }
            w.WriteBoolean(false);
        }
        w.WriteBoolean(false);
    }
    return s.ToBytes();
}

// The plain container, deflated and enciphered as the server keeps it.
QByteArray Packed(const QByteArray& Plain)
{
    TMemoryStream packed;
    const QByteArray deflated = Deflate(Plain);
    // The stream needs its full size before the copy, because std::copy writes straight into its
    // memory. The cipher then works in place on the deflated bytes, so a reader has to decipher
    // first and inflate second.
    packed.SetSize(deflated.size());
    std::copy(deflated.begin(), deflated.end(), packed.Memory());
    TCryptClass(ServerKeys::GalleryKey()).CryptMemoryStream(&packed);
    return packed.ToBytes();
}

// A negative Length writes the true size of Data. Any other value is announced as it stands, which
// lets a container promise 5000 bytes and carry 7.
QByteArray Container(const QByteArray& Data, int Version = 1, const QByteArray& Type = ServerKeys::GalleryPictureType(),
                     int64_t Length = -1)
{
    TMemoryStream s;
    {
        TWriter w(&s, 1024);
        w.WriteString(QString::fromLatin1(Type));
        w.WriteInteger(Version);
        w.WriteInteger(Length < 0 ? int64_t(Data.size()) : Length);
        w.Write(Data.constData(), Data.size());
    }
    return Packed(s.ToBytes());
}

// Unsorted on both levels, Tiere before Blumen and 42 before 7, so that sorting by the index can
// be told from plain reading order.
const std::vector<TTheme> Themes = {
    {QStringLiteral("Tiere"), QStringLiteral("tiere"), {{42, 900}, {7, 896}}},
    {QStringLiteral("Blumen"), QStringLiteral("blumen"), {{3, 120}}},
};

// The gallery on the test server, wired as at start-up.
struct TGalleryScope : TServerScope {
    QByteArray Index = Deflate(IndexBytes(Themes));
    std::map<QByteArray, TTestResponse> Files;
    int PreviewRequests = 0;

    // The handler is passed to the base before Index and Files are constructed. It touches them
    // only when a request comes in, so no request may arrive until this constructor's body runs.
    TGalleryScope()
        : TServerScope([this](const QByteArray& Target) {
              if (!CommandQuery(Target).isEmpty())
                  return TTestResponse::Ok(TextAnswer(ServerKeys::KeyEcho() + u'=' + ServerKeys::CmdCheck()));
              const QByteArray base = ServerKeys::GalleryPath().toLatin1();
              if (Target == base + ServerKeys::GalleryIndexName().toLatin1())
                  return TTestResponse::Ok(Index);
              // Counted before the lookup, so a preview that ends in NotFound counts as a request
              // too.
              if (Target.endsWith(ServerKeys::GalleryPreviewSuffix().toLatin1()))
                  ++PreviewRequests;
              const auto it = Files.find(Target);
              return it == Files.end() ? TTestResponse::NotFound() : it->second;
          })
    {
        DoneHTTPClient();
        options.FGalerieConfirm = false;
        InstallPictureHooks();
        FreeGalleryIndex();
        DoneBilderGalerie();
    }
    ~TGalleryScope()
    {
        DoneBilderGalerie();
        FreeGalleryIndex();
        DoneHTTPClient();
        GalleryServer() = {};
    }
    // Pads the number to six digits, so 42 gives VZR000042. Containers lie directly under the
    // gallery path, whereas previews also carry the theme's directory.
    static QByteArray ContainerPath(int Nr)
    {
        return (ServerKeys::GalleryPath() + QStringLiteral("VZR%1").arg(Nr, 6, 10, QChar(u'0')) +
                ServerKeys::GalleryPictureSuffix())
            .toLatin1();
    }
};

} // namespace

TEST(BilderGalerie, IndexListsSortedThemesAndFindsPictures)
{
    TGalleryScope scope;
    TBilderInfos index;
    ASSERT_EQ(index.LastResult(), vzrOK);
    EXPECT_EQ(index.FillStrings(), (QStringList{"Blumen (1)", "Tiere (2)"}));
    // The theme is named "Tiere" but is found in lower case as well, and its directory "tiere"
    // comes back with a slash added.
    TBilderThema* tiere = index.FindThema(QStringLiteral("tiere"));
    ASSERT_TRUE(tiere);
    EXPECT_EQ(tiere->Dir(), "tiere/");
    EXPECT_EQ(tiere->Bild(0)->BildNr(), 7) << "pictures sorted by number";
    ASSERT_TRUE(tiere->FindBild(QStringLiteral("VZR000042")));
    EXPECT_EQ(tiere->FindBild(QStringLiteral("VZR000042"))->BildNr(), 42);
    EXPECT_EQ(tiere->FindBild(QStringLiteral("VZRxyz")), nullptr);
    EXPECT_EQ(tiere->FindBild(QStringLiteral("VZR000042"))->Name(), "VZR000042");
    // 900 KB is shown as 900 / 1024 = 0,88 MB, while 896 KB stays in KB, so the unit changes
    // between these two sizes.
    EXPECT_EQ(tiere->FindBild(QStringLiteral("VZR000042"))->GetInfos(), "800 x 600  (ca. 0,88 MB)");
    EXPECT_EQ(tiere->FindBild(QStringLiteral("VZR000007"))->GetInfos(), "800 x 600  (ca. 896 KB)");
}

TEST(BilderGalerie, IndexAndContainerErrors)
{
    // There is no TGalleryScope here, so the test sets the type names and the key itself and has
    // to empty them again at the end, or they would carry over into later tests.
    GalleryServer().IndexType = ServerKeys::GalleryIndexType();
    GalleryServer().PictureType = ServerKeys::GalleryPictureType();
    GalleryServer().PictureKey = ServerKeys::GalleryKey();
    EXPECT_EQ(TBilderInfos(IndexBytes(Themes, 2)).LastResult(), vzrWrongVers);
    EXPECT_EQ(TBilderInfos(IndexBytes(Themes, 2)).Count(), 0);
    EXPECT_EQ(TBilderInfos(QByteArray("kaputt")).LastResult(), vzrReadError);

    QByteArray data;
    struct Case {
        const char* Name;
        QByteArray Bytes;
        TDqzErrorCode Result;
    } cases[] = {
        {"good", Container("PNGDATA"), dqeOK},
        {"version 2", Container("PNGDATA", 2), dqeWrongVers},
        {"other type", Container("PNGDATA", 1, "XXXX"), dqeWrongType},
        {"not a container", QByteArray(200, 'x'), dqeDecomprError},
        {"cut short", Container(QByteArray(5000, 'p')).left(40), dqeDecomprError},
        {"10 GB announced", Container("PNGDATA", 1, ServerKeys::GalleryPictureType(), int64_t(10) << 30),
         dqeDecomprError},
        {"more announced than sent", Container("PNGDATA", 1, ServerKeys::GalleryPictureType(), 5000), dqeDecomprError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeGalleryPicture(c.Bytes, data), c.Result) << c.Name;
    // The last case in the loop was a failing one, so a good container is decoded again before
    // data is compared.
    EXPECT_EQ(DecodeGalleryPicture(Container("PNGDATA"), data), dqeOK);
    EXPECT_EQ(data, "PNGDATA");
    GalleryServer() = {};
}

TEST(BilderGalerie, DialogLoadsAPictureAndFetchesEachPreviewOnce)
{
    TGalleryScope scope;
    const QByteArray png = Png();
    scope.Files[scope.ContainerPath(42)] = TTestResponse::Ok(Container(png));
    // Picture 7 gets a container of version 2 and no preview, so its preview request is answered
    // with NotFound.
    scope.Files[scope.ContainerPath(7)] = TTestResponse::Ok(Container(png, 2));
    const QByteArray preview =
        (ServerKeys::GalleryPath() + QStringLiteral("tiere/VZR000042") + ServerKeys::GalleryPreviewSuffix()).toLatin1();
    scope.Files[preview] = TTestResponse::Ok(png);

    GalleryIndex() = new TBilderInfos;
    TDlgBilderGalerie* dlg = DlgBilderGalerie();
    dlg->show();
    dlg->Begin(QStringLiteral("Tiere"), QStringLiteral("VZR000042"));
    EXPECT_EQ(dlg->LBThemen->count(), 2);
    EXPECT_EQ(dlg->LBThemen->item(1)->text(), "Tiere (2)");
    ASSERT_TRUE(dlg->SelectedBild());
    EXPECT_EQ(dlg->SelectedBild()->BildNr(), 42);
    // The first grab paints both previews and requests them; the second must add nothing. As the
    // preview of picture 7 fails, this also shows that a failed fetch is not repeated on the next
    // paint.
    dlg->PVBilder->grab();
    dlg->PVBilder->grab();
    EXPECT_EQ(scope.PreviewRequests, 2) << "each of the two previews once";

    // Version 2 shows the message and the dialog stays open.
    dlg->PVBilder->SetSelectedItem(dlg->PVBilder->GetItem(0));
    QString title;
    {
        // The answerer has to exist before the click, because BtnOKClick does not return until its
        // message has been closed.
        TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("OK"), &title); });
        dlg->BtnOKClick();
    }
    EXPECT_EQ(title, "Falsche Dateiversion!");
    EXPECT_EQ(dlg->result(), 0);

    // Pictures are sorted by number, so item 0 was picture 7 and item 1 is picture 42, whose
    // container is good.
    dlg->PVBilder->SetSelectedItem(dlg->PVBilder->GetItem(1));
    dlg->BtnOKClick();
    ASSERT_EQ(dlg->result(), mrOk);
    QByteArray data;
    QString thema, name;
    EXPECT_TRUE(dlg->Finish(dlg->result(), data, thema, name));
    EXPECT_EQ(data, png);
    EXPECT_EQ(thema, "Tiere");
    EXPECT_EQ(name, "VZR000042");
}

TEST(BilderGalerie, FailedIndexDownloadKeepsNoIndex)
{
    TGalleryScope scope;
    // A single "x" cannot be inflated, and the user sees the same message as for a server that
    // cannot be reached.
    scope.Index = QByteArray("x");
    QString text;
    QByteArray data;
    QString thema, name;
    {
        TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("OK"), nullptr, &text); });
        EXPECT_FALSE(OpenPictureGallery(data, thema, name));
    }
    EXPECT_TRUE(text.startsWith("Es kann z.Z. keine Verbindung zum Server \"127.0.0.1\"")) << text.toStdString();
    EXPECT_EQ(GalleryIndex(), nullptr) << "the next opening tries again";

    // This index inflates properly but has version 2. Getting the version message instead of the
    // connection message proves that the second opening downloaded again.
    scope.Index = Deflate(IndexBytes(Themes, 2));
    {
        TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("OK"), nullptr, &text); });
        EXPECT_FALSE(OpenPictureGallery(data, thema, name));
    }
    EXPECT_TRUE(text.contains("aktuellere Version")) << text.toStdString();
    EXPECT_EQ(GalleryIndex(), nullptr);
}

TEST(BilderGalerie, HostileServerEndsInAMessage)
{
    TGalleryScope scope;
    GalleryIndex() = new TBilderInfos;
    ASSERT_EQ(GalleryIndex()->LastResult(), vzrOK);
    struct Case {
        const char* Name;
        TTestResponse Response;
    } cases[] = {
        {"truncated", TTestResponse::Misbehave(TTestResponse::Truncated, Container(QByteArray(4000, 'p')))},
        {"endless", TTestResponse::Misbehave(TTestResponse::Endless)},
        {"dripping", TTestResponse::Misbehave(TTestResponse::Drip)},
        {"10 GB announced", TTestResponse::Misbehave(TTestResponse::HugeLength)},
        {"redirect loop", TTestResponse::Redirect(TGalleryScope::ContainerPath(42))},
    };
    for (const Case& c : cases) {
        // Replaces the answer for the same picture in each round. The redirect case points at its
        // own path and so would never end by itself.
        scope.Files[scope.ContainerPath(42)] = c.Response;
        TBilderThema* tiere = GalleryIndex()->FindThema(QStringLiteral("Tiere"));
        QByteArray data;
        QElapsedTimer clock;
        // Started inside the loop, so each case has its own limit of 20 seconds.
        clock.start();
        const TDqzErrorCode result = tiere->FindBild(QStringLiteral("VZR000042"))->LoadBitmap(data);
        EXPECT_NE(result, dqeOK) << c.Name;
        EXPECT_LT(clock.elapsed(), 20000) << c.Name;
        EXPECT_TRUE(data.isEmpty()) << c.Name;
    }
    // The dialog reports it and stays usable.
    TDlgBilderGalerie* dlg = DlgBilderGalerie();
    // The server still holds the last case of the loop, the redirect to itself, so that is the
    // failure the dialog meets here.
    dlg->Begin(QStringLiteral("Tiere"), QStringLiteral("VZR000042"));
    QString title, text;
    {
        TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, QStringLiteral("OK"), &title, &text); });
        dlg->BtnOKClick();
    }
    EXPECT_EQ(title, "Fehler beim Download!");
    EXPECT_TRUE(text.contains("Fehlercode: 1")) << text.toStdString();
    EXPECT_TRUE(dlg->BtnOK->isEnabled());
}
