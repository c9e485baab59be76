import desktop, pyatspi, os, subprocess
d = pyatspi.Registry.getDesktop(0)
desktop.log("apps: %d display %s uid %d" % (d.childCount, os.environ.get("DISPLAY"), os.getuid()))
desktop.screenshot("probe")
open("/tmp/stray-probe-file", "w").write("x")
