"""A card database brought over from Windows: converted at the first start, then logged into."""

import os
import subprocess

from e2e import DATABASE, Scenario, focus, grid_column, press, type_keys

MAIN = "Zanvoro名片管理系统 V2.0"


class WindowsDatabase(Scenario):
    def test_the_windows_database_is_converted_and_opens_with_its_password(self):
        tool = os.path.join(os.environ["ZANVORO_E2E_BUILD"], "tests", "maintenance", "write_v20_database")
        if not os.path.exists(tool):
            self.fail("%s is missing: build the target write_v20_database" % tool)
        database = os.path.join(self.prefix, DATABASE)
        os.makedirs(os.path.dirname(database))
        subprocess.run([tool, database, "3"], check=True)
        with open(database, "rb") as f:
            original = f.read()

        app = self.start()  # the conversion's message comes before the login window
        box, texts = app.message_box("提示")
        self.assertIn("原文件保留为 NameCardV20.mdb.jet", "".join(texts))
        self.screenshot("converted")
        press("Return")
        app.wait_window_gone(box)

        login = app.window("登录")
        focus(login.find("password text"))
        type_keys("secret")
        press("Return")
        main = app.window(MAIN)
        app.wait_window_gone(login)
        grid = main.find("table", "名片列表")
        self.assertEventually(lambda: grid_column(grid, 0), ["名片1", "名片2", "名片3"], "the converted cards")
        self.assertEqual(app.query("select count(*) from NoteCard"), [(3,)])
        with open(database + ".jet", "rb") as f:
            self.assertEqual(f.read(), original)
