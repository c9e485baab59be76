// Every reader of a file the user chooses, drops or names in data, given a FIFO nobody writes to, a link
// to /dev/zero and a sparse file of 10 GB under the name it expects: each answers at once with a refusal
// (said in German where the reader says anything) and takes no more memory than its bound. Each call runs
// in a child process under a watchdog, so a reader that waits or reads without end fails its row instead
// of hanging or aborting the suite.
#include "common/OpenDocument.h"
#include "common/UnusualFiles.h"

#include "app/opendialog/OpenFileLists.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/styles/GPMusterBox.h"
#include "foundation/styles/GPTextures.h"
#include "foundation/styles/Strukturen.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "ui/properties/dialogs/GraphicFontCharsDlg.h"
#include "ui/properties/dialogs/GraphicFontsDlg.h"
#include "ui/properties/frames/FraObjRahmen.h"
#include "variables/Seriendruck.h"
#include "variables/TextFormat.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Under AddressSanitizer every allocation carries red zones and freed memory waits in quarantine: the
// bounds grow by this factor there, still far below what reading a device or a 10 GB file takes. Its
// checks also make the code several times slower, more so on a loaded machine: the time a refusal may
// take grows by the other factor there, still far below a wait on a FIFO (the watchdog's 20 s). The
// Release build holds the refusals to the plain second. The running process is asked, not the compiler:
// the sanitizer tree links the tests as the default tree built them, and only its library is instrumented.
extern "C" void __asan_init() __attribute__((weak));
const bool UnderAddressSanitizer = &__asan_init != nullptr;
const int64_t SanitizerMemoryFactor = UnderAddressSanitizer ? 4 : 1;
const int64_t SanitizerTimeFactor = UnderAddressSanitizer ? 5 : 1;

namespace {

// What a reader answered: whether it refused, and what it said (empty where it says nothing).
struct TAnswer {
    bool Refused = false;
    QString Said;
};

struct TOutcome {
    bool Finished = false; // false: the watchdog ended it
    TAnswer Answer;
    int64_t Milliseconds = 0;
    int64_t GrownKB = 0; // the peak of resident memory above what the call began with
};

int64_t StatusKB(const char* Key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(Key))
            return line.mid(qsizetype(std::strlen(Key)) + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Runs Call(File) in a child process; ends it after WatchdogMs. The child's peak memory starts at its
// resident memory at the fork, so the growth is the call's own.
TOutcome RunWatched(const std::function<TAnswer(const QString&)>& Call, const QString& File, int WatchdogMs)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    if (pid == 0) {
        ::close(fds[0]);
        const int64_t before = StatusKB("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        TAnswer answer;
        try {
            answer = Call(File);
        } catch (const Exception& e) {
            answer = {true, e.Message()};
        } catch (const std::exception& e) {
            answer = {true, QString::fromUtf8(e.what())};
        }
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        const QByteArray out = QByteArray::number(answer.Refused ? 1 : 0) + '\n' + QByteArray::number(qlonglong(ms)) +
            '\n' + QByteArray::number(qlonglong(StatusKB("VmHWM:") - before)) + '\n' + answer.Said.toUtf8();
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    TOutcome outcome;
    QByteArray got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WatchdogMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            outcome.Finished = true;
            break;
        }
        got.append(buffer, n);
    }
    ::close(fds[0]);
    if (!outcome.Finished)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const QList<QByteArray> parts = got.split('\n');
    if (!outcome.Finished || parts.size() < 4) {
        outcome.Finished = false;
        return outcome;
    }
    outcome.Answer.Refused = parts[0] == "1";
    outcome.Milliseconds = parts[1].toLongLong();
    outcome.GrownKB = parts[2].toLongLong();
    outcome.Answer.Said = QString::fromUtf8(got.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3));
    return outcome;
}

enum TFiles : uint8_t { fFifo = 1, fZero = 2, fSparse = 4, fAll = 7 };

struct TReaderRow {
    const char* Name;
    const char* Extension; // the name the reader expects, so that no check of the name turns it away first
    int64_t BoundKB;       // the most the reader may take in memory for a refusal
    bool Says;             // the refusal is said (a message or an exception's text), not only shown empty
    uint8_t Files;
    std::function<TAnswer(const QString& File, OpenDocumentTest& Test)> Call;
};

class HostileReadersTest : public OpenDocumentTest {
protected:
    TAnswer Run(const TReaderRow& Row, const QString& File) { return Row.Call(File, *this); }

public:
    // What the rows reach of the fixture: its document and its messages.
    TLayoutDatei* LayoutFile() { return Datei.get(); }
    TTGALayout* LayoutRoot() { return Layout.get(); }
    TTGAFelder& Fields() { return Felder; }
    QStringList& Messages() { return Meldungen; }
    QString Folder() const { return Dir.path(); }
};

TAnswer Image(TGPImage* Image) { return {!Image || !Image->IsValid(), QString()}; }

std::vector<TReaderRow> Rows()
{
    constexpr int64_t Picture = 256 * 1024, GraphicFont = 32 * 1024, Small = 16 * 1024;
    const auto tile = [](const QString& File) {
        TLoadedFiles files;
        TImageFileInfo* info = files.LoadFile(QFileInfo(File).path() + u'/', QFileInfo(File));
        if (!info)
            return TAnswer{true, QString()};
        info->CreateImage();
        return TAnswer{info->ImageState() == bfisNoImage, QString()};
    };
    return {
        {"TGPImage::FromFile", "png", Picture, false, fAll,
         [](const QString& F, OpenDocumentTest&) {
             const std::unique_ptr<TGPImage> image(TGPImage::FromFile(F));
             return Image(image.get());
         }},
        {"BitmapFromFile", "png", Picture, true, fAll,
         [](const QString& F, OpenDocumentTest&) {
             const std::unique_ptr<TGPBitmap> bitmap(BitmapFromFile(F));
             return Image(bitmap.get());
         }},
        {"the open dialog's zoom of a picture (TGPBitmap::FromFile)", "png", Picture, false, fAll,
         [](const QString& F, OpenDocumentTest&) {
             const std::unique_ptr<TGPBitmap> bitmap(TGPBitmap::FromFile(F));
             return Image(bitmap.get());
         }},
        {"the open dialog's picture tile", "png", Picture, false, fAll,
         [tile](const QString& F, OpenDocumentTest&) { return tile(F); }},
        {"the open dialog's layout tile (ReadThumbnail on the worker)", "tgl", Small, false, fAll,
         [tile](const QString& F, OpenDocumentTest&) {
             const TLayoutPreviewHandler before = LayoutPreviewHandler;
             LayoutPreviewHandler = ReadLayoutThumbnail;
             const TAnswer answer = tile(F);
             LayoutPreviewHandler = before;
             return answer;
         }},
        {"ReadLayoutPreviewImage", "tgl", Small, false, fAll,
         [](const QString& F, OpenDocumentTest&) { return TAnswer{ReadLayoutPreviewImage(F) == nullptr, QString()}; }},
        {"ReadLayoutFile", "tgl", Small, false, fAll,
         [](const QString& F, OpenDocumentTest& T) {
             auto& t = static_cast<HostileReadersTest&>(T);
             int32_t version = 0, subVersion = 0;
             QString grund;
             const TLayoutLesung lesung =
                 ReadLayoutFile(F, t.LayoutRoot(), &t.Fields(), version, subVersion, &grund);
             return TAnswer{lesung != llGelesen, grund};
         }},
        {"a layout chosen in the open dialog or from the recent files (LoadLayout)", "tgl", Small, true, fAll,
         [](const QString& F, OpenDocumentTest& T) {
             auto& t = static_cast<HostileReadersTest&>(T);
             const bool gelesen = t.LayoutFile()->LoadLayout(F);
             return TAnswer{!gelesen, t.Messages().join(u'\n')};
         }},
        {"TFileStream for reading", "tgl", Small, true, fFifo | fZero,
         [](const QString& F, OpenDocumentTest&) {
             TFileStream stream(F, fmOpenRead);
             const QByteArray bytes = stream.ReadBytes(std::min<int64_t>(stream.Size(), 1024));
             return TAnswer{false, QString::number(bytes.size())};
         }},
        {"the picture-font character dialog's preview", "png", GraphicFont, false, fAll,
         [](const QString& F, OpenDocumentTest&) { return TAnswer{GraphicFontFilePreview(F).isNull(), QString()}; }},
        {"a file dropped on the picture-font dialog", "png", GraphicFont, true, fAll,
         [](const QString& F, OpenDocumentTest&) {
             TFraGraphicsFonts frame(nullptr, nullptr, 0);
             frame.LoadImage(F);
             return TAnswer{false, QString()};
         }},
        {"the merge data file", "csv", Small, true, fAll,
         [](const QString& F, OpenDocumentTest&) {
             TSeriendruckInfo& sd = SeriendruckInfo();
             sd.CreateNewFields({QStringLiteral("Name")});
             sd.SetFileType(sdft_Text);
             sd.SetFileKind(sdfk_Var);
             sd.SetSeparator(u';');
             sd.SetNamesFirst(true);
             sd.SetFileName(F);
             const bool loaded = sd.LoadValues();
             return TAnswer{!loaded, sd.LastErrorText()};
         }},
        {"a picture a merge record names", "png", Picture, true, fAll,
         [](const QString& F, OpenDocumentTest& T) {
             const QString csv = static_cast<HostileReadersTest&>(T).Folder() + QStringLiteral("/bilder.csv");
             QFile data(csv);
             if (!data.open(QIODevice::WriteOnly) || data.write("Bild\n" + F.toUtf8() + '\n') <= 0)
                 return TAnswer{false, QStringLiteral("the merge data could not be written")};
             data.close();
             TSeriendruckInfo& sd = SeriendruckInfo();
             sd.CreateNewFields({QStringLiteral("Bild")});
             sd.SetFileType(sdft_Text);
             sd.SetFileKind(sdfk_Var);
             sd.SetSeparator(u';');
             sd.SetNamesFirst(true);
             sd.SetFileName(csv);
             if (!sd.LoadValues())
                 return TAnswer{false, sd.LastErrorText()};
             sd.SetEditMode(false);
             QString problem;
             const std::unique_ptr<TGPBitmap> picture = sd.GetBitmap(QStringLiteral("Bild"), QString(), &problem);
             return TAnswer{picture == nullptr, problem};
         }},
        {"the decorative frame's symbol picture (Grafik auswählen)", "emf", Picture, true, fAll,
         [](const QString& F, OpenDocumentTest&) {
             QString problem;
             const QByteArray bytes = ReadSymbolPicture(F, problem);
             return TAnswer{bytes.isEmpty(), problem};
         }},
        // A texture or structure from elsewhere is copied into the library's folder: refused before a byte
        // is copied, and the list keeps what it had.
        {"a texture added to a pattern list", "png", Picture, true, fAll,
         [](const QString& F, OpenDocumentTest& T) {
             const QString library = static_cast<HostileReadersTest&>(T).Folder() + QStringLiteral("/Texturen");
             QDir().mkpath(library);
             TGPMusterBox box;
             box.SetPath(library);
             const int32_t before = GlobalTextures->Count();
             QString said;
             try {
                 box.AddChosenFile(F);
             } catch (const Exception& e) {
                 said = e.Message();
             }
             const bool untouched = QDir(library).isEmpty() && GlobalTextures->Count() == before && box.ComboBox()->count() == 0;
             return TAnswer{untouched, untouched ? said : QStringLiteral("copied or added")};
         }},
        {"a structure added in the fill dialog", "png", Picture, true, fAll,
         [](const QString& F, OpenDocumentTest& T) {
             const QString library = static_cast<HostileReadersTest&>(T).Folder() + QStringLiteral("/Strukturen");
             const int32_t before = GlobalStrukturen->Count();
             QString said;
             try {
                 AddChosenStructure(F, library);
             } catch (const Exception& e) {
                 said = e.Message();
             }
             const bool untouched = QDir(library).isEmpty() && GlobalStrukturen->Count() == before;
             return TAnswer{untouched, untouched ? said : QStringLiteral("copied or added")};
         }},
        // A large file's head is what the preview shows (NUL bytes as signs): only the other two are refused.
        {"the text import's preview", "txt", Small, true, fFifo | fZero,
         [](const QString& F, OpenDocumentTest&) {
             const TTextHead head = ReadTextHead(F, 1001, 2 * 1024 * 1024);
             return TAnswer{false, QString::number(head.Bytes.size())};
         }},
    };
}

} // namespace

TEST_F(HostileReadersTest, EveryReaderRefusesAFifoADeviceAndAHugeSparseFileAtOnce)
{
    const QString folder = Dir.path() + QStringLiteral("/Fremd");
    ASSERT_TRUE(QDir().mkpath(folder));
    struct TKind {
        TFiles Flag;
        const char* Name;
        std::function<void(const QString&)> Make;
    };
    const TKind kinds[] = {
        {fFifo, "FIFO", [](const QString& P) { MakeFifo(P); }},
        {fZero, "link to /dev/zero", [](const QString& P) { MakeLink(P, QStringLiteral("/dev/zero")); }},
        {fSparse, "sparse file of 10 GB", [](const QString& P) { MakeSparseFile(P, TenGigabytes); }},
    };
    for (const TReaderRow& row : Rows()) {
        for (const TKind& kind : kinds) {
            if (!(row.Files & kind.Flag))
                continue;
            SCOPED_TRACE(std::string(row.Name) + " on a " + kind.Name);
            const QString file = folder + u'/' + QString::fromLatin1(kind.Name).replace(u'/', u'_') + u'.' +
                QLatin1String(row.Extension);
            if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink())
                kind.Make(file);
            const TOutcome outcome = RunWatched([&](const QString& F) { return Run(row, F); }, file, 20000);
            ASSERT_TRUE(outcome.Finished) << "the reader still waited or read after 20 s, or died";
            EXPECT_TRUE(outcome.Answer.Refused) << outcome.Answer.Said.toStdString();
            EXPECT_LT(outcome.Milliseconds, 1000 * SanitizerTimeFactor);
            EXPECT_LT(outcome.GrownKB, row.BoundKB * SanitizerMemoryFactor) << "KB more memory for the refusal";
            if (row.Says) {
                EXPECT_TRUE(outcome.Answer.Said.contains(QStringLiteral("nicht")) ||
                            outcome.Answer.Said.contains(QStringLiteral("keine")) ||
                            outcome.Answer.Said.contains(QStringLiteral("beschädigt")))
                    << "the refusal is not said in German: " << outcome.Answer.Said.toStdString();
            }
        }
    }
}
