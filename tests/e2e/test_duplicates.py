"""Duplicate cards found through 查找重复名片: a group opened, a value picked, the cards merged, the grid
showing the card kept; a group marked 忽略 not listed again when the window is opened anew."""

from e2e import Scenario, click, grid_cell, grid_rows

CARDS = """
    insert into NameCard (ID, Name, Company, Mobile, Email, Class, ClassName) values
        (1, '张三', '旧公司', '13800138000', 'zhang@old.com', 0, '所有名片'),
        (2, '李四', '旧公司', '13900000000', 'li@old.com', 0, '所有名片'),
        (3, '张三', '新公司', '+86 138 0013 8000', '无', 0, '所有名片'),
        (4, '王五', '海风贸易', '无', '无', 0, '所有名片'),
        (5, '王五', '海风贸易', '13700000000', '无', 0, '所有名片');
    insert into NoteCard (Card_ID, Note_date, Note_Txt) values
        (1, '2024-05-01 09:30:00', '初次拜访'), (3, '2024-06-12 14:00:00', '回访');
"""

BY_CONTACT = ["张三", "2", "1、3", "姓名相同，电话号码或Email地址也相同"]
BY_COMPANY = ["王五", "2", "4、5", "姓名相同，公司名称也相同"]
COMPANY_ROW = 2  # the sheet's rows: 姓名, 职称, 公司名称, ...


class Duplicates(Scenario):
    def open_window(self, app, main):
        click(main.find("push button", "名片操作"))
        click(main.find("push button", "查找重复名片"))
        return app.window("查找重复名片")

    def test_a_group_is_merged_with_the_value_picked_and_an_ignored_group_stays_hidden(self):
        self.seed(CARDS)
        app, main = self.start_logged_in()
        window = self.open_window(app, main)
        groups = window.find("table", "重复的名片组")
        self.assertEventually(lambda: grid_rows(groups), [BY_CONTACT, BY_COMPANY], "the two groups")

        # The first group is open: 新公司 of the higher card is taken first; 旧公司 is clicked.
        sheet = window.find("table", "名片对比")
        self.assertEventually(lambda: grid_cell(sheet, COMPANY_ROW, 2).name, "新公司", "the company taken first")
        click(grid_cell(sheet, COMPANY_ROW, 0))
        self.assertEventually(lambda: grid_cell(sheet, COMPANY_ROW, 2).name, "旧公司", "the company clicked")
        self.screenshot("a group opened, the company picked")

        click(window.find("push button", "合并"))
        box, texts = app.message_box("确定")
        self.assertEqual(texts, ["您真的要把这 2 张名片合并成一张吗？"])
        click(box.find("push button", "Yes"))
        app.wait_window_gone(box)
        self.assertEventually(lambda: grid_rows(groups), [BY_COMPANY], "the group that is left")
        grid = main.find("table", "名片列表")
        self.assertEventually(lambda: [row[0] + "|" + row[2] for row in grid_rows(grid, 3)],
                              ["李四|旧公司", "张三|旧公司", "王五|海风贸易", "王五|海风贸易"], "the merged card in the grid")
        self.assertEqual(app.query("select ID, Company, Email from NameCard where Name = '张三'"),
                         [(3, "旧公司", "zhang@old.com")])
        self.assertEqual(app.query("select Card_ID, Note_Txt from NoteCard order by Note_date"),
                         [(3, "初次拜访"), (3, "回访")])
        self.screenshot("after the merge")

        # 王五 and 王五 are two people: not listed again, also when the window is opened anew.
        click(window.find("push button", "忽略"))
        self.assertEventually(lambda: grid_rows(groups), [], "no group left")
        window.find("label", "没有找到重复的名片。")
        click(window.find("push button", "关闭"))
        app.wait_window_gone(window)
        self.screenshot("the grid after the merge")
        window = self.open_window(app, main)
        window.find("label", "没有找到重复的名片。")
        self.assertEqual(grid_rows(window.find("table", "重复的名片组")), [])
        self.assertEqual(app.query("select count(*) from NameCard"), [(4,)])
