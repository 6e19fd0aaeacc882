"""The notification area's icon: docked as soon as the desktop has a tray, also one started after
the program or started anew, and a double-click on it brings the minimised window back."""

import re
import subprocess

from e2e import MAIN, Scenario, wait_for

# A line of `xwininfo -tree`: the window's size and where it stands on the screen.
GEOMETRY = re.compile(r"(\d+)x(\d+)[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+)")


def tray_icons():
    """Where the icons docked in the tray stand: (x, y, width, height) on the screen."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout.splitlines()
    panel = next((i for i, line in enumerate(tree) if '("panel" "trayer")' in line), None)
    if panel is None:
        return []
    depth = len(tree[panel]) - len(tree[panel].lstrip())
    icons = []
    for line in tree[panel + 1:]:
        if not line.lstrip().startswith("0x"):
            continue  # "2 children:" and blank lines
        if len(line) - len(line.lstrip()) <= depth:
            break  # past the panel's own windows
        found = GEOMETRY.search(line)
        if found and int(found.group(1)) > 1:
            w, h, x, y = (int(v) for v in found.groups())
            icons.append((x, y, w, h))
    return icons


class TrayIcon(Scenario):
    def start_tray(self):
        tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                 "--height", "24"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def stop():
            if tray.poll() is None:
                tray.terminate()
                tray.wait(5)
        self.addCleanup(stop)
        return stop

    def test_a_tray_started_after_the_program_gets_the_icon_and_it_brings_the_window_back(self):
        app, main = self.start_logged_in()
        self.assertEqual(tray_icons(), [])
        self.start_tray()
        x, y, w, h = wait_for(lambda: next(iter(tray_icons()), None), "the icon in the tray")
        self.screenshot("the icon in a tray started after the program")

        window = subprocess.run(["xdotool", "search", "--all", "--pid", str(app.process.pid), "--name",
                                 "^" + MAIN + "$"], capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowminimize", window], check=True)
        wait_for(lambda: MAIN not in [w.name for w in app.windows()], "the window to go to the tray")
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "--repeat", "2",
                        "--delay", "80", "1"], check=True)
        app.window(MAIN)

    def test_the_icon_comes_back_when_the_tray_starts_anew(self):
        stop = self.start_tray()
        app, main = self.start_logged_in()
        wait_for(tray_icons, "the icon in the tray")
        stop()
        wait_for(lambda: not tray_icons(), "the tray to go")
        self.start_tray()
        wait_for(tray_icons, "the icon in the tray started anew")
