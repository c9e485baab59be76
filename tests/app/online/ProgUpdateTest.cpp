#include "OnlineTestSupport.h"

#include "app/online/ProgUpdate.h"
#include "app/online/ServerFailure.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The update folder of the test server: version file, notes and setup files by name.
struct TUpdateServer {
    QByteArray Version = "5.10\r\n";
    QMap<QByteArray, QByteArray> Files;
    TTestResponse operator()(const QByteArray& Target) const
    {
        const QByteArray folder = ServerKeys::UpdatePath().toLatin1() + "TGX/";
        if (!Target.startsWith(folder))
            return TTestResponse::NotFound();
        const QByteArray name = Target.mid(folder.size());
        if (name == "KalTagoraPro.txt")
            return TTestResponse::Ok(Version);
        if (Files.contains(name))
            return TTestResponse::Ok(Files[name]);
        if (name.startsWith("umweg/"))
            return TTestResponse::Redirect(folder + name.mid(6));
        if (name.startsWith("kreis"))
            return TTestResponse::Redirect(folder + "kreis");
        return TTestResponse::NotFound();
    }
};

QStringList NotesRequested(const TServerScope& Scope)
{
    QStringList notes;
    for (const QString& r : Scope.server.Requests())
        if (r.contains(QStringLiteral("-Updates_")))
            notes << r.section(QLatin1Char('/'), -1);
    return notes;
}

} // namespace

TEST(ProgUpdate, VersionCheckComparesMajorAndMinorAndStoresTheDay)
{
    struct TCase {
        const char* Served;
        bool Newer;
        const char* Version;
        bool Plain; // a plain version is an answer and stores the day; anything else is refused
    };
    const TCase cases[] = {
        {"5.10\r\n", true, "5.10", true},
        {"5.09\r\n", false, "5.09", true},
        {"6.02\r\n", true, "6.02", true},
        {"5.10", false, "5.", false}, // without a line break the last two characters go
        {"10.00\r\n", true, "10.00", true},
        {"4.99\r\n", false, "4.99", true},
        {"../x\r\n", false, "../x", false},
        {"12345.1\r\n", false, "12345.1", false},
        {"5.10.1\r\n", false, "5.10.1", false},
    };
    auto server = std::make_shared<TUpdateServer>();
    TServerScope scope([server](const QByteArray& T) { return (*server)(T); });
    for (const TCase& c : cases) {
        server->Version = c.Served;
        scope.options.FUpdLastSearch = 0;
        QString version;
        std::optional<EHttpError> failure;
        EXPECT_EQ(CheckForNewVersion(5, 9, version, &failure), c.Newer) << c.Served;
        EXPECT_EQ(version, QString::fromLatin1(c.Version));
        EXPECT_DOUBLE_EQ(scope.options.FUpdLastSearch, c.Plain ? Date() : 0) << c.Served;
        EXPECT_EQ(failure.has_value(), !c.Plain) << c.Served;
        if (failure) {
            EXPECT_EQ(failure->Message(), QStringLiteral("Die Versionsangabe des Servers ist ungültig."));
        }
    }
}

// A version answer of megabytes, or one that never ends, is refused after a few dozen bytes with a
// German reason; nothing of it reaches the caller, and the day is not stored as searched.
TEST(ProgUpdate, OverlongVersionAnswersAreRefusedAtTheirCap)
{
    const QByteArray found = HostileAnswer("slow-update-version-10MB.txt.gz");
    ASSERT_GT(found.size(), 1000000);
    auto response = std::make_shared<TTestResponse>();
    TServerScope scope([response](const QByteArray&) { return *response; });
    DefaultHttpLimits().MaxBytes = 256ll * 1024 * 1024; // the general cap of the program
    const TTestResponse cases[] = {
        TTestResponse::Ok(found),
        TTestResponse::Misbehave(TTestResponse::Endless),
        TTestResponse::Misbehave(TTestResponse::HugeLength, "5.10\r\n"),
        TTestResponse::Misbehave(TTestResponse::Chunked, QByteArray(200000, '7')),
    };
    for (const TTestResponse& c : cases) {
        *response = c;
        scope.options.FUpdLastSearch = 12.0;
        QString version = QStringLiteral("alt");
        std::optional<EHttpError> failure;
        EXPECT_FALSE(CheckForNewVersion(5, 9, version, &failure)) << int(c.Mode);
        ASSERT_TRUE(failure.has_value()) << int(c.Mode);
        EXPECT_TRUE(failure->Message().contains(QStringLiteral("zu groß"))) << failure->Message().toStdString();
        EXPECT_EQ(version, QStringLiteral("alt"));
        EXPECT_DOUBLE_EQ(scope.options.FUpdLastSearch, 12.0);
    }
    // Taken as an answer directly, the long text is refused too.
    QString version;
    std::optional<EHttpError> failure;
    EXPECT_FALSE(TakeVersionAnswer(found, 5, 9, version, &failure));
    EXPECT_TRUE(version.isEmpty());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Message(), QStringLiteral("Die Versionsangabe des Servers ist zu lang."));
}

// The release notes of all versions together stay within about a megabyte, however large each is.
TEST(ProgUpdate, NotesPageStaysWithinItsCap)
{
    auto server = std::make_shared<TUpdateServer>();
    for (int minor = 10; minor <= 19; ++minor)
        server->Files[QStringLiteral("TGX-Updates_5.%1.txt").arg(minor).toLatin1()] = QByteArray(400000, 'n');
    TServerScope scope([server](const QByteArray& T) { return (*server)(T); });
    const QString page = BuildNotesPage(5, 19, 5, 9);
    EXPECT_LE(page.size(), MaxUpdateNotesBytes + 1000);
    EXPECT_GE(page.count(u'n'), 800000) << "the notes that fit are shown";
}

// One deadline counts over all notes of the page: a server that drips them costs it once, not once a
// note, and the notes that came before are shown.
TEST(ProgUpdate, NotesShareOneDeadlineAndShowWhatCame)
{
    TServerScope scope([](const QByteArray& Target) {
        if (Target.endsWith("TGX-Updates_5.19.txt"))
            return TTestResponse::Ok("<p>Neu in 5.19</p>");
        TTestResponse drip = TTestResponse::Misbehave(TTestResponse::Drip, QByteArray(50, 'd'));
        drip.DripMs = 300; // each note would take 15 s
        return drip;
    });
    DefaultHttpLimits().TotalTimeoutMs = 1500; // the notes' deadline: the shorter of it and 30 s
    const QString page = BuildNotesPage(5, 19, 5, 9);
    EXPECT_TRUE(page.contains(QStringLiteral("Neu in 5.19")));
    // Each dripping note takes the time that is left: with one deadline over them all, the fetch stops
    // long before the ten pages 5.10 to 5.19 were asked for (a note that fails early leaves room for one
    // more on a loaded machine).
    EXPECT_LE(NotesRequested(scope).size(), 5) << NotesRequested(scope).join(u' ').toStdString();
}

// One time limit counts over all redirects of a fetch: hops that each keep within it do not add up
// to more. A redirect never leaves https for http, nor http for another scheme.
TEST(ProgUpdate, RedirectsShareOneTimeLimitAndNeverDowngrade)
{
    TServerScope scope([](const QByteArray& Target) {
        const int hop = Target.mid(Target.lastIndexOf('/') + 1).toInt();
        if (hop >= 4)
            return TTestResponse::Ok("ende");
        // Each hop drips its redirect slowly, well within the limit on its own.
        return TTestResponse{302, "...", {{"Location", "/" + QByteArray::number(hop + 1)}}, TTestResponse::Drip, 300};
    });
    DefaultHttpLimits().TotalTimeoutMs = 2500;
    try {
        FetchUpdateFile(scope.server.BaseUrl() + QStringLiteral("/0"), 1000);
        ADD_FAILURE() << "four hops of about a second each exceed the limit";
    } catch (const EHttpError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Zeitüberschreitung"))) << e.Message().toStdString();
    }
    EXPECT_LT(scope.server.Requests().size(), 5) << "the last hop, which answers, is never reached";

    EXPECT_EQ(RedirectAddress(QStringLiteral("http://a.example/x/y"), QStringLiteral("../z")),
              QStringLiteral("http://a.example/z"));
    EXPECT_EQ(RedirectAddress(QStringLiteral("http://a.example/x"), QStringLiteral("https://b.example/")),
              QStringLiteral("https://b.example/"));
    for (const char* location : {"http://a.example/", "file:///etc/passwd", "ftp://a.example/"})
        EXPECT_THROW(RedirectAddress(QStringLiteral("https://a.example/x"), QString::fromLatin1(location)), EHttpError)
            << location;
}

TEST(ProgUpdate, MissingVersionFileIsNoUpdateAndAsksOnce)
{
    TServerScope scope([](const QByteArray&) { return TTestResponse::NotFound(); });
    scope.options.FUpdLastSearch = 12.0;
    QString version = QStringLiteral("alt");
    std::optional<EHttpError> failure;
    EXPECT_FALSE(CheckForNewVersion(5, 9, version, &failure));
    EXPECT_FALSE(failure.has_value()) << "a missing version file means no update";
    EXPECT_DOUBLE_EQ(scope.options.FUpdLastSearch, 12.0);
    EXPECT_EQ(scope.server.Requests().size(), 1); // a 404 is an answer, not ten
}

// A server that cannot be reached or answers with an error is no answer about updates: the caller
// learns why, and the day is not stored as searched.
TEST(ProgUpdate, UnreachableOrFailingServerIsReportedNotTakenForNoUpdate)
{
    TServerScope scope([](const QByteArray&) { return TTestResponse{500, "kaputt", {}, TTestResponse::Normal, 0}; });
    scope.options.FUpdLastSearch = 12.0;
    QString version;
    std::optional<EHttpError> failure;
    EXPECT_FALSE(CheckForNewVersion(5, 9, version, &failure));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->StatusCode, 500);
    EXPECT_FALSE(IsNoConnection(*failure));
    EXPECT_EQ(ServerFailureTitle(*failure), QStringLiteral("Fehler beim Server!"));
    EXPECT_TRUE(ServerFailureLines(*failure).contains(QStringLiteral("Der Server meldet den Fehler 500.")));

    // A port on this machine where nothing listens.
    const quint16 port = [] {
        TTestHttpServer gone([](const QByteArray&) { return TTestResponse::NotFound(); });
        return gone.Port();
    }();
    scope.options.OptFile()->WriteString(QStringLiteral("Internet"), QStringLiteral("Server"),
                                         QStringLiteral("http://127.0.0.1:%1").arg(port));
    failure.reset();
    EXPECT_FALSE(CheckForNewVersion(5, 9, version, &failure));
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(IsNoConnection(*failure));
    EXPECT_EQ(ServerFailureTitle(*failure), QStringLiteral("Keine Verbindung!"));
    EXPECT_EQ(ServerFailureLines(*failure).first(),
              QStringLiteral("Es kann z.Z. keine Verbindung zum Server \"127.0.0.1\" hergestellt werden!"));
    EXPECT_DOUBLE_EQ(scope.options.FUpdLastSearch, 12.0);
}

// However large the server's version claims to be, the notes page asks for a bounded number of notes.
TEST(ProgUpdate, HugeVersionFetchesABoundedNumberOfNotes)
{
    auto server = std::make_shared<TUpdateServer>();
    server->Version = "9999.9999\r\n";
    TServerScope scope([server](const QByteArray& T) { return (*server)(T); });
    QString version;
    ASSERT_TRUE(CheckForNewVersion(5, 9, version));
    int32_t major = 0, minor = 0;
    ParseVersionText(version, major, minor);
    EXPECT_EQ(minor, 9999);
    for (const auto& [newMajor, newMinor] : {std::pair{5, minor}, std::pair{major, minor}}) {
        const qsizetype before = NotesRequested(scope).size();
        const QString page = BuildNotesPage(newMajor, newMinor, 5, 9);
        const QStringList notes = NotesRequested(scope);
        EXPECT_EQ(notes.size() - before, MaxUpdateNotePages) << newMajor;
        ASSERT_GT(notes.size(), before);
        EXPECT_EQ(notes[before], QStringLiteral("TGX-Updates_%1.%2.txt").arg(newMajor).arg(newMinor)) << "newest first";
        EXPECT_TRUE(page.endsWith(QStringLiteral("</SPAN></BODY></HTML>")));
    }
}

TEST(ProgUpdate, VersionTextsSplitAtThePoint)
{
    struct TCase {
        const char* Text;
        int32_t Major, Minor;
    };
    const TCase cases[] = {{"5.10", 5, 10}, {"10.02", 10, 2}, {"5.", 5, 0}, {"510", 0, 510}, {"x.y", 0, 0}, {"", 0, 0}};
    for (const TCase& c : cases) {
        int32_t major = -1, minor = -1;
        ParseVersionText(QString::fromLatin1(c.Text), major, minor);
        EXPECT_EQ(major, c.Major) << c.Text;
        EXPECT_EQ(minor, c.Minor) << c.Text;
    }
}

TEST(ProgUpdate, NotesOfAnotherMajorRunFromTheNewMinorDown)
{
    auto server = std::make_shared<TUpdateServer>();
    server->Files["TGX-Updates_6.02.txt"] = "<p>6.02</p>";
    server->Files["TGX-Updates_6.00.txt"] = "<p>6.00</p>";
    server->Files["TGX-Updates_5.10.txt"] = "<p>5.10</p>";
    TServerScope scope([server](const QByteArray& T) { return (*server)(T); });

    const QString page = BuildNotesPage(6, 2, 5, 9);
    EXPECT_EQ(NotesRequested(scope),
              QStringList({"TGX-Updates_6.02.txt", "TGX-Updates_6.01.txt", "TGX-Updates_6.00.txt"}));
    EXPECT_TRUE(page.contains(QStringLiteral("<p>6.02</p><p>6.00</p></SPAN>")));
    EXPECT_FALSE(page.contains(QStringLiteral("5.10")));

    const QString same = BuildNotesPage(5, 10, 5, 9);
    EXPECT_TRUE(same.contains(QStringLiteral("<p>5.10</p>")));
    EXPECT_EQ(NotesRequested(scope).last(), QStringLiteral("TGX-Updates_5.10.txt"));
}

TEST(ProgUpdate, SetupDownloadFollowsARedirectAndRefusesALoop)
{
    auto server = std::make_shared<TUpdateServer>();
    server->Files["KalTagoraPro_5.10_Setup_x64.exe"] = QByteArray(3000, 'M');
    TServerScope scope([server](const QByteArray& T) {
        const QByteArray folder = ServerKeys::UpdatePath().toLatin1() + "TGX/";
        if (T == folder + "KalTagoraPro_5.10_Setup_x64.exe" && !T.contains("umweg"))
            return TTestResponse::Redirect(folder + "umweg/KalTagoraPro_5.10_Setup_x64.exe");
        if (T == folder + "umweg/KalTagoraPro_5.10_Setup_x64.exe")
            return TTestResponse::Ok(server->Files["KalTagoraPro_5.10_Setup_x64.exe"]);
        if (T.contains("_6.00_"))
            return TTestResponse::Redirect(T); // a loop
        return (*server)(T);
    });
    QString fileName;
    int64_t announced = 0;
    EXPECT_TRUE(DownloadSetupFile(QStringLiteral("5.10"), fileName, [&](int64_t M) { announced = M; }, {}));
    EXPECT_EQ(fileName, QStringLiteral("KalTagoraPro_5.10_Setup_x64.exe"));
    EXPECT_EQ(announced, 3000);
    EXPECT_EQ(QFileInfo(scope.options.FUpdDownloadPath + fileName).size(), 3000);

    try {
        DownloadSetupFile(QStringLiteral("6.00"), fileName, {}, {});
        FAIL();
    } catch (const EHttpError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Zu viele Weiterleitungen")));
    }
    EXPECT_FALSE(QFileInfo::exists(scope.options.FUpdDownloadPath + fileName));
    EXPECT_THROW(DownloadSetupFile(QStringLiteral("../../x"), fileName, {}, {}), EHttpError);
    EXPECT_EQ(QDir(scope.options.FUpdDownloadPath).entryList(QDir::Files).size(), 1);
}

TEST(ProgUpdate, SearchIsDueByInterval)
{
    TProgOptionen options;
    GlobalOptionen = &options;
    const TDateTime today = Date();
    struct TCase {
        TUpdIntervall Interval;
        TDateTime Last;
        bool Due;
    };
    const TCase cases[] = {
        {uiUnbekannt, today, true}, {uiImmer, today, true},         {uiTaeglich, today, false},
        {uiTaeglich, today - 1, true}, {uiWoechtlich, today, false}, {uiWoechtlich, today - 7, true},
        {uiWoechtlich, today - 364, true}, // the same week number a year ago is another week
        {uiNie, 0, false},
    };
    for (const TCase& c : cases) {
        options.FUpdIntervall = c.Interval;
        options.FUpdLastSearch = c.Last;
        EXPECT_EQ(UpdateSearchDue(), c.Due) << int(c.Interval) << " " << c.Last;
    }
    GlobalOptionen = nullptr;
}
