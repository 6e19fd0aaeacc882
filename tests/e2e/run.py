#!/usr/bin/python3
"""Runs the end-to-end scenarios against the installed program on a desktop of their own.

    tests/e2e/run.py --build-dir build-test [-k PATTERN] [scenario modules...]

Installs the build into <build-dir>/e2e/install, starts a virtual display (Xvfb), a D-Bus
session with the accessibility bus, and a window manager (openbox), runs the scenarios with
Python's unittest, and stops everything it started. Screenshots of failed scenarios go to
<build-dir>/e2e/screenshots.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(os.path.dirname(HERE))


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise RuntimeError("timed out waiting for " + what)


class Desktop:
    """A display, a session bus and a window manager, stopped together."""

    def __init__(self, work_dir):
        self.work_dir = work_dir
        self.processes = []

    def start(self):
        runtime = tempfile.mkdtemp(prefix="runtime-", dir=self.work_dir)
        os.chmod(runtime, 0o700)
        home = tempfile.mkdtemp(prefix="home-", dir=self.work_dir)
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "LANG": "C.UTF-8",
        }
        # Xvfb writes the display number it took to the descriptor we give it.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), env=env, stdout=subprocess.DEVNULL, stderr=self._log("xvfb"))
        self.processes.append(xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start; see " + self._log_path("xvfb"))
        env["DISPLAY"] = ":" + display

        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                               stdout=subprocess.PIPE, stderr=self._log("dbus"), text=True)
        self.processes.append(bus)
        address = bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start; see " + self._log_path("dbus"))
        env["DBUS_SESSION_BUS_ADDRESS"] = address

        wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                              stderr=self._log("openbox"))
        self.processes.append(wm)
        wait_until(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                          capture_output=True, text=True).stdout.count("window id") > 0,
                   10, "the window manager")
        self._fix_keys(env)
        return env

    @staticmethod
    def _fix_keys(env):
        """Gives the Chinese characters the scenarios type keys of their own: the media keys'
        codes, which no scenario presses."""
        import e2e
        table = subprocess.run(["xmodmap", "-pke"], env=env, check=True, capture_output=True,
                               text=True).stdout
        free = []
        for line in table.splitlines():
            words = line.split()
            code = int(words[1])
            if code >= 140 and (len(words) == 3 or words[3].startswith("XF86")):
                free.append(code)
        expressions = e2e.fixed_key_map(free)
        subprocess.run(["xmodmap", "-"], env=env, check=True, text=True, input="\n".join(expressions) + "\n")

    def stop(self):
        # The accessibility bus and its registry end with the session bus they were started on.
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def _log_path(self, name):
        return os.path.join(self.work_dir, name + ".log")

    def _log(self, name):
        return open(self._log_path(name), "w")


def install(build_dir, prefix):
    shutil.rmtree(prefix, ignore_errors=True)
    subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=os.path.join(SOURCE_DIR, "build-test"))
    parser.add_argument("-k", dest="patterns", action="append", help="only scenarios matching this")
    parser.add_argument("modules", nargs="*", help="scenario modules (default: every test_*.py)")
    args = parser.parse_args()

    build_dir = os.path.abspath(args.build_dir)
    # Everything of the previous run goes; what a failed scenario leaves stays until the next one.
    work_dir = os.path.join(build_dir, "e2e")
    shutil.rmtree(work_dir, ignore_errors=True)
    os.makedirs(work_dir)
    installed = os.path.join(work_dir, "install")
    install(build_dir, installed)
    screenshots = os.path.join(work_dir, "screenshots")
    os.makedirs(screenshots)

    started = time.monotonic()
    sys.path.insert(0, HERE)
    desktop = Desktop(work_dir)
    # A stopped run (Ctrl+C, a test runner's timeout) still takes its desktop down.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        os.environ.update(desktop.start())
        os.environ["ZANVORO_E2E_INSTALLED"] = installed
        os.environ["ZANVORO_E2E_WORK"] = work_dir
        os.environ["ZANVORO_E2E_BUILD"] = build_dir
        os.environ["ZANVORO_E2E_SCREENSHOTS"] = screenshots
        loader = unittest.TestLoader()
        if args.patterns:
            loader.testNamePatterns = ["*" + p + "*" for p in args.patterns]
        if args.modules:
            suite = loader.loadTestsFromNames([os.path.splitext(os.path.basename(m))[0] for m in args.modules])
        else:
            suite = loader.discover(HERE, pattern="test_*.py", top_level_dir=HERE)
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        desktop.stop()
    failed = len(result.failures) + len(result.errors)
    print("end-to-end scenarios took %.0f s" % (time.monotonic() - started))
    print("e2e: %d passed, %d failed" % (result.testsRun - failed, failed))
    if failed:
        print("screenshots of the failures: " + screenshots)
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
