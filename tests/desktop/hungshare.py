#!/usr/bin/python3
"""A file system that never answers, as a share whose server is gone or a network drive after the connection
dropped: its root answers, so that the mount stands, and every other look (a file's or folder's attributes, a
listing, the volume's free space) waits until the file RELEASE appears (the scenario makes it before it stops the
program, whose looks that wait cannot be ended otherwise, not even by SIGKILL), and is then answered with an I/O
error, as is every later look. It calls itself an sshfs share.

usage: hungshare.py MOUNTPOINT RELEASE"""
import os
import stat
import sys
import errno
import threading
import time

from fusepy import FUSE, FuseOSError, Operations

RELEASED = threading.Event()


def forever():
    RELEASED.wait()
    raise FuseOSError(errno.EIO)


def watch(release):
    while not os.path.exists(release):
        time.sleep(0.2)
    RELEASED.set()


class Hung(Operations):
    def getattr(self, path, fh=None):
        if path == "/":
            return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2)
        forever()

    def access(self, path, amode):
        if path == "/":
            return 0
        forever()

    def readdir(self, path, fh):
        forever()

    def statfs(self, path):
        forever()


if __name__ == "__main__":
    threading.Thread(target=watch, args=(sys.argv[2],), daemon=True).start()
    FUSE(Hung(), sys.argv[1], foreground=True, allow_other=os.geteuid() == 0, subtype="sshfs",
         fsname="server:/layouts")
