"""Keeping the data safe: a backup restored after a change, and an initialisation."""

import os
import sqlite3
import subprocess

from e2e import MAIN, Scenario, click, focus, grid_column, tree_items, type_keys

CARDS = """
    update UserName set Passwordchk = 'abc';
    insert into ClassSet (ID, PID, Name) values (1, 0, '公司'), (2, 0, '朋友');
    insert into NameCard (ID, Name, Company, Class, ClassName) values (1, '张三', 'ACME', 1, '公司'),
        (2, '李四', '星河贸易', 2, '朋友'), (3, '王五', 'Bolt', 0, '所有名片');
    insert into NoteCard (Card_ID, Note_date, Note_Txt) values (2, '2026-01-05 00:00:00', '第一次见面');
"""


class Maintenance(Scenario):
    def restore_from(self, app, main, archive, last_backup=None):
        """Restores the archive through the restore dialog, picking it in the file dialog."""
        self.command(main, "数据库", "数据库恢复")
        restore = app.window("系统维护 - 数据还原")
        if last_backup is not None:
            self.assertEqual(restore.find("text", "最后备份文件：").text, last_backup)
            self.screenshot("the restore dialog")
        click(restore.find("push button", "..."))
        app.choose_file(archive)
        self.assertEqual(restore.find("text", "请指定已备份的文件：").text, archive)
        click(restore.find("push button", "还原"))
        self.answer(app, MAIN, self.prefix, role="alert")
        self.answer(app, "提示", "数据还原成功.")
        click(restore.find("push button", "关闭"))
        app.wait_window_gone(restore)

    def test_a_backup_restored_after_a_card_was_deleted_brings_the_card_back(self):
        self.seed(CARDS)
        app, main = self.start_logged_in("abc")
        archive = os.path.join(self.prefix, "cards.KX")

        self.command(main, "数据库", "数据库备份")
        backup = app.window("系统维护 - 数据备份")
        backup.find("label", "您还没有进行过数据备份！")
        self.screenshot("the backup dialog")
        focus(backup.find("text", "请指定备份路径："))
        type_keys(archive)
        click(backup.find("push button", "备份"))
        self.answer(app, "提示", "备份成功。")
        click(backup.find("push button", "关闭"))
        app.wait_window_gone(backup)
        self.assertEqual(app.query("select BackDir from BackDate"), [(archive,)])
        with sqlite3.connect(archive) as db:
            self.assertEqual(db.execute("select count(*) from NameCard").fetchall(), [(3,)])
            self.assertEqual(db.execute("select count(*) from BackDate").fetchall(), [(0,)])
        self.assertEqual(os.stat(archive).st_mode & 0o777, 0o600)

        grid = main.find("table", "名片列表")
        self.delete_card(app, main, 1, "李四")
        self.assertEventually(lambda: grid_column(grid, 0), ["张三", "王五"], "the list without 李四")

        self.restore_from(app, main, archive, last_backup=archive)

        self.assertEventually(lambda: grid_column(grid, 0), ["张三", "李四", "王五"], "the list with 李四 back")
        tree = main.find("tree", "名片分类")
        self.assertEventually(lambda: tree_items(tree), ["所有名片", "公司", "朋友"], "the classes")
        self.assertEqual(app.query("select Note_Txt from NoteCard"), [("第一次见面",)])
        # The archive was taken before its own backup was logged.
        self.assertEqual(app.query("select count(*) from BackDate"), [(0,)])
        self.assertTrue(os.path.exists(app.database + ".bak"))

    def test_an_archive_the_windows_program_made_is_restored_and_left_as_it_was(self):
        tool = os.path.join(os.environ["ZANVORO_E2E_BUILD"], "tests", "maintenance", "write_v20_database")
        if not os.path.exists(tool):
            self.fail("%s is missing: build the target write_v20_database" % tool)
        archive = os.path.join(self.prefix, "windows.KX")
        subprocess.run([tool, archive, "3"], check=True)
        with open(archive, "rb") as f:
            original = f.read()
        self.seed(CARDS)
        app, main = self.start_logged_in("abc")

        self.restore_from(app, main, archive)

        grid = main.find("table", "名片列表")
        self.assertEventually(lambda: grid_column(grid, 0), ["名片1", "名片2", "名片3"], "the archive's cards")
        self.screenshot("the cards of a windows archive")
        focus(main.find("text", "姓名"))  # the quick search answers from the restored cards
        type_keys("2")
        self.assertEventually(lambda: grid_column(grid, 0), ["名片2"], "the card found by the quick search")
        self.assertEqual(app.query("select count(*) from NoteCard"), [(3,)])
        with open(archive, "rb") as f:
            self.assertEqual(f.read(), original)
        app.stop()
        self.login(self.start(), "secret")  # the Windows program's password came with the archive

    def test_an_initialisation_empties_cards_and_classes_and_keeps_the_password(self):
        self.seed(CARDS)
        app, main = self.start_logged_in("abc")
        self.command(main, "数据库", "数据初始化")
        dialog = app.window("系统维护 - 系统初始化")
        self.screenshot("the initialisation dialog")
        click(dialog.find("push button", "初始化"))
        self.answer(app, "提示", "确实要进行初始化吗?", "Yes")
        click(dialog.find("push button", "关闭"))
        app.wait_window_gone(dialog)

        self.assertEventually(lambda: grid_column(main.find("table", "名片列表"), 0), [], "an empty list")
        self.assertEventually(lambda: tree_items(main.find("tree", "名片分类")), ["所有名片"], "the root alone")
        self.assertEqual(app.query("select (select count(*) from NameCard), (select count(*) from NoteCard),"
                                   " (select count(*) from ClassSet), (select count(*) from Zip)"),
                         [(0, 0, 0, 3148)])
        app.stop()
        self.login(self.start(), "abc")
