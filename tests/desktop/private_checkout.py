#!/usr/bin/python3
"""The tests that run the program as an unprivileged user, from a checkout that user cannot read: a clone
under /root, or in a home folder of mode 700 or 750, run by root (as CI runs). The test tree's driver and
fixtures and the built program, its library, its metafile converter and the app tests are put into a folder
of mode 700; from there one real-session scenario runs, and the first start of the program as an ordinary
user. Both copy what that user needs into a folder of their own first. Only root can run the program as
another user: for anyone else the test is skipped.

usage: private_checkout.py --source <checkout> --build <build tree> [--scenario MainWindow]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
BUILT = ["tagora", "tagora-metafile", "test_app"]


def place(src, dst):
    """A hard link where the file system allows it (the app tests are large), else a copy."""
    try:
        os.link(src, dst)
    except OSError:
        shutil.copy2(src, dst)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--scenario", default="MainWindow")
    a = ap.parse_args()
    if os.geteuid() != 0:
        print("private checkout: only root runs the program as another user")
        return SKIPPED
    top = tempfile.mkdtemp(prefix="private-checkout-", dir=os.path.abspath(a.build))
    try:
        os.chmod(top, 0o700)
        tests = os.path.join(top, "checkout", "tests")
        for sub in ("desktop", "fixtures"):
            shutil.copytree(os.path.join(a.source, "tests", sub), os.path.join(tests, sub),
                            ignore=shutil.ignore_patterns("__pycache__", "*.pyc"))
        build = os.path.join(top, "checkout", "build")
        os.makedirs(build)
        for f in sorted(os.listdir(a.build)):
            if f in BUILT or (f.startswith("lib") and ".so" in f):
                place(os.path.join(a.build, f), os.path.join(build, f))
        for path in (top, os.path.join(top, "checkout"), build):
            os.chmod(path, 0o700)
        rc = 0
        session = subprocess.run([sys.executable, os.path.join(tests, "desktop", "session.py"), a.scenario,
                                  "--binary", os.path.join(build, "tagora"),
                                  "--artifacts", os.path.join(os.path.abspath(a.build), "desktop-artifacts",
                                                              "private-checkout")])
        if session.returncode != 0:
            print("private checkout: the scenario %s failed" % a.scenario)
            rc = 1
        first = subprocess.run([os.path.join(build, "test_app"), "--gtest_filter=FirstStart.*"],
                               env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        if first.returncode != 0:
            print("private checkout: the first start as an ordinary user failed")
            rc = 1
        return rc
    finally:
        shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
