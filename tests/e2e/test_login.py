"""Logging in: the first start on a new database, and a wrong password before the right one."""

from e2e import MAIN, UPGRADE, Scenario, click, focus, press, type_keys, wait_for


class Login(Scenario):
    def test_first_start_creates_the_database_and_the_empty_password_logs_in(self):
        app = self.start()
        login = app.window("登录")
        self.assertEqual(login.find("label").name, "请输入登录口令：")
        self.assertEqual(app.query("select Passwordchk from UserName"), [("",)])

        focus(login.find("password text"))
        press("Return")
        # A new database offers the import of V1.0 data once; declined, it is not offered again.
        click(app.window(UPGRADE).find("push button", "取消"))
        main = app.window(MAIN)
        app.wait_window_gone(login)
        self.assertEqual(app.query("select Regchk from UserName"), [(0,)])
        status = [n.name for n in main.find("status bar").children]
        self.assertTrue(status[0].endswith("NameCardV20.mdb"), status)

    def test_a_wrong_password_is_refused_and_the_right_one_opens_the_main_window(self):
        self.seed("update UserName set Passwordchk = 'secret7'")
        app = self.start()
        login = app.window("登录")
        box = login.find("password text")
        focus(box)
        type_keys("secret")
        press("Return")

        self.dismiss(app, "错误", "您输入的密码不正确，请重新输入！")
        self.assertEqual(app.windows()[0].name, "登录")

        # The focus is back in the password box, which still holds what was typed.
        wait_for(lambda: box.focused, "the focus back in the password box")
        type_keys("7")
        press("Return")
        click(app.window(UPGRADE).find("push button", "取消"))
        app.window(MAIN)
        app.wait_window_gone(login)
