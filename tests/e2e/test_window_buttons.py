"""The title bar buttons each window asks the window manager for: the fixed-size main window
minimise and close, the dialogs and message boxes close alone (新增名片 minimise too, also with a
scanned card's picture), and no window a maximise button it cannot use. The vCard windows too:
the export dialog, the import preview (which can be resized, and so maximised) and a card's QR
code."""

import os
import subprocess

from e2e import MAIN, Scenario, click, double_click, draw_card, grid_cell, held_shut

# The functions word of the window's Motif hints, bit by bit.
FUNCTIONS = {"minimise": 0x08, "maximise": 0x10, "close": 0x20}


class WindowButtons(Scenario):
    def buttons(self, app, title):
        """The title bar buttons the program asks for on its window of this title, and whether the
        window manager lets it be maximised."""
        window = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(app.process.pid),
                                 "--name", "^" + title + "$"], capture_output=True, text=True).stdout.split()[0]
        hints = subprocess.run(["xprop", "-id", window, "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS"],
                               capture_output=True, text=True, check=True).stdout
        motif = hints.splitlines()[0].split("=")[1].split(",")
        flags, functions = int(motif[0], 16), int(motif[1], 16)
        self.assertTrue(flags & 1, "%s: the hints name the functions" % title)
        asked = sorted(name for name, bit in FUNCTIONS.items() if functions & bit)
        return asked, "MAXIMIZE" in hints.splitlines()[1]

    def test_each_window_asks_for_the_buttons_it_can_use(self):
        app, main = self.start_logged_in()
        self.assertEqual(self.buttons(app, MAIN), (["close", "minimise"], False))

        click(main.find("push button", "名片操作"))
        click(main.find("push button", "增加名片"))
        dialog = app.window("新增名片")
        self.assertEqual(self.buttons(app, "新增名片"), (["close", "minimise"], False))
        click(dialog.find("push button", "关  闭"))
        app.wait_window_gone(dialog)

        # Scanning: the progress while the picture is read, then the new-card dialog with the card
        # read beside its picture. The picture is held shut until the progress has been looked at:
        # the reading cannot end first, however fast it is.
        picture = os.path.join(self.prefix, "card.png")
        draw_card(picture, "张国华", "上海恒远贸易有限公司", "13601234567")
        click(main.find("push button", "扫描名片..."))
        with held_shut(picture):
            app.choose_files([picture])
            app.window("扫描名片")
            self.screenshot("the progress while the picture is read")
            self.assertEqual(self.buttons(app, "扫描名片"), (["close"], False))
        dialog = app.window("新增名片")
        dialog.find("image", "名片图片")
        self.assertEqual(self.buttons(app, "新增名片"), (["close", "minimise"], False))
        click(dialog.find("push button", "关  闭"))
        app.wait_window_gone(dialog)

        click(main.find("push button", "数据导出"))
        dialog = app.window("导出数据")
        self.assertEqual(self.buttons(app, "导出数据"), (["close"], False))
        click(dialog.find("push button", "导 出"))  # no file: a message box
        box, _ = app.message_box("错误")
        self.screenshot("a dialog and its message box")
        self.assertEqual(self.buttons(app, "错误"), (["close"], False))
        click(box.find("push button", "OK"))
        app.wait_window_gone(box)
        click(dialog.find("push button", "取消"))
        app.wait_window_gone(dialog)

        click(main.find("push button", "查找重复名片"))
        window = app.window("查找重复名片")
        # Its size is the user's (a group may hold many cards side by side), so the window manager
        # may maximise it.
        self.assertEqual(self.buttons(app, "查找重复名片"), (["close"], True))
        click(window.find("push button", "关闭"))
        app.wait_window_gone(window)

        click(main.find("push button", "数据库"))
        click(main.find("push button", "数据库备份"))
        app.window("系统维护 - 数据备份")
        self.assertEqual(self.buttons(app, "系统维护 - 数据备份"), (["close"], False))

    def test_the_vcard_windows_ask_for_close_alone(self):
        self.seed("insert into NameCard (ID, Name, Class, ClassName) values (1, '张三', 0, '所有名片')")
        app, main = self.start_logged_in()
        click(main.find("push button", "数据库"))
        click(main.find("push button", "导出vCard..."))
        dialog = app.window("导出vCard")
        self.assertEqual(self.buttons(app, "导出vCard"), (["close"], False))
        click(dialog.find("push button", "取消"))
        app.wait_window_gone(dialog)

        path = os.path.join(self.prefix, "friend.vcf")
        with open(path, "w", encoding="utf-8", newline="") as file:
            file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李四\r\nEND:VCARD\r\n")
        click(main.find("push button", "导入vCard..."))
        app.choose_file(path, "Open")
        preview = app.window("导入vCard")
        self.screenshot("the import preview")
        # It asks for close alone too; being resizable (a long list of cards), it may be maximised.
        self.assertEqual(self.buttons(app, "导入vCard"), (["close"], True))
        click(preview.find("push button", "取消"))
        app.wait_window_gone(preview)

        double_click(grid_cell(main.find("table", "名片列表"), 0, 2))
        click(main.find("filler", "视图显示").find("push button", "二维码"))
        window = app.window("名片二维码 - 张三")
        self.assertEqual(self.buttons(app, "名片二维码 - 张三"), (["close"], False))
        click(window.find("push button", "关 闭"))
        app.wait_window_gone(window)
