"""A new card entered in its dialog: refused without a name, then stored and listed."""

from e2e import Scenario, click, focus, grid_rows, type_keys


class NewCard(Scenario):
    def test_a_card_entered_in_the_new_card_dialog_is_stored_and_listed(self):
        self.seed("insert into NameCard (ID, Name, Company) values (5, '张三', 'ACME')")
        app, main = self.start_logged_in()
        click(main.find("push button", "增加名片"))
        dialog = app.window("新增名片")

        click(dialog.find("push button", "保存退出"))
        self.dismiss(app, "提示", "请正确填写姓名！")

        for label, text in [("姓名：", "王五"), ("职称：", "经理"), ("公司：", "星河贸易有限公司"),
                            ("电话：", "010-88886666"), ("E-mail:", "wangwu@xinghe.cn")]:
            field = dialog.find("text", label)
            focus(field)
            type_keys(text)
        click(dialog.find("push button", "保存退出"))
        app.wait_window_gone(dialog)

        grid = main.find("table", "名片列表")
        self.assertEventually(lambda: [row[:4] for row in grid_rows(grid, 4)],
                              [["张三", "", "ACME", ""], ["王五", "经理", "星河贸易有限公司", "010-88886666"]],
                              "the new card in the list")
        # The next number after the highest; fields left empty hold "无", the class is the root.
        self.assertEqual(app.query("select ID, Name, Post, Company, Telephone, Email, Mobile, Class, ClassName,"
                                   " CardMemo from NameCard where ID > 5"),
                         [(6, "王五", "经理", "星河贸易有限公司", "010-88886666", "wangwu@xinghe.cn", "无", 0,
                           "所有名片", "无")])

        # The quick search finds the new card at once, by a part of its company and of its name.
        company_box = main.find("text", "公司名称")
        focus(company_box)
        type_keys("有限")
        self.assertEventually(lambda: [row[0] for row in grid_rows(grid, 1)], ["王五"],
                              "the new card found by its company")
        name_box = main.find("text", "姓名")
        focus(name_box)
        type_keys("张")
        self.assertEventually(lambda: [row[0] for row in grid_rows(grid, 1)], ["张三"], "the old card by its name")
