// Looks at files that may lie on a file system that does not answer: a share whose server is gone, a
// network drive after the connection dropped, a hard NFS mount. A stat() there waits as long as the
// share hangs, for ever on a hard mount, and no signal ends the wait.
//
// ProbePath asks on a thread of its own and waits a bounded time; a look that is not answered by then is
// left to its thread (never joined: the program's end does not wait for it), and the file system it asked
// counts as not answering until that look comes back, so that further looks there answer at once.
// The mounted file systems are read from /proc/self/mountinfo, which asks none of them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

enum class TPathAnswer { Regular, Folder, Other, Missing, NoAnswer };

// What an answered look saw.
struct TPathFacts {
    int64_t Size = 0;
    int64_t ModifiedMs = 0; // since the epoch
};

// A look at Name (links followed) that waits at most WaitMs; Facts, where given, gets what it saw.
TPathAnswer ProbePath(const QString& Name, int WaitMs, TPathFacts* Facts = nullptr);
// Of Names, those that are no plain file (gone, or a folder now); each looked at waiting at most WaitMs, one
// whose file system does not answer counts as there.
QStringList GoneFiles(const QStringList& Names, int WaitMs);
// How long a look waits where the user waits for it.
inline constexpr int ProbeWaitMs = 800;

struct TMountedFileSystem {
    QString MountPoint; // as DecodeFileName reads it, without trailing "/" (the root "/")
    QByteArray Type;    // "ext4", "nfs4", "fuse.sshfs" …
};
// The file systems mounted in this process's view, in the order of mountinfo.
QList<TMountedFileSystem> MountedFileSystems();
// The mount point that Path (absolute) lies on as its text says, links not followed.
QString MountPointOf(const QString& Path);
// Whether a look at the file system of MountPoint is waiting beyond its bound now.
bool MountNotAnswering(const QString& MountPoint);
