// A temporary folder for the life of a process (the fuzz targets' document, a bench's child), gone when the
// process ends however it ends. A normal end removes it as any QTemporaryDir does. For an end that runs no
// clean-up (a crash, a kill, libFuzzer's _Exit after a time-out or on a signal) a small watcher started with the
// folder removes it: it waits on a pipe whose only writing end this process holds, and the kernel closes that end
// when the process ends. The watcher runs in a session of its own, so the signals that end the process's group do
// not end it first.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

class TProcessFolder {
public:
    // A folder "<temp>/<Prefix>-XXXXXX"; Path() is empty when it cannot be made.
    explicit TProcessFolder(const QString& Prefix) : FDir(QDir::tempPath() + u'/' + Prefix + QStringLiteral("-XXXXXX"))
    {
        if (FDir.isValid())
            Watch(QDir::toNativeSeparators(FDir.path()).toStdString());
    }
    // An ordinary end: the folder goes now, and so does its watcher.
    ~TProcessFolder()
    {
        FDir.remove();
        if (FWatchPipe >= 0) {
            close(FWatchPipe);
            waitpid(FWatcher, nullptr, 0);
        }
    }
    TProcessFolder(const TProcessFolder&) = delete;
    TProcessFolder& operator=(const TProcessFolder&) = delete;

    QString Path() const { return FDir.isValid() ? FDir.path() : QString(); }
    QString FilePath(const QString& Name) const { return FDir.filePath(Name); }

private:
    void Watch(const std::string& Folder)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
        const char* script = "trap '' HUP INT TERM QUIT; read x; rm -rf -- \"$1\"";
        const char* args[] = {"sh", "-c", script, "sh", Folder.c_str(), nullptr};
        const int spawned = posix_spawn(&FWatcher, "/bin/sh", &actions, &attr, const_cast<char* const*>(args), environ);
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        if (spawned != 0) {
            close(fds[1]);
            return;
        }
        // Held open, never written, until the process ends; not handed to the programs it starts.
        FWatchPipe = fds[1];
    }

    QTemporaryDir FDir;
    int FWatchPipe = -1;
    pid_t FWatcher = 0;
};
