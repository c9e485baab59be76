/*
 * Bounds the wait for a stat() by running it on a detached thread. ProbePath maps the name to its
 * mount point by text, gives up at once if that mount has an overdue look, and otherwise shares a
 * TLook with the thread and waits on its condition. A look that overruns is counted per mount
 * until its thread returns and takes the count back. Where both locks are needed, the look's is
 * taken before the one of Stuck().
 */
#include "platform/rtl/PathProbe.h"

#include "platform/rtl/FileNames.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <system_error>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

// Mount points with looks beyond their bound, and how many. Made once and never freed: a look that comes
// back while the program ends still finds it.
struct TStuckMounts {
    std::mutex Lock;
    std::map<QString, int> Waiting;
};
TStuckMounts& Stuck()
{
    static auto* stuck = new TStuckMounts;
    return *stuck;
}

struct TLook {
    std::mutex Lock;
    std::condition_variable Done;
    bool Answered = false;
    bool Late = false; // counted in Stuck().Waiting under MountPoint
    QString MountPoint;
    TPathAnswer Answer = TPathAnswer::NoAnswer;
    TPathFacts Facts;
};

// mountinfo writes space, tab, newline and backslash as \ooo.
QByteArray Unescaped(const QByteArray& Field)
{
    QByteArray out;
    out.reserve(Field.size());
    for (qsizetype i = 0; i < Field.size(); ++i) {
        // A first digit of at most 3 keeps the value within a byte: \040 gives 32, a space, and
        // \377 would give 255. Anything else is copied unchanged.
        if (Field[i] == '\\' && i + 3 < Field.size() && Field[i + 1] >= '0' && Field[i + 1] <= '3') {
            bool ok = false;
            const int value = Field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(value);
                i += 3;
                continue;
            }
        }
        out += Field[i];
    }
    return out;
}

} // namespace

QList<TMountedFileSystem> MountedFileSystems()
{
    QList<TMountedFileSystem> mounts;
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return mounts;
    // ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPEROPTIONS
    for (const QByteArray& line : info.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        // The optional fields vary in number, so the type is found from the dash; dash < 5 also
        // catches the -1 of a line without one.
        if (fields.size() < 5 || dash < 5 || dash + 1 >= fields.size())
            continue;
        QString point = DecodeFileName(Unescaped(fields[4]));
        while (point.size() > 1 && point.endsWith(u'/'))
            point.chop(1);
        mounts.append({point, fields[dash + 1]});
    }
    return mounts;
}

QString MountPointOf(const QString& Path)
{
    const QString path = QDir::cleanPath(Path);
    QString best = QStringLiteral("/");
    for (const TMountedFileSystem& m : MountedFileSystems()) {
        const QString& p = m.MountPoint;
        // The slash test keeps /mnt/ab from counting as under /mnt/a. at() stays in range because
        // a path that starts with p but differs from it is longer.
        const bool under = path == p || (path.startsWith(p) && (p == QLatin1String("/") || path.at(p.size()) == u'/'));
        if (under && p.size() > best.size())
            best = p;
    }
    return best;
}

bool MountNotAnswering(const QString& MountPoint)
{
    std::lock_guard lock(Stuck().Lock);
    const auto it = Stuck().Waiting.find(MountPoint);
    // An entry stays in the map at zero once its late looks are back, so finding it is not enough.
    return it != Stuck().Waiting.end() && it->second > 0;
}

TPathAnswer ProbePath(const QString& Name, int WaitMs, TPathFacts* Facts)
{
    if (Name.isEmpty())
        return TPathAnswer::Missing;
    const QString mount = MountPointOf(Name);
    if (MountNotAnswering(mount))
        return TPathAnswer::NoAnswer;
    auto look = std::make_shared<TLook>();
    look->MountPoint = mount;
    // The captured shared_ptr keeps the look alive after the caller has stopped waiting.
    const auto ask = [look, name = EncodeFileName(Name)] {
        struct stat st {};
        TPathAnswer answer = TPathAnswer::Missing;
        if (::stat(name.constData(), &st) == 0)
            answer = S_ISREG(st.st_mode) ? TPathAnswer::Regular : S_ISDIR(st.st_mode) ? TPathAnswer::Folder
                                                                                        : TPathAnswer::Other;
        std::lock_guard lock(look->Lock);
        look->Answer = answer;
        if (answer != TPathAnswer::Missing)
            look->Facts = {int64_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
        look->Answered = true;
        if (look->Late) {
            std::lock_guard stuckLock(Stuck().Lock);
            --Stuck().Waiting[look->MountPoint];
        }
        look->Done.notify_all();
    };
    try {
        std::thread(ask).detach();
    } catch (const std::system_error&) {
        // Must run before the caller takes look->Lock, since ask locks it too.
        ask(); // no thread to be had: asked here, as before
    }
    std::unique_lock lock(look->Lock);
    if (look->Done.wait_for(lock, std::chrono::milliseconds(WaitMs), [&] { return look->Answered; })) {
        // A missing file yields zeroed facts; without an answer, Facts is left untouched.
        if (Facts)
            *Facts = look->Facts;
        return look->Answer;
    }
    // Still under look->Lock, so the thread has either answered already or will see Late, and
    // cannot decrement before the increment below.
    look->Late = true;
    std::lock_guard stuckLock(Stuck().Lock);
    ++Stuck().Waiting[mount];
    return TPathAnswer::NoAnswer;
}

QStringList GoneFiles(const QStringList& Names, int WaitMs)
{
    QStringList gone;
    for (const QString& name : Names) {
        const TPathAnswer answer = ProbePath(name, WaitMs);
        if (answer != TPathAnswer::Regular && answer != TPathAnswer::NoAnswer)
            gone << name;
    }
    return gone;
}
