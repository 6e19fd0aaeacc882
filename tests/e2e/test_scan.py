"""Business cards scanned: their pictures chosen in the file dialog, each card read checked in the
new-card dialog beside its picture, one skipped, one corrected and stored, and the list shows it."""

import os

from e2e import Scenario, click, draw_card, focus, grid_rows, type_keys, wait_for


def scanned_dialog(app, shows):
    """The new-card dialog whose picture's caption is this text."""
    return wait_for(lambda: next((w for w in app.windows() if w.name == "新增名片"
                                  and any(n.role == "label" and n.name == shows for n in w.walk())), None),
                    "the new-card dialog of %r" % shows)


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
