#!/usr/bin/python3
"""Runs one desktop scenario in a session of its own.

Starts Xvfb on a free display, a D-Bus session bus, the accessibility bus and openbox, all as an
unprivileged user with a fresh home and XDG folders, then the scenario's driver (scenarios/<Name>.py) as
that user. Every process started here is stopped by its id, also on failure or time-out. Afterwards the
file systems outside the session's own folders are searched for files that user made. Screenshots, the
program's error output and the driver's log land in <artifacts>/<Name>/.

The checkout and the build tree may lie where that user cannot read (a home folder of mode 700 or 750, a
clone under /root): what the user runs, the program with the files it loads from beside itself and the
driver with its scenarios and their fixtures, is copied into the session's own folder first, and the
session says plainly when that user still cannot run it.

A scenario with a line HUNG_SHARE = True gets a FUSE file system that does not answer (hungshare.py) mounted at
$TAGORA_HUNG_SHARE until the file $TAGORA_HUNG_SHARE_RELEASE is made, or, where the machine or the session's user
cannot mount one, the reason in $TAGORA_HUNG_SHARE_MISSING.

A scenario with a line BUILD_SHARE = True gets the build tree's share/ folder (what make run hands the program
through XDG_DATA_DIRS) as $TAGORA_SHARE; one with INSTALLED_COPY = True gets the build installed by cmake --install
into a prefix of its own, $TAGORA_PREFIX.

usage: session.py <Scenario> --binary <tagora> --artifacts <folder> [--timeout seconds]
"""
import argparse
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The folders of the test tree a scenario reads: the driver with its scenarios, and the fixtures.
STAGED_TREE = ["desktop", "fixtures"]
# Files the program loads from the folder it lies in: its libraries and the metafile converter.
BESIDE_PROGRAM = re.compile(r"^(lib.*\.so(\.[\d.]+)?|tagora-metafile)$")
# Where a program run by the session could leave files behind it: the folders everyone may write to, and
# the root folder for a run as root.
WATCHED = ["/tmp", "/var/tmp", "/dev/shm", "/run/lock", "/"]
# Where the sessions' own folders lie (tempfile.mkdtemp with this prefix; TMPDIR of the suite is /tmp).
SESSION_FOLDERS = "/tmp/tagora-desktop-"


class Session:
    def __init__(self, name, artifacts):
        self.name = name
        self.procs = []  # (name, Popen)
        self.token = "tagora-desktop-%d-%s" % (os.getpid(), name)
        self.root = tempfile.mkdtemp(prefix=os.path.basename(SESSION_FOLDERS))
        os.chmod(self.root, 0o755)
        self.artifacts = artifacts
        if os.geteuid() == 0:
            pw = pwd.getpwnam("nobody")
            self.uid, self.gid = pw.pw_uid, pw.pw_gid
            self.drop = ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.gid, "--clear-groups",
                         "--inh-caps=-all", "--"]
        else:
            self.uid, self.gid = os.getuid(), os.getgid()
            self.drop = []
        self.home = self.folder("home")
        self.work = self.folder("work")  # files the scenario chooses, its screenshots and logs
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "USER": pwd.getpwuid(self.uid).pw_name,
            "LANG": "de_DE.UTF-8" if os.path.exists("/usr/lib/locale/de_DE.utf8") else "C.UTF-8",
            "XDG_CONFIG_HOME": self.folder("home/.config"),
            "XDG_DATA_HOME": self.folder("home/.local/share"),
            "XDG_CACHE_HOME": self.folder("home/.cache"),
            "XDG_STATE_HOME": self.folder("home/.local/state"),
            "XDG_RUNTIME_DIR": self.folder("runtime", 0o700),
            "TMPDIR": self.folder("tmp"),
            "TAGORA_DESKTOP_SESSION": self.token,
            "NO_AT_BRIDGE": "0",
        }
        self.started = time.time()
        self.screen = "1280x1024"  # a scenario may ask for another with a line SCREEN = "<width>x<height>"
        self.panel = 0  # a desktop panel of that many pixels at the screen's top: a line PANEL = <pixels>

    def folder(self, rel, mode=0o755):
        path = os.path.join(self.root, rel)
        os.makedirs(path, exist_ok=True)
        os.chmod(path, mode)
        os.chown(path, self.uid, self.gid)
        return path

    def stage(self, binary):
        """Copies the program, what it loads from beside itself and the test tree's driver and fixtures into
        the session's folder "stage", readable by everyone; returns the staged program and driver folder."""
        stage = os.path.join(self.root, "stage")
        program = os.path.join(stage, "program")
        os.makedirs(program)
        binary = os.path.realpath(binary)
        folder = os.path.dirname(binary)
        for f in [os.path.basename(binary)] + sorted(f for f in os.listdir(folder) if BESIDE_PROGRAM.match(f)):
            src = os.path.join(folder, f)
            if os.path.isfile(src):
                shutil.copy(src, program)  # the target of a symbolic link
                os.chmod(os.path.join(program, f), 0o755)
        tests = os.path.join(stage, "tests")
        for sub in STAGED_TREE:
            src = os.path.join(os.path.dirname(HERE), sub)
            if os.path.isdir(src):
                shutil.copytree(src, os.path.join(tests, sub), ignore=shutil.ignore_patterns("__pycache__", "*.pyc"))
        for top, dirs, files in os.walk(stage):
            os.chmod(top, 0o755)
            for f in files:
                path = os.path.join(top, f)
                os.chmod(path, os.stat(path).st_mode | 0o444)
        staged = os.path.join(program, os.path.basename(binary))
        self.check_staged(staged)
        return staged, os.path.join(tests, "desktop")

    def stage_share(self, binary):
        """The build tree's share/ folder copied into the stage, readable by everyone; its path."""
        share = os.path.join(self.root, "stage", "share")
        shutil.copytree(os.path.join(os.path.dirname(os.path.realpath(binary)), "share"), share)
        self.open_to_all(share)
        return share

    def stage_install(self, binary):
        """The build installed by cmake --install into the prefix "prefix" of the stage; the prefix."""
        prefix = os.path.join(self.root, "stage", "prefix")
        r = subprocess.run(["cmake", "--install", os.path.dirname(os.path.realpath(binary)), "--prefix", prefix],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise RuntimeError("cmake --install failed: " + (r.stderr or r.stdout).strip()[-2000:])
        self.open_to_all(prefix)
        return prefix

    @staticmethod
    def open_to_all(folder):
        for top, dirs, files in os.walk(folder):
            os.chmod(top, 0o755)
            for f in files:
                path = os.path.join(top, f)
                if not os.path.islink(path):
                    os.chmod(path, os.stat(path).st_mode | 0o444)

    def check_staged(self, program):
        """Raises, saying why and what to do, when the session's user cannot start the staged program with all
        its libraries."""
        r = subprocess.run(self.drop + ["ldd", program], capture_output=True, text=True, env=self.env)
        missing = [line.strip() for line in r.stdout.split("\n") if "not found" in line]
        if r.returncode != 0 or missing:
            raise RuntimeError(
                "the user %s cannot run the program copied to %s (%s). Every folder above the session folder "
                "%s must be open to that user: point TMPDIR at a folder everyone may enter, such as /tmp."
                % (self.env["USER"], program, "; ".join(missing) or (r.stderr or r.stdout).strip(), self.root))

    def start(self, name, argv, as_user=True, **kw):
        log = open(os.path.join(self.work, name + ".log"), "wb")
        os.chown(log.name, self.uid, self.gid)
        p = subprocess.Popen((self.drop if as_user else []) + argv, env=kw.pop("env", self.env), stdout=kw.pop("stdout", log),
                             stderr=log, stdin=subprocess.DEVNULL, start_new_session=True, **kw)
        self.procs.append((name, p))
        return p

    def start_infrastructure(self):
        r, w = os.pipe()
        self.start("Xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0", self.screen + "x24", "-nolisten", "tcp",
                            "-noreset"], as_user=False, pass_fds=(w,))
        os.close(w)
        display = b""
        deadline = time.time() + 120  # a slow or loaded machine
        while not display.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(r, 16)
            if not chunk:
                break
            display += chunk
        os.close(r)
        if not display.strip():
            raise RuntimeError("Xvfb reported no display")
        self.env["DISPLAY"] = ":" + display.decode().strip()
        bus = "unix:path=" + os.path.join(self.env["XDG_RUNTIME_DIR"], "bus")
        self.start("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus])
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus
        self.wait_for(lambda: os.path.exists(bus[len("unix:path="):]), "the session bus")
        self.start("atspi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.start("openbox", ["openbox", "--sm-disable"] + self.openbox_config())
        # The accessibility bus's launcher owns its name on the session bus (asked without starting it); the
        # window manager announces itself on the root window.
        self.wait_for(lambda: "true" in self.run_as_user(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"]), "the accessibility bus")
        self.wait_for(lambda: "window id" in self.run_as_user(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                      "the window manager")

    def openbox_config(self):
        """The window manager's arguments for a desktop panel: its own settings with the screen's top kept free
        as a panel keeps it, which the work area (_NET_WORKAREA) leaves out."""
        if not self.panel:
            return []
        with open("/etc/xdg/openbox/rc.xml") as f:
            rc = f.read()
        rc = re.sub(r"<margins>\s*<top>\d+</top>", "<margins><top>%d</top>" % self.panel, rc, count=1)
        path = os.path.join(self.env["XDG_RUNTIME_DIR"], "openbox-rc.xml")  # left out of the stray files
        with open(path, "w") as f:
            f.write(rc)
        os.chmod(path, 0o644)
        return ["--config-file", path]

    def run_as_user(self, argv):
        """What argv, run as the session's user in its environment, writes."""
        return subprocess.run(self.drop + argv, env=self.env, capture_output=True, text=True).stdout

    def wait_for(self, check, what, timeout=120):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if check():
                return
            time.sleep(0.1)
        raise RuntimeError("timed out waiting for " + what)

    def hung_share(self, driver_folder):
        """Mounts hungshare.py at the folder "hung-share" of the session: (its path, None), or (None, why not)."""
        if not os.path.exists("/dev/fuse"):
            return None, "the machine has no /dev/fuse"
        if subprocess.run([sys.executable, "-c", "import fusepy"], capture_output=True).returncode != 0:
            return None, "python3-fusepy is not installed (scripts/install-deps installs it)"
        as_user = os.geteuid() != 0
        if as_user and not os.access("/dev/fuse", os.R_OK | os.W_OK):
            return None, "the session's user may not use /dev/fuse"
        point = os.path.join(self.root, "hung-share")
        os.makedirs(point)
        os.chmod(point, 0o755)
        if as_user:
            os.chown(point, self.uid, self.gid)
        self.hung_release = os.path.join(self.work, "hung-share.release")
        p = self.start("hung-share", [sys.executable, os.path.join(driver_folder, "hungshare.py"), point,
                                      self.hung_release], as_user=as_user)
        self.hung = (p, point, as_user)
        deadline = time.time() + 15
        while time.time() < deadline and p.poll() is None:
            with open("/proc/self/mountinfo") as f:
                if any(line.split(" ")[4] == point for line in f if line.count(" ") > 4):
                    return point, None
            time.sleep(0.1)
        return None, "the FUSE file system did not mount (hung-share.log says why)"

    def unmount_hung_share(self):
        # Its server killed, every look that waits there ends with an error; then the mount goes.
        hung = getattr(self, "hung", None)
        if not hung:
            return
        p, point, as_user = hung
        kill(p.pid, signal.SIGKILL)
        p.wait(timeout=10)
        subprocess.run(["fusermount3", "-u", "-z", point] if as_user else ["umount", "-l", point], capture_output=True)
        try:
            os.rmdir(point)
        except OSError:
            pass
        self.hung = None

    def stop_all(self):
        self.unmount_hung_share()
        # The driver and what it started first, then the session's services, each by its id.
        for name, p in reversed(self.procs):
            stop(p.pid)
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                kill(p.pid, signal.SIGKILL)
                p.wait(timeout=5)
        # Processes the buses started on demand carry the session's mark in their environment.
        for pid in marked_processes(self.token):
            kill(pid, signal.SIGKILL)

    def stray_files(self):
        """Files the session's user made outside the session's own folders since it started, and files in the
        session's folders other than its home with the XDG folders in it, its runtime folder, the driver's
        own files and the files the scenario chose."""
        found = []
        for top in WATCHED:
            args = ["find", top, "-xdev"]
            if top == "/":
                args += ["-maxdepth", "1"]
            # Other sessions of the suite may run at the same time: their folders (this one's is looked at by
            # stray_in_session) are not entered, which would cost each session a walk over all their copies.
            args += ["(", "-path", SESSION_FOLDERS + "*", "-prune", ")", "-o", "(", "-newermt",
                     "@%d" % int(self.started - 1), "(", "-user", str(self.uid), "-o", "-group", str(self.gid), ")",
                     "-print", ")"]
            out = subprocess.run(args, capture_output=True, text=True).stdout
            for path in out.split("\n"):
                if path and not path.startswith(SESSION_FOLDERS) and path != top:
                    found.append(path)
        if self.uid == os.getuid():  # no separate user: only what carries the program's names
            found = [f for f in found if "tagora" in f.lower() or f.lower().endswith((".tgb", ".tgl"))]
        return self.stray_in_session() + found

    def stray_in_session(self):
        own = {os.path.join(self.work, name + ".log") for name, _ in self.procs}
        listed = os.path.join(self.work, "made-files.txt")
        own.add(listed)
        try:
            with open(listed) as f:
                own.update(line.strip() for line in f if line.strip())
        except OSError:
            pass  # the driver did not get that far: every file of the work folder is reported
        # A layout the scenario chose that was saved over is kept as its backup beside it: the program's own.
        own.update(os.path.splitext(f)[0] + ".tgbak" for f in list(own) if f.endswith(".tgl"))
        stage = os.path.join(self.root, "stage")  # the session's copies, made before the program ran
        free = [self.home, self.env["XDG_RUNTIME_DIR"], stage]
        ours = {self.home, self.work, self.env["XDG_RUNTIME_DIR"], self.env["TMPDIR"], stage}
        found = []
        for top, dirs, files in os.walk(self.root):
            if any(top == f or top.startswith(f + os.sep) for f in free):
                continue
            found += [os.path.join(top, d) + "/" for d in dirs if os.path.join(top, d) not in ours]
            dirs[:] = [d for d in dirs if os.path.join(top, d) in ours]
            found += [os.path.join(top, f) for f in files if os.path.join(top, f) not in own]
        return found


def stop(pid):
    kill(pid, signal.SIGTERM)


def kill(pid, sig):
    try:
        os.kill(pid, sig)
    except ProcessLookupError:
        pass


def marked_processes(token):
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if ("TAGORA_DESKTOP_SESSION=" + token).encode() in f.read().split(b"\0"):
                    pids.append(int(entry))
        except OSError:
            pass
    return pids


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("scenario")
    ap.add_argument("--binary", required=True)
    ap.add_argument("--artifacts", required=True)
    ap.add_argument("--timeout", type=float, default=600)
    a = ap.parse_args()
    artifacts = os.path.join(os.path.abspath(a.artifacts), a.scenario)
    shutil.rmtree(artifacts, ignore_errors=True)
    os.makedirs(artifacts)
    s = Session(a.scenario, artifacts)
    with open(os.path.join(HERE, "scenarios", a.scenario + ".py")) as f:
        source = f.read()
    asked = re.search(r'^SCREEN = "(\d+x\d+)"', source, re.M)
    if asked:
        s.screen = asked.group(1)
    # A scenario may run under another desktop language with a line LANG = "<locale>".
    panel = re.search(r'^PANEL = (\d+)$', source, re.M)
    if panel:
        s.panel = int(panel.group(1))
    language = re.search(r'^LANG = "([A-Za-z_]+\.UTF-8)"', source, re.M)
    if language:
        s.env["LANG"] = language.group(1)
        s.env["LANGUAGE"] = language.group(1).split(".")[0]
    rc = 1
    try:
        s.start_infrastructure()
        program, driver_folder = s.stage(a.binary)
        env = dict(s.env, TAGORA_BINARY=program, TAGORA_WORK=s.work, PYTHONPATH=driver_folder,
                   PYTHONDONTWRITEBYTECODE="1")
        if re.search(r"^BUILD_SHARE = True", source, re.M):
            env["TAGORA_SHARE"] = s.stage_share(a.binary)
        if re.search(r"^INSTALLED_COPY = True", source, re.M):
            env["TAGORA_PREFIX"] = s.stage_install(a.binary)
        if re.search(r"^HUNG_SHARE = True", source, re.M):
            point, why = s.hung_share(driver_folder)
            env["TAGORA_HUNG_SHARE" if point else "TAGORA_HUNG_SHARE_MISSING"] = point or why
            env["TAGORA_HUNG_SHARE_RELEASE"] = getattr(s, "hung_release", "")
        driver = s.start("driver", [sys.executable, "-u", os.path.join(driver_folder, "scenarios",
                                                                       a.scenario + ".py")], env=env)
        try:
            rc = driver.wait(timeout=a.timeout)
        except subprocess.TimeoutExpired:
            print("desktop: %s did not finish within %d s" % (a.scenario, a.timeout))
            subprocess.run(["import", "-display", s.env["DISPLAY"], "-window", "root",
                            os.path.join(artifacts, "timeout.png")], capture_output=True)
            rc = 1
    except Exception as e:  # the session itself could not start
        print("desktop: " + str(e))
        rc = 1
    finally:
        s.stop_all()
        stray = s.stray_files()
        for f in os.listdir(s.work):
            src = os.path.join(s.work, f)
            if os.path.isfile(src) and (rc != 0 or f.endswith((".log", ".png"))):
                shutil.copy(src, artifacts)
        shutil.rmtree(s.root, ignore_errors=True)
    if stray:
        print("desktop: the program wrote outside its folders:\n  " + "\n  ".join(sorted(stray)))
        rc = rc or 1
    with open(os.path.join(artifacts, "driver.log"), "rb") as f:
        sys.stdout.write(f.read().decode("utf-8", "replace"))
    print("desktop: %s %s in %.1f s" % (a.scenario, "passed" if rc == 0 else "FAILED", time.time() - s.started))
    return rc


if __name__ == "__main__":
    sys.exit(main())
