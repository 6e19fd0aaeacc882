"""Business cards scanned: their pictures chosen in the file dialog, each card read checked in the
new-card dialog beside its picture, one skipped, one corrected and stored, and the list shows it; a
photo of a card lying on a desk read, the card alone shown laid flat, and stored as read."""

import os
import subprocess

from e2e import Scenario, click, draw_card, focus, grid_rows, type_keys, wait_for


def scanned_dialog(app, shows):
    """The new-card dialog whose picture's caption is this text."""
    return wait_for(lambda: next((w for w in app.windows() if w.name == "新增名片"
                                  and any(n.role == "label" and n.name == shows for n in w.walk())), None),
                    "the new-card dialog of %r" % shows)


def shown_size(image, screenshot):
    """The size of the picture an image control shows, as a screenshot has it: the control's area
    without the window's colour around the picture."""
    x, y, width, height = image.extents()
    box = subprocess.run(["convert", screenshot, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                          "-fuzz", "5%", "-format", "%@", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return tuple(int(n) for n in box.split("+")[0].split("x"))


class ScanCards(Scenario):
    def test_pictures_of_cards_are_read_checked_and_the_one_kept_is_stored_and_listed(self):
        self.seed("insert into NameCard (ID, Name, Company) values (5, '赵六', 'ACME')")
        first = os.path.join(self.prefix, "card1.png")
        second = os.path.join(self.prefix, "card2.png")
        draw_card(first, "张国华", "上海恒远贸易有限公司", "13601234567")
        draw_card(second, "李文静", "北京华信咨询有限公司", "13898765432")
        app, main = self.start_logged_in()

        click(main.find("push button", "名片操作"))
        click(main.find("push button", "扫描名片..."))
        app.choose_files([first, second])

        # The first card as read, beside its picture: skipped.
        dialog = scanned_dialog(app, "card1.png（第 1 张，共 2 张）")
        self.assertEqual(dialog.find("text", "姓名：").text, "张国华")
        self.assertEqual(dialog.find("text", "公司：").text, "上海恒远贸易有限公司")
        self.assertEqual(dialog.find("text", "手机：").text, "13601234567")
        picture = dialog.find("image", "名片图片")
        fields = dialog.find("panel", "基本信息")
        self.assertGreater(picture.extents()[0], fields.extents()[0] + fields.extents()[2] - 1,
                           "the picture right of the fields")
        self.screenshot("the first card read, beside its picture")
        click(dialog.find("push button", "关  闭"))

        # The second: a title the card does not carry is added, and the card stored.
        dialog = scanned_dialog(app, "card2.png（第 2 张，共 2 张）")
        self.assertEqual(dialog.find("text", "姓名：").text, "李文静")
        focus(dialog.find("text", "职称："))
        type_keys("经理")
        self.screenshot("the second card read, its title typed")
        click(dialog.find("push button", "保存继续"))
        app.wait_window_gone(dialog)

        grid = main.find("table", "名片列表")
        self.assertEventually(lambda: [row[:3] for row in grid_rows(grid, 3)],
                              [["赵六", "", "ACME"], ["李文静", "经理", "北京华信咨询有限公司"]],
                              "the stored card in the list")
        self.assertEqual(app.query("select ID, Name, Post, Company, Mobile, Telephone, Class, ClassName"
                                   " from NameCard where ID > 5"),
                         [(6, "李文静", "经理", "北京华信咨询有限公司", "13898765432", "无", 0, "所有名片")])
        self.screenshot("the scanned card in the list")

    def test_a_photo_of_a_card_on_a_desk_is_read_shown_laid_flat_and_stored(self):
        photo = os.path.join(self.prefix, "desk.png")
        draw_card(photo, "王建国", "深圳宏达电子有限公司", "13712345678", on_a_desk=True)
        app, main = self.start_logged_in()

        click(main.find("push button", "名片操作"))
        click(main.find("push button", "扫描名片..."))
        app.choose_files([photo])

        # The card has no code: every field is read from its print, turned and seen from the side.
        dialog = scanned_dialog(app, "desk.png")
        self.assertEqual(dialog.find("text", "姓名：").text, "王建国")
        self.assertEqual(dialog.find("text", "公司：").text, "深圳宏达电子有限公司")
        self.assertEqual(dialog.find("text", "手机：").text, "13712345678")
        # Beside them the card alone, upright: as wide for its height as the card (1050 x 600, 1.75),
        # not as the photo with the desk (1500 x 1100, 1.36).
        shot = self.screenshot("a photo of a card on a desk read, the card laid flat beside it")
        width, height = shown_size(dialog.find("image", "名片图片"), shot)
        self.assertAlmostEqual(width / height, 1050 / 600, delta=0.1, msg="%d x %d" % (width, height))
        click(dialog.find("push button", "保存退出"))
        app.wait_window_gone(dialog)

        grid = main.find("table", "名片列表")
        self.assertEventually(lambda: [row[:3] for row in grid_rows(grid, 3)],
                              [["王建国", "无", "深圳宏达电子有限公司"]], "the stored card in the list")
        self.assertEqual(app.query("select Name, Post, Company, Mobile, Telephone from NameCard"),
                         [("王建国", "无", "深圳宏达电子有限公司", "13712345678", "无")])
        self.screenshot("the card of the photo in the list")
