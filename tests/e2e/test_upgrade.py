"""Upgrading V1.0 data: the first login of a new database offers it, and imports the chosen file."""

import os
import subprocess

from e2e import MAIN, UPGRADE, Scenario, click, focus, grid_column, press


class Upgrade(Scenario):
    def write_v1_database(self, path):
        """A V1.0 card database with three cards and two notes, written by the test suite's tool."""
        tool = os.path.join(os.environ["ZANVORO_E2E_BUILD"], "tests", "maintenance", "write_v1_database")
        if not os.path.exists(tool):
            self.fail("%s is missing: build the target write_v1_database" % tool)
        subprocess.run([tool, path], check=True)

    def test_the_first_login_imports_the_chosen_v1_file_and_is_not_offered_again(self):
        v1 = os.path.join(self.prefix, "old data", "Zanvoro.mdb")
        os.makedirs(os.path.dirname(v1))
        self.write_v1_database(v1)
        app = self.start()
        login = app.window("登录")
        focus(login.find("password text"))
        press("Return")

        dialog = app.window(UPGRADE)
        self.assertEqual(app.query("select Regchk from UserName"), [(1,)])
        labels = [n.name for n in dialog.find_all("label")]
        self.assertIn("请指定V1.0版的数据库文件：", labels)
        self.assertTrue(any(label.startswith("『数据升级』") for label in labels), labels)
        self.screenshot("dialog")

        click(dialog.find("push button", "..."))
        app.choose_file(v1)
        self.assertEqual(dialog.find("text", "请指定V1.0版的数据库文件：").text, v1)

        click(dialog.find("push button", "升级"))
        self.dismiss(app, "提示", "数据库升级成功！")

        main = app.window(MAIN)
        grid = main.find("table", "名片列表")
        self.assertEventually(lambda: grid_column(grid, 0), ["张三", "李四", "王五"], "the imported cards")
        self.assertEqual(app.query("select ID, Telephone, Class, ClassName from NameCard where ID = 7"),
                         [(7, "010-7", 0, "所有名片")])
        self.assertEqual(app.query("select Card_ID, Note_Txt from NoteCard order by Note_date"),
                         [(7, "第一次见面"), (7, "再电话联系")])
        self.assertEqual(app.query("select Regchk from UserName"), [(0,)])

        app.stop()
        app = self.start()
        login = app.window("登录")
        focus(login.find("password text"))
        press("Return")
        app.window(MAIN)
        self.assertNotIn(UPGRADE, [w.name for w in app.windows()])
        self.assertEqual(app.query("select count(*) from NameCard"), [(3,)])
