#include "app/ProgramStart.h"

#include "document/sheets/EtikettenPool.h"
#include "fills/patterns/PatternTexture.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/MyMemIniFile.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/RegistryValues.h"
#include "foundation/settings/TGAOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/PathProbe.h"
#include "platform/rtl/SysUtils.h"
#include "platform/system/Registry.h"
#include "ui/controls/panels/ColorDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString FolderOf(const QString& FileName) { return QFileInfo(FileName).absolutePath() + QLatin1Char('/'); }

// Why nothing can be written into Folder (made where it is missing): the system's error number, 0 when
// it can be written.
int FolderWriteRefusal(const QString& Folder)
{
    QDir().mkpath(Folder);
    const QByteArray name = EncodeFileName(Folder);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return WriteRefusalOfMissingFolder(Folder + QStringLiteral("TGA.opt"));
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (::faccessat(AT_FDCWD, name.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno == EROFS ? EROFS : EACCES;
    return 0;
}

} // namespace

QString DefaultLayoutFolder() { return DocumentsFolder() + QStringLiteral("Layouts/"); }

void InitProgramGlobals(const QString& ProgramFile, const QStringList& Params)
{
    ResetCachedFolders();
    InitRegistryValues();
    InitBasics(ProgramFile, Params);
    InitZentral(ProgramFilesDir);
    QDir().mkpath(TextureFolder);
    // The picture a new bitmap pattern shows is our own drapery, drawn where the shared files lack it.
    const QString drapery = PatternFolder + QString::fromUtf8(DefaultTextureName);
    if (!QFileInfo::exists(drapery))
        WriteDefaultTexturePicture(drapery);
    InitProgOptionen();
    InitTGAOptionen();
    // A home that cannot be written: the program works with its defaults and keeps nothing.
    if (const int refusal = FolderWriteRefusal(FolderOf(OptionsFileName)); refusal != 0)
        GlobalOptionen->KeepInMemoryOnly(refusal);
    // One millimetre per arrow key unless the options say otherwise.
    MoveSizeStep = 10;
    GlobalOptionen->ReadOptions(OptionsFileName);
    if (LayoutPath.isEmpty())
        LayoutPath = DefaultLayoutFolder();
    if (!LayoutPath.endsWith(QLatin1Char('/')))
        LayoutPath += QLatin1Char('/');
    QDir().mkpath(LayoutPath);
    // Until the user opened a layout elsewhere, the open dialog shows the layout folder too.
    if (GlobalOptionen->OptFile() &&
        GlobalOptionen->OptFile()
            ->ReadString(QStringLiteral("Main"), QStringLiteral("OldLayoutPath"), QString())
            .isEmpty())
        OldLayoutPath = LayoutPath;
    InitEtikettenModul(ProgrammEtikettenOrdner());
    // Temporary files that writes of a killed run left in the program's own folders (the options, the
    // registry, the colour set, the label sheets, the patterns); those another running instance is writing
    // stay. The user's folders (layouts, downloads) are left to the saves of their own files.
    const TEtikettenDateien sheets = EtikettenDateienIn(ProgrammEtikettenOrdner());
    QStringList eigene = {UserDataDir, LocalAppDataDir, LocalDataFolder, PatternFolder,
                          TextureFolder, StructureFolder, SymbolFolder};
    for (const QString& datei : {OptionsFileName, RegistryFileName(), ColorSetFileName(), sheets.Std, sheets.Anw,
                                 sheets.Fav})
        if (!datei.isEmpty())
            eigene << FolderOf(datei);
    eigene.removeDuplicates();
    for (const QString& ordner : eigene)
        if (!ordner.isEmpty())
            (void)RemoveStaleTempFilesIn(ordner);
}

QStringList SettingsNotKeptLines()
{
    if (!GlobalOptionen || GlobalOptionen->SettingsNotKept() == 0)
        return {};
    return {QStringLiteral("Das Programm kann seine Einstellungen nicht speichern im Ordner"),
            ShortenMiddle(FolderOf(OptionsFileName), 80),
            QStringLiteral("Grund: ") + FileErrorCause(GlobalOptionen->SettingsNotKept(), TWriteRefusal::Folder),
            QString(),
            QStringLiteral("Es arbeitet mit den Standard-Einstellungen. Was Sie jetzt einstellen, gilt bis zum "
                           "Beenden."),
            QStringLiteral("Layouts und PDF-Dateien speichern Sie in einem Ordner, in dem Sie schreiben dürfen.")};
}

QStringList SaveProgramSettings()
{
    // Said once at start: nothing of the settings is written, and the end says nothing more.
    if (GlobalOptionen && GlobalOptionen->SettingsNotKept() != 0)
        return {};
    QStringList fehler;
    // Each file on its own: a failure of one (a full disk, a folder taken away) keeps no other from being
    // written and never keeps the program from ending.
    const auto schreibe = [&fehler](const std::function<void()>& Schreiben) {
        try {
            Schreiben();
        } catch (const Exception& e) {
            fehler << e.Message();
        } catch (const std::exception& e) {
            fehler << QString::fromUtf8(e.what());
        }
    };
    schreibe([] { SaveColorSetFile(ColorSetFileName()); });
    if (TEtikettenPool* pool = EtikettenPool())
        schreibe([pool] { pool->SaveChanges(); });
    // The options' registry switches failing keep the options file from nothing.
    if (GlobalOptionen) {
        schreibe([] { GlobalOptionen->WriteOptions(); });
        schreibe([] { GlobalOptionen->UpdateFile(); });
    }
    return fehler;
}

void CheckRecentLayouts(QObject* Owner)
{
    if (!GlobalOptionen || !Owner)
        return;
    THistoryInfos* history = GlobalOptionen->History();
    QStringList names;
    for (int32_t i = 0; i < history->Count(); ++i)
        names << history->GetInfo(i)->FullFileName();
    if (names.isEmpty())
        return;
    struct TCheck {
        std::mutex Lock;
        bool Done = false;
        QStringList Gone;
    };
    auto check = std::make_shared<TCheck>();
    // A thread of its own, never joined: a share that hangs keeps only it waiting, and not the end.
    std::thread([check, names] {
        QStringList gone = GoneFiles(names, 5000);
        std::lock_guard lock(check->Lock);
        check->Gone = std::move(gone);
        check->Done = true;
    }).detach();
    auto* timer = new QTimer(Owner);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, timer, [check, timer] {
        QStringList gone;
        {
            std::lock_guard lock(check->Lock);
            if (!check->Done)
                return;
            gone = check->Gone;
        }
        timer->stop();
        timer->deleteLater();
        if (GlobalOptionen)
            GlobalOptionen->History()->DeleteNamed(gone);
    });
    timer->start();
}

void DoneProgramGlobals()
{
    DoneEtikettenModul();
    DoneProgOptionen();
    DoneZentral();
    DoneBasics();
    DoneRegistryValues();
}

QStringList ProgramWriteFolders()
{
    const TEtikettenDateien sheets = EtikettenDateienIn(ProgrammEtikettenOrdner());
    QStringList folders = {UserDataDir,
                           LocalAppDataDir,
                           LocalDataFolder,
                           CommonDocFilesFolder,
                           CommonFilesFolder,
                           PatternFolder,
                           TextureFolder,
                           StructureFolder,
                           SymbolFolder,
                           LayoutPath,
                           FolderOf(OptionsFileName),
                           FolderOf(RegistryFileName()),
                           FolderOf(DebugLogFileName()),
                           FolderOf(ColorSetFileName()),
                           FolderOf(sheets.Std),
                           FolderOf(sheets.Anw),
                           FolderOf(sheets.Fav)};
    if (GlobalOptionen) {
        GlobalOptionen->ReadOptUpdate();
        folders << GlobalOptionen->FUpdDownloadPath;
    }
    return folders;
}
