"""The password: set on a new database, then the only way in after a restart."""

from e2e import Scenario, click, focus, press, type_keys, wait_for

MAIN = "Zanvoro名片管理系统 V2.0"


class Password(Scenario):
    def test_a_password_set_on_a_new_database_is_asked_for_at_the_next_start(self):
        app, main = self.start_logged_in("")
        click(main.find("push button", "系统设置"))
        click(main.find("push button", "更改密码"))
        dialog = app.window("修改密码")
        # The stored password is empty: the old password box stays empty.
        for label, text in [("新密码：", "n3wpass"), ("密码确认：", "n3wpass")]:
            box = dialog.find("password text", label)
            focus(box)
            type_keys(text)
        click(dialog.find("push button", "确  定"))
        self.dismiss(app, "提示", "密码修改成功！")
        click(dialog.find("push button", "关  闭"))
        app.wait_window_gone(dialog)
        self.assertEqual(app.query("select Passwordchk from UserName"), [("n3wpass",)])


        # The user closes the program with the window manager's close key and starts it again.
        wait_for(lambda: main.active, "the main window to have the keyboard")
        press("alt+F4")
        self.assertEqual(app.wait_exit(), 0)

        app = self.start()
        login = app.window("登录")
        focus(login.find("password text"))
        press("Return")
        self.dismiss(app, "错误", "您输入的密码不正确，请重新输入！")
        self.login(app, "n3wpass")
        app.wait_window_gone(login)
