"""A CUPS scheduler of the scenario's own for the printing scenarios: its own configuration, spool and log
folders and a socket in the scenario's home folder (no network port), started and stopped by the scenario
by its process id; the program finds its queues through CUPS_SERVER like installed printers. Each queue's
backend keeps every job as it arrives (job-<n>.pdf) with its title (job-<n>.title) and its options
(job-<n>.options) in the folder "out".

    cups = PrintService()
    cups.start()
    cups.add_queue("Etiketten", default=True)
    ...
    cups.stop()

start(keep_raster=True) puts a tee in front of the label printers' driver filters (raster2dymolw, rastertoptch):
the raster each job hands its driver is kept as raster-<queue>-<n>.ras in "out" (raster_files).
"""
import grp
import os
import subprocess

import re

from desktop import BUTTON, StepFailed, click, find, find_all, key, labelled, menu, name, type_text, wait_until, \
    window, windows

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")

BACKEND = """#!/bin/sh
# Lists itself when asked for devices; otherwise keeps the job, its title and its options in the folder of its URI.
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
out=${DEVICE_URI#capture:}
printf '%s' "$3" > "$out/job-$1.title"
printf '%s' "$5" > "$out/job-$1.options"
if [ -n "$6" ]; then cat "$6" > "$out/job-$1.tmp"; else cat > "$out/job-$1.tmp"; fi
mv "$out/job-$1.tmp" "$out/job-$1.pdf"
"""

# The label printers' driver filters: the tee keeps the raster the driver reads, then the driver prints it.
RASTER_TEE = """#!/bin/sh
out=${DEVICE_URI#capture:}
kept="$out/raster-$PRINTER-$(date +%%s%%N)-$$.ras"
tee "$kept.tmp" | %s "$@"
status=$?
mv "$kept.tmp" "$kept"
exit $status
"""
RASTER_DRIVERS = ("raster2dymolw", "rastertoptch")


class PrintService:
    def __init__(self, folder=None):
        self.folder = folder or os.path.join(os.path.expanduser("~"), "cups")  # the home folder is the scenario's
        self.out = os.path.join(self.folder, "out")
        self.socket = os.path.join(self.folder, "cups.sock")
        self.proc = None

    def start(self, keep_raster=False):
        for sub in ("conf", "spool", "tmp", "cache", "state", "log", "bin/backend", "out"):
            os.makedirs(os.path.join(self.folder, sub), exist_ok=True)
        os.chmod(self.folder, 0o755)
        os.chmod(self.out, 0o777)
        if keep_raster:
            self.tee_filters()
        for sub in ("filter", "daemon"):
            link = os.path.join(self.folder, "bin", sub)
            if not os.path.exists(link):
                os.symlink("/usr/lib/cups/" + sub, link)
        backend = os.path.join(self.folder, "bin", "backend", "capture")
        with open(backend, "w") as f:
            f.write(BACKEND)
        os.chmod(backend, 0o755)
        with open(os.path.join(self.folder, "conf", "cupsd.conf"), "w") as f:
            # Only the socket; the scenario's user runs the scheduler: every operation is open to it.
            f.write("Listen %s\nLogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n" % self.socket)
        with open(os.path.join(self.folder, "conf", "cups-files.conf"), "w") as f:
            f.write("RequestRoot {0}/spool\nTempDir {0}/tmp\nServerBin {0}/bin\nCacheDir {0}/cache\n"
                    "StateDir {0}/state\nErrorLog {0}/log/error_log\nAccessLog {0}/log/access_log\n"
                    "PageLog {0}/log/page_log\nSystemGroup {1}\n".format(self.folder,
                                                                        grp.getgrgid(os.getgid()).gr_name))
        self.proc = subprocess.Popen(["/usr/sbin/cupsd", "-f", "-c", os.path.join(self.folder, "conf", "cupsd.conf"),
                                      "-s", os.path.join(self.folder, "conf", "cups-files.conf")])
        wait_until(lambda: os.path.exists(self.socket) and "is running" in self.run("lpstat", "-r"),
                   "the print scheduler", 15)
        os.environ["CUPS_SERVER"] = self.socket

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)

    def run(self, program, *args, check=False):
        """What a command of the print system, run against this scheduler, writes."""
        path = next((os.path.join(d, program) for d in ("/usr/sbin", "/usr/bin")
                     if os.path.exists(os.path.join(d, program))), program)
        r = subprocess.run([path] + list(args), env=dict(os.environ, CUPS_SERVER=self.socket),
                           capture_output=True, text=True)
        if check and r.returncode != 0:
            raise StepFailed("%s %s: %s" % (program, " ".join(args), r.stderr.strip()))
        return r.stdout

    def add_queue(self, name, ppd=None, default=False):
        """A queue that keeps its jobs; with a PPD of tests/fixtures, else raw."""
        args = ["-p", name, "-E", "-v", "capture:" + self.out]
        if ppd:
            args += ["-P", os.path.abspath(os.path.join(FIXTURES, ppd))]
        self.run("lpadmin", *args, check=True)
        if default:
            self.run("lpadmin", "-d", name, check=True)

    def tee_filters(self):
        """The scheduler's filters: the system's, the label printers' drivers behind a tee. The rendering
        filters write temporary files as the scheduler's user lp."""
        tmp = os.path.join(self.folder, "tmp")
        if os.getuid() == 0:
            os.chown(tmp, 0, grp.getgrnam("lp").gr_gid)
            os.chmod(tmp, 0o1770)
        folder = os.path.join(self.folder, "bin", "filter")
        os.makedirs(folder, exist_ok=True)
        for f in os.listdir("/usr/lib/cups/filter"):
            path = os.path.join(folder, f)
            if f in RASTER_DRIVERS:
                with open(path, "w") as out:
                    out.write(RASTER_TEE % os.path.join("/usr/lib/cups/filter", f))
                os.chmod(path, 0o755)
            elif not os.path.lexists(path):
                os.symlink(os.path.join("/usr/lib/cups/filter", f), path)

    def add_driver_queue(self, name, driver, model):
        """A queue with the description a driver of the system makes for model (as lpinfo -m lists it) and
        the driver's own filters; the backend keeps what the driver writes."""
        ppd = os.path.join(self.folder, name + ".ppd")
        with open(ppd, "wb") as f:
            f.write(subprocess.run(["/usr/lib/cups/driver/" + driver, "cat", model], capture_output=True,
                                   check=True).stdout)
        self.run("lpadmin", "-p", name, "-E", "-v", "capture:" + self.out, "-P", ppd, check=True)

    def raster_files(self, queue):
        """The rasters the driver of queue read, oldest first."""
        found = [os.path.join(self.out, f) for f in os.listdir(self.out)
                 if f.startswith("raster-%s-" % queue) and f.endswith(".ras")]
        return sorted(found, key=lambda f: int(os.path.basename(f).split("-")[2]))

    def jobs(self):
        """The jobs the backend received, in the order of their numbers."""
        found = [f for f in os.listdir(self.out) if f.startswith("job-") and f.endswith(".pdf")]
        return [os.path.join(self.out, f) for f in sorted(found, key=lambda f: int(f[4:-4]))]

    def wait_for_job(self, count, timeout=60):
        return wait_until(lambda: len(self.jobs()) >= count and self.jobs()[count - 1],
                          "job %d at the queue" % count, timeout)

    def title(self, job):
        with open(job[:-4] + ".title") as f:
            return f.read()

    def options(self, job):
        with open(job[:-4] + ".options") as f:
            return f.read().split()

    def all_jobs(self):
        """The jobs the scheduler knows of: held, waiting or done."""
        return self.run("lpstat", "-W", "all", "-o").strip()


def identical_labels_print(s, count, dialog=None, picker=True):
    """"Drucken ..." (or the print dialog given) for count labels of the same content, started; returns the
    start-label picker (with picker False, a sheet of one label, which has none: nothing)."""
    d = dialog or (menu(s.program, "Datei", "Drucken") or window(s.program, "Drucken ..."))
    click(find(d, "radio button", re.compile("^Gleicher Inhalt")))
    field = labelled(d, ["text", "spin button", "entry"], re.compile("^Anzahl der gewünschten Etiketten"))
    click(field)
    key("ctrl+a")
    type_text(str(count))
    key("Tab")
    click(find(d, BUTTON, "Druck starten"))
    if not picker:
        return None

    def start_label_picker():
        for w in windows(s.program.app()):
            if name(w) == "Drucken ..." and find_all(w, None, "Etikettenblatt"):
                return w
        return None
    return wait_until(start_label_picker, "the start-label picker", 15)
