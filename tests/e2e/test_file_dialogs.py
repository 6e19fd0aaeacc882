"""A file clicked or typed in a file dialog, then cancelled, is never used: for each of the four
dialogs, the box shows what a cancel leaves there, and the action button does not touch the file."""

import os
import subprocess

from e2e import MAIN, UPGRADE, Scenario, click, focus, press

CARDS = """
    insert into NameCard (ID, Name, Class, ClassName) values (1, '张三', 0, '所有名片'), (2, '李四', 0, '所有名片');
"""


class CancelledFileDialogs(Scenario):


    def write(self, name, content):
        """A file beside the program: the folder a file dialog opens on."""
        path = os.path.join(self.prefix, name)
        with open(path, "wb") as f:
            f.write(content)
        return path

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()

    def test_a_backup_does_not_overwrite_a_file_clicked_before_cancel(self):
        self.seed(CARDS)
        app, main = self.start_logged_in()
        clicked = self.write("precious.KX", b"an archive the user keeps")
        self.command(main, "数据库", "数据库备份")
        backup = app.window("系统维护 - 数据备份")
        click(backup.find("push button", "..."))
        app.cancel_file("precious.KX", "Save As")
        proposed = backup.find("text", "请指定备份路径：").text
        self.assertTrue(proposed and "/" not in proposed and "." not in proposed, proposed)  # the date alone
        click(backup.find("push button", "备份"))
        self.answer(app, "提示", "备份成功。")
        self.assertEqual(self.read(clicked), b"an archive the user keeps")
        self.assertTrue(os.path.exists(os.path.join(self.prefix, proposed)))  # beside the program

    def test_a_restore_does_not_replace_the_database_with_a_file_clicked_before_cancel(self):
        self.seed(CARDS)
        app, main = self.start_logged_in()
        clicked = self.write("other.KX", self.read(app.database))
        self.seed("delete from NameCard where ID = 2")  # the clicked archive still holds 李四
        before = self.read(app.database)
        self.command(main, "数据库", "数据库恢复")
        restore = app.window("系统维护 - 数据还原")
        click(restore.find("push button", "..."))
        app.cancel_file("other.KX")
        self.assertEqual(restore.find("text", "请指定已备份的文件：").text, "")
        click(restore.find("push button", "还原"))
        self.answer(app, "提示", "请设置还原路径.")
        self.assertEqual(self.read(app.database), before)
        self.assertEqual(app.query("select Name from NameCard"), [("张三",)])

    def test_an_export_does_not_write_a_name_typed_before_cancel(self):
        self.seed(CARDS)
        app, main = self.start_logged_in()
        typed = os.path.join(self.prefix, "typed.xls")
        self.command(main, "名片操作", "数据导出")
        dialog = app.window("导出数据")
        click(dialog.find("push button", "浏 览"))
        app.cancel_file("typed.xls", "Save As", typed=True)
        self.assertEqual(dialog.find("text", "文件保存到").text, "")
        click(dialog.find("push button", "导 出"))
        self.answer(app, "错误", "请正确选择导出文件路径和文件名！")
        self.assertFalse(os.path.exists(typed))
        click(dialog.find("push button", "取消"))
        app.wait_window_gone(dialog)

    def test_an_upgrade_does_not_import_a_file_clicked_before_cancel(self):
        clicked = os.path.join(self.prefix, "Zanvoro.mdb")
        tool = os.path.join(os.environ["ZANVORO_E2E_BUILD"], "tests", "maintenance", "write_v1_database")
        if not os.path.exists(tool):
            self.fail("%s is missing: build the target write_v1_database" % tool)
        subprocess.run([tool, clicked], check=True)
        app = self.start()
        login = app.window("登录")
        focus(login.find("password text"))
        press("Return")
        dialog = app.window(UPGRADE)
        click(dialog.find("push button", "..."))
        app.cancel_file("Zanvoro.mdb")
        self.assertEqual(dialog.find("text", "请指定V1.0版的数据库文件：").text, "")
        click(dialog.find("push button", "升级"))
        self.answer(app, "错误", "系统出错！升级没有完成！")
        app.window(MAIN)
        self.assertEqual(app.query("select count(*) from NameCard"), [(0,)])
