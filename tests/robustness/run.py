#!/usr/bin/python3
"""The robustness suite: kills, a full disk and damaged files against every write path.

    tests/robustness/run.py --build-dir build-test [--seed 1] [--kills 60] [--mutants 30]
                            [--only kill|disk|hostile] [--paths newcard,edit,...]

It builds the driver (robustness_driver, one write of the program per run, see its source), makes
its fixtures in a temporary folder and runs three parts:

  kill     each write path is killed (SIGKILL) at a random moment after it begins, --kills times;
           then the program is started once more (which rolls back or finishes what it finds), and
           the card database must pass the engine's integrity check and hold its cards, notes,
           classes and login row either as before the write or as after it, nothing between.
           A restore's kept copy (.bak) must be a file of its own holding the replaced database;
           a backup's archive, when there is one, the whole database.
  disk     each write path runs on a small disk (a tmpfs; needs root) filled up to a few sizes of
           room: a write that says it is done holds the after state, one that reports an error the
           before state, and the database passes the integrity check either way.
  hostile  --mutants damaged copies of each source file (bytes flipped, a cut, a page zeroed or
           repeated) go through the start-up conversion, the V1.0 import and the restore: no
           crash, no run past the reading limits, and either refused with the database as it was,
           or accepted whole.

The sources are the project's own Access fixtures (a V1.0 file and a Windows program's database,
made by write_v1_database and write_v20_database), the Access files of shared/data/jet read in
place, and a card database of its own. Every random choice comes from --seed. Prints each
failure and one line of figures per path; exits 1 when anything failed.
"""

import argparse
import hashlib
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHARED_JET = os.path.join(os.path.dirname(ROOT), "shared", "data", "jet")
DATABASE = os.path.join("DataBase", "NameCardV20.mdb")
CARDS = 2000
# The reading limit of one Access table is a minute; a run past two is a hang.
HANG = 150
TABLES = ("NameCard", "NoteCard", "ClassSet", "UserName")


class Suite:
    def __init__(self, build, work, seed):
        self.driver = os.path.join(build, "tests", "robustness", "robustness_driver")
        self.build = build
        self.work = work
        self.random = random.Random(seed)
        self.failures = []
        self.runs = 0

    # -- running the driver -------------------------------------------------------------------

    def start(self, path, folder, argument=None):
        args = [self.driver, path, folder] + ([argument] if argument else [])
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        return subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)

    def run(self, path, folder, argument=None, timeout=HANG):
        """Runs a write to its end: (status, last line, seconds from READY to the end)."""
        self.runs += 1
        process = self.start(path, folder, argument)
        began = time.monotonic()
        try:
            output, _ = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            return None, "hung", time.monotonic() - began
        lines = output.strip().splitlines()
        return process.returncode, lines[-1] if lines else "", time.monotonic() - began

    def kill_at(self, path, folder, argument, delay):
        """Starts a write and kills it `delay` seconds after it began; whether the write was over."""
        self.runs += 1
        process = self.start(path, folder, argument)
        line = process.stdout.readline()
        if line.strip() != "READY":
            process.kill()
            process.wait()
            return None
        time.sleep(delay)
        process.send_signal(signal.SIGKILL)
        rest, _ = process.communicate()
        return "DONE" in rest

    # -- the database's state ---------------------------------------------------------------------

    @staticmethod
    def state(database):
        """(integrity, digest of the card data); the digest is None when the file does not open."""
        if not os.path.exists(database):
            return "missing", None
        try:
            connection = sqlite3.connect(f"file:{database}?mode=ro", uri=True)
            connection.text_factory = bytes  # a damaged text is compared as the bytes it is
            try:
                integrity = connection.execute("pragma integrity_check").fetchone()[0].decode("utf-8", "replace")
                digest = hashlib.sha256()
                for table in TABLES:
                    rows = sorted(repr(row) for row in connection.execute(f"select * from {table}"))
                    digest.update(f"{table}:{len(rows)}:".encode())
                    for row in rows:
                        digest.update(row.encode())
                return integrity, digest.hexdigest()
            finally:
                connection.close()
        except sqlite3.Error as error:
            return f"engine: {error}", None

    def fail(self, what):
        self.failures.append(what)
        print("FAIL " + what, flush=True)

    # -- fixtures -------------------------------------------------------------------------------

    def tool(self, name, *args):
        subprocess.run([os.path.join(self.build, "tests", "maintenance", name)] + list(args), check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))

    def make_fixtures(self):
        base = os.path.join(self.work, "base")
        os.makedirs(base)
        status, line, _ = self.run("start", base)
        if status != 0:
            sys.exit(f"the driver cannot make a card database: {line}")
        database = os.path.join(base, DATABASE)
        connection = sqlite3.connect(database)
        with connection:
            # A class tree of 3,000 classes over some 40 pages: 1 under the root, every other
            # class under one of the classes before it.
            connection.executemany("insert into ClassSet values (?, ?, ?)",
                                   [(k, 0 if k == 1 else self.random.randrange(1, k), f"分类{k} " + "类" * 10)
                                    for k in range(1, 3001)])
            # Card numbers far above the V1.0 file's, so that its import does not meet them.
            connection.executemany(
                "insert into NameCard (ID, Name, Company, Address, Class, ClassName) values (?, ?, ?, ?, ?, ?)",
                [(100000 + i, f"名片{i}", f"公司{i % 50}", "地址" * 20, i % 200 + 1, f"分类{i % 200 + 1}")
                 for i in range(CARDS)])
            connection.executemany("insert into NoteCard values (?, ?, ?)",
                                   [(100000 + i, "2004-02-02 08:00:00", f"记事{i}") for i in range(0, CARDS, 2)])
            connection.execute("update UserName set Regchk = 1")
        connection.close()
        self.base = base
        # An archive that differs from the live database: half the cards.
        self.archive = os.path.join(self.work, "archive.mdb")
        shutil.copy(database, self.archive)
        connection = sqlite3.connect(self.archive)
        with connection:
            connection.execute("delete from NameCard where ID % 2 = 0")
            connection.execute("delete from NoteCard")
        connection.close()
        self.v1 = os.path.join(self.work, "v1.mdb")
        self.tool("write_v1_database", self.v1, str(CARDS))
        self.windows = os.path.join(self.work, "windows.mdb")
        self.tool("write_v20_database", self.windows, str(CARDS))

    def folder(self, name, parent=None, windows=False):
        """A fresh copy of the program folder; with windows, the Windows program's database in it."""
        folder = os.path.join(parent or self.work, name)
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(self.base, folder)
        if windows:
            shutil.copy(self.windows, os.path.join(folder, DATABASE))
        return folder

    # -- the write paths ------------------------------------------------------------------------

    def paths(self):
        """name: (driver path, its argument for a folder, a Windows database in place)"""
        return {
            "newcard": ("newcard", lambda f: None, False),
            "edit": ("edit", lambda f: None, False),
            "delete": ("delete", lambda f: None, False),
            "subtree": ("subtree", lambda f: "1", False),
            "init": ("init", lambda f: None, False),
            "backup": ("backup", lambda f: os.path.join(f, "archive.bak.mdb"), False),
            "restore": ("restore", lambda f: self.archive, False),
            "upgrade": ("upgrade", lambda f: self.v1, False),
            "conversion": ("start", lambda f: None, True),
        }

    def check_after_kill(self, name, folder, before, after, argument):
        database = os.path.join(folder, DATABASE)
        status, line, _ = self.run("start", folder)
        if status != 0:
            self.fail(f"{name}: the start after the kill: {line}")
        integrity, digest = self.state(database)
        if integrity != "ok":
            self.fail(f"{name}: integrity after a kill: {integrity}")
        elif digest not in (before, after):
            self.fail(f"{name}: the card data is neither as before nor as after the write")
        if name == "restore":
            kept = database + ".bak"
            if os.path.exists(kept):
                if os.stat(kept).st_ino == os.stat(database).st_ino:
                    self.fail("restore: the kept copy is another name of the live file")
                elif self.state(kept) != ("ok", before):
                    self.fail("restore: the kept copy is not the replaced database")
        if name == "backup" and os.path.exists(argument):
            if self.state(argument) != ("ok", before):
                self.fail("backup: the archive is not the whole database")

    def calibrate(self, name, driver_path, argument_of, windows):
        folder = self.folder("calibrate-" + name, windows=windows)
        database = os.path.join(folder, DATABASE)
        before = self.state(os.path.join(self.base, DATABASE))[1]
        status, line, _ = self.run(driver_path, folder, argument_of(folder))
        if status != 0 or not line.startswith("DONE "):
            self.fail(f"{name}: the write fails without any kill: {line}")
            return None
        after = self.state(database)[1]
        return before, after, int(line.split()[1]) / 1000.0

    def kill_part(self, names, kills):
        for name in names:
            driver_path, argument_of, windows = self.paths()[name]
            calibration = self.calibrate(name, driver_path, argument_of, windows)
            if not calibration:
                continue
            before, after, seconds = calibration
            failures = len(self.failures)
            during = 0
            for i in range(kills):
                folder = self.folder("kill-" + name, windows=windows)
                argument = argument_of(folder)
                finished = self.kill_at(driver_path, folder, argument, self.random.uniform(0, seconds * 1.2))
                if finished is None:
                    self.fail(f"{name}: the driver did not begin")
                    continue
                during += not finished
                # A Windows database converted or not: the start converts what is left.
                self.check_after_kill(name, folder, before if not windows else after, after, argument)
            print(f"kill     {name:10} {kills} kills, {during} before the write was over (it takes {seconds * 1000:.0f} ms), "
                  f"{len(self.failures) - failures} failures", flush=True)

    # -- a full disk ----------------------------------------------------------------------------

    def disk_part(self, names):
        if os.geteuid() != 0:
            print("disk     skipped: mounting a small disk (tmpfs) needs root")
            return
        mount = os.path.join(self.work, "disk")
        os.makedirs(mount)
        # Every page of room up to 64 KB, where a write runs out of room in its middle, and more.
        rooms = list(range(0, 65536 + 1, 4096)) + [262144, 1048576]
        for name in names:
            driver_path, argument_of, windows = self.paths()[name]
            failures = len(self.failures)
            outcomes = {"done": 0, "refused": 0}
            for room in rooms:
                subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64m", "tmpfs", mount], check=True)
                try:
                    folder = self.folder("program", parent=mount, windows=windows)
                    database = os.path.join(folder, DATABASE)
                    before = self.state(os.path.join(self.base, DATABASE))[1]
                    argument = argument_of(folder)
                    filler = os.path.join(mount, "filler")
                    fill(filler, room)
                    status, line, _ = self.run(driver_path, folder, argument)
                    os.remove(filler)
                    if status not in (0, 1):
                        self.fail(f"{name} on a full disk ({room} bytes free): status {status} {line}")
                        continue
                    outcomes["done" if status == 0 else "refused"] += 1
                    restart, restart_line, _ = self.run("start", folder)
                    integrity, digest = self.state(database)
                    if integrity != "ok":
                        self.fail(f"{name} on a full disk ({room} bytes free): integrity {integrity}")
                    elif windows:
                        if restart != 0:
                            self.fail(f"{name} on a full disk ({room} bytes free): the next start: {restart_line}")
                    else:
                        expected = self.expected_after(name, argument_of) if status == 0 else before
                        if digest != expected:
                            self.fail(f"{name} on a full disk ({room} bytes free): said "
                                      f"{'done' if status == 0 else 'refused'} ({line}), "
                                      f"but the card data is {'as before' if digest == before else 'otherwise'}")
                finally:
                    subprocess.run(["umount", mount], check=True)
            print(f"disk     {name:10} {len(rooms)} runs: {outcomes['done']} done, {outcomes['refused']} "
                  f"refused, {len(self.failures) - failures} failures", flush=True)

    def expected_after(self, name, argument_of):
        if not hasattr(self, "_after"):
            self._after = {}
        if name not in self._after:
            driver_path = self.paths()[name][0]
            folder = self.folder("after-" + name)
            self.run(driver_path, folder, argument_of(folder))
            self._after[name] = self.state(os.path.join(folder, DATABASE))[1]
        return self._after[name]

    # -- damaged files --------------------------------------------------------------------------

    def mutate(self, data):
        data = bytearray(data)
        kind = self.random.choice(["flip", "flip", "cut", "zero page", "repeat page"])
        page = 4096
        if kind == "flip":
            for _ in range(self.random.randint(1, 40)):
                data[self.random.randrange(len(data))] = self.random.randrange(256)
        elif kind == "cut":
            del data[self.random.randrange(len(data)):]
        elif kind == "zero page" and len(data) >= page:
            start = self.random.randrange(len(data) // page) * page
            data[start:start + page] = bytes(page)
        elif kind == "repeat page" and len(data) >= 2 * page:
            pages = len(data) // page
            source, target = self.random.randrange(pages) * page, self.random.randrange(pages) * page
            data[target:target + page] = data[source:source + page]
        return bytes(data), kind

    def hostile_part(self, mutants):
        sources = [("V1.0 file", self.v1, ["upgrade"]),
                   ("Windows database", self.windows, ["conversion", "restore"]),
                   ("card database", self.archive, ["restore"])]
        for name in sorted(os.listdir(SHARED_JET)) if os.path.isdir(SHARED_JET) else []:
            if name.endswith(".mdb"):
                sources.append((name, os.path.join(SHARED_JET, name), ["upgrade", "conversion"]))
        before = self.state(os.path.join(self.base, DATABASE))[1]
        for label, source, paths in sources:
            with open(source, "rb") as f:
                original = f.read()
            for path in paths:
                failures = len(self.failures)
                outcomes = {"accepted": 0, "refused": 0}
                slowest = 0.0
                for i in range(mutants):
                    data, kind = self.mutate(original)
                    folder = self.folder("hostile", windows=False)
                    database = os.path.join(folder, DATABASE)
                    damaged = os.path.join(self.work, "damaged.mdb")
                    if path == "conversion":
                        damaged = database
                    with open(damaged, "wb") as f:
                        f.write(data)
                    driver_path = "start" if path == "conversion" else path
                    status, line, seconds = self.run(driver_path, folder,
                                                     None if path == "conversion" else damaged)
                    slowest = max(slowest, seconds)
                    what = f"{label} ({kind}, mutant {i}) through {path}"
                    if status is None:
                        self.fail(f"{what}: still running after {HANG} s")
                        continue
                    if status not in (0, 1):
                        self.fail(f"{what}: crashed or failed (status {status}) {line}")
                        continue
                    outcomes["accepted" if status == 0 else "refused"] += 1
                    integrity, digest = self.state(database)
                    if path == "conversion":
                        if status == 0 and integrity != "ok":
                            self.fail(f"{what}: converted, but the database fails the integrity check: {integrity}")
                        if status == 1:
                            with open(database, "rb") as f:
                                if f.read() != data:
                                    self.fail(f"{what}: refused ({line}), but the file was not left as it was")
                        continue
                    if integrity != "ok":
                        self.fail(f"{what}: the live database fails the integrity check: {integrity}")
                    elif status == 1 and digest != before:
                        self.fail(f"{what}: refused ({line}) but the card data changed")
                    elif status == 0 and path == "restore" and not source.endswith("windows.mdb"):
                        if self.state(damaged) != (integrity, digest):
                            self.fail(f"{what}: accepted, but the live database is not the archive")
                print(f"hostile  {label[:24]:24} {path:10} {mutants} mutants: {outcomes['accepted']} accepted, "
                      f"{outcomes['refused']} refused, slowest {slowest:.1f} s, "
                      f"{len(self.failures) - failures} failures", flush=True)


def fill(path, room):
    """Fills the disk of path, then frees room bytes."""
    with open(path, "wb", buffering=0) as f:
        block = b"f" * 65536
        try:
            while True:
                f.write(block)
        except OSError:
            pass
        try:
            while True:
                f.write(b"f")
        except OSError:
            pass
        size = f.tell()
    os.truncate(path, max(0, size - room))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--kills", type=int, default=60)
    parser.add_argument("--mutants", type=int, default=30)
    parser.add_argument("--only", choices=["kill", "disk", "hostile"])
    parser.add_argument("--paths", help="write paths, comma-separated (default: all)")
    options = parser.parse_args()
    build = os.path.abspath(options.build_dir)
    subprocess.run(["cmake", "--build", build, "-j2", "--target", "robustness_driver", "zanvoro-jet",
                    "write_v1_database", "write_v20_database"], check=True, stdout=subprocess.DEVNULL)
    work = tempfile.mkdtemp(prefix="zanvoro-robustness-")
    try:
        suite = Suite(build, work, options.seed)
        suite.make_fixtures()
        names = options.paths.split(",") if options.paths else list(suite.paths())
        if options.only in (None, "kill"):
            suite.kill_part(names, options.kills)
        if options.only in (None, "disk"):
            suite.disk_part(names)
        if options.only in (None, "hostile"):
            suite.hostile_part(options.mutants)
        print(f"{suite.runs} runs, {len(suite.failures)} failures (seed {options.seed})")
        sys.exit(1 if suite.failures else 0)
    finally:
        subprocess.run(["umount", os.path.join(work, "disk")], stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
