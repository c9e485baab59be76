"""Printing from a chosen start label on a printer that cannot print the bottom 12.7 mm of the page: a print
scheduler of the scenario's own with one queue of that kind (the default printer), a saved layout of 3 x 8
labels of 70 x 37 mm with a text on each, "Drucken ..." for 5 labels; the start-label picker shows the
labels of the last row as unusable and refuses them, label 19 is chosen; the job arrives with two pages,
labels 19-21 on the first and 1-2 on the second, and carries the layout's name as its title."""
import grp
import os
import re
import subprocess

from desktop import (Scenario, StepFailed, WORK, click, drag, extents, find, find_all, gone, key, labelled, menu,
                     type_text, wait_until, window)
import desktop
from desktop import BUTTON, main_window, new_layout, page_point, start

QUEUE = "Etiketten"
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fixtures")
CUPS = os.path.join(os.path.expanduser("~"), "cups")  # the home folder is the scenario's to use
OUT = os.path.join(CUPS, "out")
LAYOUT = desktop.made(os.path.join(WORK, "Adressen.tgl"))
DATA = {}

BACKEND = """#!/bin/sh
# Lists itself when asked for devices; otherwise keeps the job and its title in the folder of its URI.
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
out=${DEVICE_URI#capture:}
printf '%s' "$3" > "$out/job-$1.title"
if [ -n "$6" ]; then cat "$6" > "$out/job-$1.tmp"; else cat > "$out/job-$1.tmp"; fi
mv "$out/job-$1.tmp" "$out/job-$1.pdf"
"""


def cups_scheduler(s):
    """A scheduler with its own configuration, spool and socket; the program finds it through CUPS_SERVER."""
    for sub in ("conf", "spool", "tmp", "cache", "state", "log", "bin/backend", "out"):
        os.makedirs(os.path.join(CUPS, sub), exist_ok=True)
    os.chmod(CUPS, 0o755)
    os.chmod(OUT, 0o777)
    for sub in ("filter", "daemon"):
        link = os.path.join(CUPS, "bin", sub)
        if not os.path.exists(link):
            os.symlink("/usr/lib/cups/" + sub, link)
    backend = os.path.join(CUPS, "bin", "backend", "capture")
    with open(backend, "w") as f:
        f.write(BACKEND)
    os.chmod(backend, 0o755)
    sock = os.path.join(CUPS, "cups.sock")
    with open(os.path.join(CUPS, "conf", "cupsd.conf"), "w") as f:
        # The scenario's user runs the scheduler: every operation is open to it, administration included.
        f.write("Listen %s\nLogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n" % sock)
    with open(os.path.join(CUPS, "conf", "cups-files.conf"), "w") as f:
        f.write("RequestRoot {0}/spool\nTempDir {0}/tmp\nServerBin {0}/bin\nCacheDir {0}/cache\nStateDir {0}/state\n"
                "ErrorLog {0}/log/error_log\nAccessLog {0}/log/access_log\nPageLog {0}/log/page_log\n"
                "SystemGroup {1}\n".format(CUPS, grp.getgrgid(os.getgid()).gr_name))
    DATA["cupsd"] = subprocess.Popen(["/usr/sbin/cupsd", "-f", "-c", os.path.join(CUPS, "conf", "cupsd.conf"),
                                      "-s", os.path.join(CUPS, "conf", "cups-files.conf")])
    wait_until(lambda: os.path.exists(sock), "the print scheduler's socket", 15)
    env = dict(os.environ, CUPS_SERVER=sock)
    ppd = os.path.abspath(os.path.join(FIXTURES, "capture-bottom.ppd"))
    for args in (["/usr/sbin/lpadmin", "-p", QUEUE, "-E", "-v", "capture:" + OUT, "-P", ppd],
                 ["/usr/sbin/lpadmin", "-d", QUEUE]):
        r = subprocess.run(args, env=env, capture_output=True, text=True)
        if r.returncode != 0:
            raise StepFailed("%s: %s" % (" ".join(args), r.stderr))
    os.environ["CUPS_SERVER"] = sock


def text_on_label(s):
    click(find(main_window(s), None, "Neuer Text"))
    drag(*page_point(s, 8, 6), *page_point(s, 62, 30))
    d = window(s.program, "Eigenschaften des Textes:")
    boxes = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    if not boxes:
        raise StepFailed("no text box in the text dialog")
    click(boxes[0])
    type_text("MMMMMM")
    click(find(d, BUTTON, re.compile(r"^Übernehmen und\s+Fenster schließen")))
    gone(s.program, "Eigenschaften des Textes:")


def save_layout(s):
    menu(s.program, "Datei", re.compile("^Speichern unter"))
    fd = window(s.program, re.compile("(?i)speichern|save"), roles=("dialog", "file chooser"))
    boxes = [t for t in find_all(fd, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    click(max(boxes, key=lambda t: extents(t)[1]))
    key("ctrl+a")
    type_text(LAYOUT)
    key("Return")
    wait_until(lambda: os.path.exists(LAYOUT) and os.path.getsize(LAYOUT) > 0, "the layout file")
    wait_until(lambda: "Adressen" in desktop.name(main_window(s)), "the layout's name in the caption")


def sheet_description(picker):
    return find(picker, None, "Etikettenblatt").description


def label_point(picker, number):
    """The screen centre of a label in the picker's sheet picture: one pixel a millimetre, the A4 sheet centred
    in its frame of at least 240 pixels, labels of 70 x 37 mm from the top left."""
    x, y, w, h = extents(find(picker, None, "Etikettenblatt"))
    left = x + (w - 210) // 2
    top = y + (h - 297) // 2
    row, col = divmod(number - 1, 3)
    return left + col * 70 + 35, top + row * 37 + 18


def print_from_19(s):
    menu(s.program, "Datei", "Drucken")
    d = window(s.program, "Drucken ...")
    click(find(d, "radio button", re.compile("^Gleicher Inhalt")))
    count = labelled(d, ["text", "spin button", "entry"], re.compile("^Anzahl der gewünschten Etiketten"))
    click(count)
    key("ctrl+a")
    type_text("5")
    key("Tab")
    click(find(d, BUTTON, "Druck starten"))

    def picker():
        for w in desktop.windows(s.program.app()):
            if desktop.name(w) == "Drucken ..." and find_all(w, None, "Etikettenblatt"):
                return w
        return None
    p = wait_until(picker, "the start-label picker", 15)
    desc = sheet_description(p)
    if "nicht bedruckbar: 22, 23, 24" not in desc:
        raise StepFailed("the picker does not mark the last row unusable: %r" % desc)
    desktop.click_at(*label_point(p, 23))
    if not sheet_description(p).startswith("Start bei Etikett 1;"):
        raise StepFailed("an unusable label could be chosen: %r" % sheet_description(p))
    desktop.click_at(*label_point(p, 19))
    wait_until(lambda: sheet_description(p).startswith("Start bei Etikett 19;"), "label 19 chosen", 5)
    click(find(p, BUTTON, "Weiter"))
    wait_until(lambda: [f for f in os.listdir(OUT) if f.endswith(".pdf")], "the job at the queue", 60)


def inked(page_png, row, col):
    """Dark pixels inside a label (70 x 37 mm, 3 mm in from its edges) of a page rendered at 10 pixels a
    millimetre."""
    x, y = col * 700 + 30, row * 370 + 30
    r = subprocess.run(["convert", page_png, "-crop", "640x310+%d+%d" % (x, y), "-colorspace", "Gray", "-threshold",
                        "50%", "-negate", "-format", "%[fx:mean*w*h]", "info:"], capture_output=True, text=True)
    return int(round(float(r.stdout.strip() or 0))) > 200


def check_job(s):
    job = sorted(f for f in os.listdir(OUT) if f.endswith(".pdf"))[0]
    pdf = os.path.join(OUT, job)
    title = open(os.path.join(OUT, job[:-4] + ".title")).read()
    if title != "Adressen":
        raise StepFailed("the print job is titled %r, not the layout's name" % title)
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    if not re.search(r"^Pages:\s+2$", info, re.M):
        raise StepFailed("the job has not two pages:\n" + info)
    if not re.search(r"^Title:\s+Adressen$", info, re.M):
        raise StepFailed("the PDF's title is not the layout's name:\n" + info)
    base = os.path.join(WORK, "start-page")
    subprocess.run(["pdftoppm", "-r", "254", "-png", pdf, base], check=True)
    pages = sorted(desktop.made(os.path.join(WORK, f)) for f in os.listdir(WORK)
                   if f.startswith("start-page") and f.endswith(".png"))
    want = [{(6, 0), (6, 1), (6, 2)}, {(0, 0), (0, 1)}]
    for n, page in enumerate(pages[:2]):
        got = {(r, c) for r in range(8) for c in range(3) if inked(page, r, c)}
        if got != want[n]:
            raise StepFailed("page %d has labels at %s, not at %s" % (n + 1, sorted(got), sorted(want[n])))


def stop_scheduler(s):
    p = DATA.get("cupsd")
    if p and p.poll() is None:
        p.terminate()
        p.wait(timeout=10)


def body(s):
    s.step("a print scheduler with a queue that cannot print the bottom 12.7 mm", cups_scheduler)
    try:
        s.step("start", start)
        s.step("new layout of 3 x 8 labels", new_layout)
        s.step("a text on the label", text_on_label)
        s.step("saved as Adressen", save_layout)
        s.step("5 labels from label 19: the last row is unusable in the picker", print_from_19)
        s.step("the job: labels 19-21, then 1-2 of the next sheet, titled Adressen", check_job)
    finally:
        stop_scheduler(s)


Scenario().run(body)
