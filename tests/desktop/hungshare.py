#!/usr/bin/python3
"""A file system that never answers, as a share whose server is gone or a network drive after the connection
dropped: its root answers, so that the mount stands, and every other look (a file's or folder's attributes, a
listing, the volume's free space) waits for ever. It calls itself an sshfs share. Ended by SIGKILL, after which
the kernel answers every look that waits with an error.

usage: hungshare.py MOUNTPOINT"""
import os
import stat
import sys
import threading

from fusepy import FUSE, Operations


def forever():
    threading.Event().wait()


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
    FUSE(Hung(), sys.argv[1], foreground=True, allow_other=os.geteuid() == 0, subtype="sshfs",
         fsname="server:/layouts")
