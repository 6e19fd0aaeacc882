"""What every scenario shares: a fresh installed program, the accessibility tree it shows, real
pointer and key input, waits on conditions, and the card database behind it.

A scenario is a method of a `Scenario` subclass; `self.start()` gives it a running program in a
prefix of its own. Windows and controls are found by role and name on the accessibility bus
(`find`), pressed with the real pointer (`click`, `double_click`) or keys (`type_keys`, `press`),
and read back through the bus (`node.text`, `grid_rows`, `tree_items`, `message_box`). Text is
typed, Chinese characters on the fixed keys the runner gives them (FIXED_KEYS). Steps many
scenarios take are methods of `Scenario`: a command of the command bar (`command`), a message box
checked and answered with a button (`answer`) or read and closed with Return (`dismiss`), a card
deleted through 删除名片 (`delete_card`). `CARDS_WITH_NOTES` seeds three cards with their notes and
classes, for the scenarios that delete and bring back. `held_shut` keeps the program from opening
a file for as long as a scenario needs a window that waits for it.
"""

import contextlib
import fcntl
import itertools
import os
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TIMEOUT = float(os.environ.get("ZANVORO_E2E_TIMEOUT", "20"))

# The Chinese characters that type_keys can type. The runner gives each a key of its own before
# any program starts (xmodmap), so a program reads one fixed keyboard map and never sees keys remapped
# while it runs. A scenario that types a character not here fails at once: add it.
FIXED_KEYS = ("张三李四王五赵六陈明星河贸易有限公司客户朋友同学经理会计工程师总监"
              "第一次见面再电话联系已签合同北京上海广州市区路街号楼名片记事备注")
DATABASE = os.path.join("DataBase", "NameCardV20.mdb")
MAIN = "Zanvoro名片管理系统 V2.0"
UPGRADE = "系统维护 - 数据升级"

# Three cards with their notes: 张三 in a class two levels down (公司/客户/重要), 李四 in 朋友 with two
# notes, 王五 in no class.
CARDS_WITH_NOTES = """
    insert into ClassSet (ID, PID, Name) values (1, 0, '公司'), (2, 1, '客户'), (3, 2, '重要'),
        (4, 0, '朋友');
    insert into NameCard (ID, Name, Company, Class, ClassName) values (1, '张三', 'ACME', 3, '重要'),
        (2, '李四', '星河贸易', 4, '朋友'), (3, '王五', 'Bolt', 0, '所有名片');
    insert into NoteCard (Card_ID, Note_date, Note_Txt) values
        (1, '2026-01-05 00:00:00', 'one'), (2, '2026-01-05 00:00:00', '第一次见面'),
        (2, '2026-02-01 00:00:00', '再电话联系'), (3, '2026-02-01 00:00:00', 'three');
"""


def wait_for(condition, what, timeout=TIMEOUT):
    """Polls condition until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except (gi.repository.GLib.Error, LookupError) as error:
            last_error = error  # a node that went away while we looked
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %g s waiting for %s%s" %
                                 (timeout, what, " (%s)" % last_error if last_error else ""))
        time.sleep(0.05)


class Node:
    """One accessible object: a window, a control, a cell."""

    def __init__(self, accessible):
        self.accessible = accessible

    def __repr__(self):
        return "<%s %r>" % (self.role, self.name)

    @property
    def role(self):
        return self.accessible.get_role_name()

    @property
    def name(self):
        return self.accessible.get_name() or ""

    @property
    def children(self):
        a = self.accessible
        return [Node(a.get_child_at_index(i)) for i in range(a.get_child_count())]

    def has_state(self, state):
        return self.accessible.get_state_set().contains(state)

    @property
    def showing(self):
        return self.has_state(Atspi.StateType.SHOWING)

    @property
    def enabled(self):
        return self.has_state(Atspi.StateType.ENABLED)

    @property
    def checked(self):
        return self.has_state(Atspi.StateType.CHECKED)

    @property
    def editable(self):
        """A text box the user can type into (not read-only)."""
        return self.has_state(Atspi.StateType.EDITABLE) and not self.has_state(Atspi.StateType.READ_ONLY)

    @property
    def active(self):
        """A window that has the keyboard."""
        return self.has_state(Atspi.StateType.ACTIVE)

    @property
    def focused(self):
        return self.has_state(Atspi.StateType.FOCUSED)

    def extents(self):
        r = self.accessible.get_extents(Atspi.CoordType.SCREEN)
        return r.x, r.y, r.width, r.height

    def walk(self, showing_only=True):
        """This node's descendants, depth first, skipping hidden subtrees when asked."""
        stack = list(reversed(self.children))
        while stack:
            node = stack.pop()
            if showing_only and not node.showing:
                continue
            yield node
            stack.extend(reversed(node.children))

    def find_all(self, role=None, name=None, showing_only=True):
        return [n for n in self.walk(showing_only)
                if (role is None or n.role == role) and (name is None or n.name == name)]

    def find(self, role=None, name=None, timeout=TIMEOUT, showing_only=True):
        """Waits for a descendant with this role and name and returns the first one. The walk stops
        there: the cells of a long grid further on are never read."""
        return wait_for(lambda: next((n for n in self.walk(showing_only)
                                      if (role is None or n.role == role) and (name is None or n.name == name)),
                                     None),
                        "%s %r in %r" % (role or "any role", name, self), timeout)

    @property
    def text(self):
        """What a text box or a label shows."""
        if self.accessible.get_text_iface() is not None:
            return Atspi.Text.get_text(self.accessible, 0, -1)
        return self.name


class App:
    """One run of the installed program in its own prefix."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.process = None
        self.log_path = os.path.join(prefix, "zanvoro.log")

    @property
    def database(self):
        return os.path.join(self.prefix, DATABASE)

    def start(self):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        env.pop("QT_QPA_PLATFORM", None)  # a real window on the display, not offscreen
        with open(self.log_path, "a") as log:
            self.process = subprocess.Popen([os.path.join(self.prefix, "zanvoro")], cwd=self.prefix, env=env,
                                            stdout=log, stderr=subprocess.STDOUT)
        self.root = wait_for(self._application, "the program on the accessibility bus")
        return self

    def _application(self):
        if self.process.poll() is not None:
            raise AssertionError("the program ended with %s; see %s" % (self.process.returncode, self.log_path))
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.process.pid:
                # Read the program's tree afresh each time, never from the client's cache.
                app.set_cache_mask(Atspi.Cache.NONE)
                return Node(app)
        return None

    def window(self, name, role=None, timeout=TIMEOUT):
        """Waits for a showing top-level window of the program with this title."""
        def look():
            self._check_running()
            for w in self.root.children:
                if w.name == name and (role is None or w.role == role) and w.showing:
                    return w
            return None
        return wait_for(look, "the window %r" % name, timeout)

    def windows(self):
        return [w for w in self.root.children if w.showing]

    def wait_window_gone(self, window, timeout=TIMEOUT):
        wait_for(lambda: window.name not in [w.name for w in self.windows()],
                 "the window %r to close" % window.name, timeout)

    def message_box(self, caption, role=None, timeout=TIMEOUT):
        """Waits for a message box with this caption to be up and active (so that keys reach it);
        returns it and the texts it shows. A box whose caption is the program's title is told
        from the main window by its role ("alert")."""
        box = self.window(caption, role=role, timeout=timeout)
        wait_for(lambda: box.active, "the message box %r to be active" % caption, timeout)
        texts = [n.name for n in box.walk() if n.role == "label" and n.name]
        return box, texts

    def choose_file(self, path, caption="Open"):
        """Types the path into the file dialog with this caption, replacing what it proposes,
        and takes it with Return."""
        files = self.window(caption, role="dialog")
        focus(files.find("text", "File name:"))
        press("ctrl+a")
        type_keys(path)
        press("Return")
        self.wait_window_gone(files)

    def choose_files(self, paths, caption="Open"):
        """Types the files, each in quotes, into the file dialog with this caption and takes them
        with Return."""
        files = self.window(caption, role="dialog")
        focus(files.find("text", "File name:"))
        press("ctrl+a")
        type_keys(" ".join('"%s"' % path for path in paths))
        press("Return")
        self.wait_window_gone(files)

    def cancel_file(self, name, caption="Open", typed=False):
        """In the file dialog with this caption, clicks the file of this name in the folder it
        shows (or types the name), then presses Cancel."""
        files = self.window(caption, role="dialog")
        name_box = files.find("text", "File name:")
        if typed:
            focus(name_box)
            press("ctrl+a")
            type_keys(name)
        else:
            click(wait_for(lambda: next((n for n in files.walk()
                                         if n.name == name and n.role in ("table cell", "list item")), None),
                           "%r in the folder the dialog shows" % name))
        wait_for(lambda: name_box.text == name, "%r in the file name box" % name)
        click(files.find("push button", "Cancel"))
        self.wait_window_gone(files)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def wait_exit(self, timeout=TIMEOUT):
        wait_for(lambda: self.process.poll() is not None, "the program to end", timeout)
        return self.process.returncode

    def _check_running(self):
        if self.process.poll() is not None:
            raise AssertionError("the program ended with %s; see %s" % (self.process.returncode, self.log_path))

    # --- the card database -------------------------------------------------------------------

    def query(self, sql, *params):
        """Rows of a statement run on the card database, as the file holds it now."""
        with sqlite3.connect(self.database, timeout=10) as db:
            return db.execute(sql, params).fetchall()


# --- real input --------------------------------------------------------------------------------

def _xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def _centre(node):
    def ready():
        x, y, w, h = node.extents()
        return (x + w // 2, y + h // 2) if node.showing and w > 0 and h > 0 else None
    return wait_for(ready, "%r to be on screen" % node)


def click(node, button=1, offset=None):
    """Moves the pointer onto the node (its centre, or offset from its top left) and clicks."""
    if offset is None:
        x, y = _centre(node)
    else:
        left, top, _, _ = node.extents()
        x, y = left + offset[0], top + offset[1]
    # One command: the X server takes the move and the press in this order. (No --sync: it waits
    # for a motion that never comes when the pointer is already there.)
    _xdotool("mousemove", x, y, "click", button)


def double_click(node, offset=None):
    if offset is None:
        x, y = _centre(node)
    else:
        left, top, _, _ = node.extents()
        x, y = left + offset[0], top + offset[1]
    _xdotool("mousemove", x, y, "click", "--repeat", 2, "--delay", 80, 1)


def type_keys(text):
    """Types text key by key into the focused control: ASCII, and the characters of FIXED_KEYS."""
    missing = sorted({c for c in text if not c.isascii() and c not in FIXED_KEYS})
    if missing:
        raise ValueError("no key types %s: add them to FIXED_KEYS in e2e.py" % "".join(missing))
    # Runs of ASCII are typed; the other characters are pressed as the keys they were given.
    for ascii_run, run in itertools.groupby(text, str.isascii):
        run = "".join(run)
        if ascii_run:
            _xdotool("type", "--delay", 40, "--", run)
        else:
            _xdotool("key", "--delay", 40, *["U%04X" % ord(c) for c in run])


def fixed_key_map(free_keycodes):
    """xmodmap expressions that give each character of FIXED_KEYS one of the free keys."""
    characters = sorted(set(FIXED_KEYS))
    if len(characters) > len(free_keycodes):
        raise ValueError("FIXED_KEYS has %d characters, the keyboard %d free keys" %
                         (len(characters), len(free_keycodes)))
    return ["keycode %d = U%04X" % (k, ord(c)) for k, c in zip(free_keycodes, characters)]


def press(*keys):
    """Presses keys by their X names: Return, Tab, Escape, ctrl+a."""
    _xdotool("key", "--delay", 40, *keys)


def enter_text(node, text):
    """Replaces the text of an editable control through the accessibility bus."""
    _centre(node)
    if not Atspi.EditableText.set_text_contents(node.accessible, text):
        raise AssertionError("%r did not take the text %r" % (node, text))


def focus(node):
    """Gives a control the keyboard focus the way a user does: a click into it."""
    click(node)
    wait_for(lambda: node.focused, "%r to have the focus" % node)


# --- reading grids and trees ------------------------------------------------------------------

def grid_rows(table, columns=None):
    """The texts of a grid's cells, row by row (only the first `columns` columns if given)."""
    n_rows = Atspi.Table.get_n_rows(table.accessible)
    n_cols = Atspi.Table.get_n_columns(table.accessible)
    if columns is not None:
        n_cols = min(n_cols, columns)
    return [[Atspi.Table.get_accessible_at(table.accessible, r, c).get_name() or "" for c in range(n_cols)]
            for r in range(n_rows)]


def grid_cell(table, row, column):
    return Node(Atspi.Table.get_accessible_at(table.accessible, row, column))


def grid_column(table, column):
    return [row[column] for row in grid_rows(table, column + 1)]


def tree_items(tree):
    """The texts of a tree's visible items, top to bottom."""
    return [n.name for n in tree.children if n.role == "table cell" and n.showing]


def tree_item(tree, name, timeout=TIMEOUT):
    return wait_for(lambda: next((n for n in tree.children if n.role == "table cell" and n.name == name
                                  and n.showing), None), "the tree item %r" % name, timeout)


# --- the scenario base class ---------------------------------------------------------------------

_template = None


def draw_card(path, name, company, mobile, scale=1, on_a_desk=False):
    """Draws a business card's picture with the test tool: the fields as text and the card's QR
    code, at 300 dots an inch times the scale; or, on_a_desk, a photo of the card without its code
    lying turned on a desk, seen a little from the side (1500 x 1100 pixels)."""
    tool = os.path.join(os.environ["ZANVORO_E2E_BUILD"], "tests", "cards", "draw_test_card")
    if not os.path.exists(tool):
        raise AssertionError("%s is missing: build the target draw_test_card" % tool)
    subprocess.run([tool, path, name, company, mobile, "desk" if on_a_desk else str(scale)], check=True)


@contextlib.contextmanager
def held_shut(path):
    """While the block runs, the program's open of this file waits: a write lease held here, which
    the kernel makes any other opener wait out (at most /proc/sys/fs/lease-break-time seconds, 45
    unless set otherwise). The file must be ours and opened by no one else when the block starts.
    The kernel tells the holder of an open with SIGIO, which is ignored meanwhile."""
    told = signal.signal(signal.SIGIO, signal.SIG_IGN)
    descriptor = os.open(path, os.O_RDONLY)
    try:
        fcntl.fcntl(descriptor, fcntl.F_SETLEASE, fcntl.F_WRLCK)
        yield
    finally:
        os.close(descriptor)  # ends the lease
        signal.signal(signal.SIGIO, told)


def _template_database():
    """A card database as the program creates it on first start, made once per run."""
    global _template
    if _template is None:
        work = os.environ["ZANVORO_E2E_WORK"]
        prefix = tempfile.mkdtemp(prefix="template-", dir=work)
        shutil.copytree(os.environ["ZANVORO_E2E_INSTALLED"], prefix, dirs_exist_ok=True)
        app = App(prefix).start()
        try:
            app.window("登录")
        finally:
            app.stop()
        _template = os.path.join(work, "template.mdb")
        shutil.copyfile(app.database, _template)
        shutil.rmtree(prefix)
    return _template


class Scenario(unittest.TestCase):
    """A user task driven through the installed program; each one gets a fresh prefix."""

    def run(self, result=None):
        self._result = result
        return super().run(result)

    def setUp(self):
        self._problems_before = self._problem_count()
        self.apps = []
        self.prefix = tempfile.mkdtemp(prefix=self.id().rsplit(".", 1)[-1] + "-", dir=os.environ["ZANVORO_E2E_WORK"])
        shutil.copytree(os.environ["ZANVORO_E2E_INSTALLED"], self.prefix, dirs_exist_ok=True)

    def tearDown(self):
        failed = self._problem_count() > self._problems_before
        if failed:
            self.screenshot("failed")
        for app in self.apps:
            app.stop()
        if not failed:
            shutil.rmtree(self.prefix, ignore_errors=True)

    def _problem_count(self):
        r = self._result
        return len(r.failures) + len(r.errors) if r is not None else 0

    def assertEventually(self, read, expected, what, timeout=TIMEOUT):
        """Waits until read() returns expected; fails with the last value read."""
        seen = []

        def matches():
            seen[:] = [read()]
            return seen[0] == expected
        try:
            wait_for(matches, what, timeout)
        except AssertionError:
            self.fail("%s: expected %r, still %r after %g s" % (what, expected, seen[0] if seen else None, timeout))

    def seed(self, sql, *params):
        """Writes into the card database before the program starts (made from a fresh one)."""
        path = os.path.join(self.prefix, DATABASE)
        if not os.path.exists(path):
            os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
            shutil.copyfile(_template_database(), path)
        with sqlite3.connect(path) as db:
            if params:
                db.execute(sql, params)
            else:
                db.executescript(sql)

    def start(self):
        """Starts the program in this scenario's prefix; returns it with its login window up."""
        app = App(self.prefix).start()
        self.apps.append(app)
        return app

    def login(self, app, password=""):
        """Logs in and returns the main window. The offer to import V1.0 data that the first login
        of a new database makes is declined with its "取消"."""
        dialog = app.window("登录")
        box = dialog.find("password text")
        focus(box)
        if password:
            type_keys(password)
        press("Return")
        first = wait_for(lambda: next((w for w in app.windows() if w.name in (MAIN, UPGRADE)), None),
                         "the main window or the upgrade offer")
        if first.name == UPGRADE:
            click(first.find("push button", "取消"))
        return app.window(MAIN)

    def start_logged_in(self, password=""):
        app = self.start()
        return app, self.login(app, password)

    def command(self, main, group, item):
        """Clicks a group of the main window's command bar, then one of its items."""
        click(main.find("push button", group))
        click(main.find("push button", item))

    def answer(self, app, caption, text, button="OK", role=None):
        """Waits for the message box with this caption, checks that it shows this text and
        presses a button; returns once the box is gone."""
        box, texts = app.message_box(caption, role=role)
        self.assertIn(text, texts)
        click(box.find("push button", button))
        app.wait_window_gone(box)

    def dismiss(self, app, caption, text):
        """Waits for the message box with this caption, checks that it shows this text alone and
        closes it with Return, as a person reading it does."""
        box, texts = app.message_box(caption)
        self.assertEqual(texts, [text])
        press("Return")
        app.wait_window_gone(box)

    def delete_card(self, app, main, row, name, button="Yes"):
        """删除名片 on the card in this row of the list: the question names the card and is
        answered with this button."""
        click(main.find("push button", "名片操作"))
        click(grid_cell(main.find("table", "名片列表"), row, 0))
        click(main.find("push button", "删除名片"))
        self.answer(app, "确定", "您真的要删除 %s 的名片吗？" % name, button)

    def screenshot(self, what):
        name = "%s-%s.png" % (self.id().rsplit(".", 2)[-2] + "." + self.id().rsplit(".", 1)[-1], what)
        path = os.path.join(os.environ["ZANVORO_E2E_SCREENSHOTS"], name)
        subprocess.run(["import", "-window", "root", path], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path


def dump(node, depth=0, showing_only=True):
    """The accessibility tree under a node as text, for finding roles and names while writing a
    scenario: print(dump(app.root))."""
    lines = []
    for child in node.children:
        if showing_only and not child.showing:
            continue
        x, y, w, h = child.extents()
        lines.append("%s%s %r @%d,%d %dx%d" % ("  " * depth, child.role, child.name, x, y, w, h))
        lines.append(dump(child, depth + 1, showing_only))
    return "\n".join(line for line in lines if line)
