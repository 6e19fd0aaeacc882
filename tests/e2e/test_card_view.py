"""The card view: opened by a double-click on the list, a card edited and its notes kept."""

from e2e import Scenario, click, double_click, focus, grid_cell, grid_rows, press, type_keys, wait_for

CARDS_AND_NOTES = """
    insert into NameCard (ID, Name, Post, Company, Telephone, Email) values
        (1, '张三', '经理', 'ACME', '010-6655', 'zs@acme.cn'),
        (2, '李四', '会计', '星河贸易', '021-1234', '');
    insert into NoteCard (Card_ID, Note_date, Note_Txt) values
        (1, '2026-12-28 23:58:58', 'first'), (2, '2026-01-05 00:00:00', '第一次见面'),
        (2, '2026-02-01 00:00:00', '再电话联系');
"""


class CardView(Scenario):
    def setUp(self):
        super().setUp()
        self.seed(CARDS_AND_NOTES)
        self.app, self.main = self.start_logged_in()
        self.grid = self.main.find("table", "名片列表")

    def open_card(self, row):
        double_click(grid_cell(self.grid, row, 2))
        view = self.main.find("filler", "视图显示")
        self.assertTrue(self.main.find("check box", "视图显示").checked)
        return view

    def box(self, view, label):
        return view.find("text", label)

    def test_a_double_click_on_a_card_shows_it_with_its_notes(self):
        view = self.open_card(1)
        self.assertEqual(self.box(view, "姓名：").text, "李四")
        self.assertEqual(self.box(view, "公司：").text, "星河贸易")
        drawn = [n.name for n in view.find("panel", "名片显示").walk() if n.role == "label"]
        for value in ["李四", "会计", "星河贸易", "021-1234"]:
            self.assertIn(value, drawn)
        notes = view.find("table", "相关记事")
        self.assertEqual([row[1] for row in grid_rows(notes)], ["第一次见面", "再电话联系"])

    def test_a_double_click_on_the_title_row_or_the_row_indicator_shows_the_card_view(self):
        title = next(n for n in self.grid.children if n.role == "table column header" and n.name == "姓名")
        double_click(title)
        view = self.main.find("filler", "视图显示")
        wait_for(lambda: self.main.find("check box", "视图显示").checked, "the card view's tab")
        notes = view.find("table", "相关记事")
        self.assertEqual(grid_rows(notes)[0][1], "first")
        self.screenshot("the card view with its notes")  # the note's whole date and time
        click(self.main.find("check box", "表格显示"))
        wait_for(lambda: not view.showing, "the list again")
        gx, gy, _, _ = self.grid.extents()
        cx, cy, _, ch = grid_cell(self.grid, 0, 0).extents()
        double_click(self.grid, offset=(cx - gx - 6, cy - gy + ch // 2))  # the row indicator
        wait_for(lambda: self.main.find("check box", "视图显示").checked, "the card view's tab")

    def test_a_card_edited_in_the_card_view_is_stored_and_listed(self):
        view = self.open_card(0)
        self.assertFalse(self.box(view, "职称：").editable, "read-only before 编辑名片")
        click(view.find("push button", "编辑名片"))
        wait_for(lambda: self.box(view, "职称：").editable, "the boxes to take input")
        for label, text in [("职称：", "总监"), ("公司：", "星河贸易有限公司"), ("E-mail:", "zhang@xinghe.cn")]:
            box = self.box(view, label)
            focus(box)
            press("ctrl+a")
            type_keys(text)
            self.assertEventually(lambda: box.text, text, "the box %s" % label)
        click(view.find("push button", "保存修改"))

        self.assertEventually(lambda: self.app.query("select Post, Company, Email from NameCard where ID = 1"),
                              [("总监", "星河贸易有限公司", "zhang@xinghe.cn")], "the stored card")
        self.assertFalse(view.find("push button", "保存修改").enabled)
        click(self.main.find("check box", "表格显示"))
        self.assertEventually(lambda: grid_rows(self.grid, 3)[0], ["张三", "总监", "星河贸易有限公司"],
                              "the edited card in the list")

    def test_a_note_added_and_a_note_edited_are_stored(self):
        view = self.open_card(1)
        notes = view.find("table", "相关记事")
        click(view.find("push button", "编辑名片"))

        click(view.find("push button", "新增记事"))
        type_keys("2026-03-01")
        press("Tab")
        type_keys("已签合同")
        press("Return")
        self.assertEventually(lambda: [row[1] for row in grid_rows(notes)], ["第一次见面", "再电话联系", "已签合同"],
                              "the new note in the grid")

        # The user picks the first note with the pointer and edits that one.
        click(grid_cell(notes, 0, 1))
        click(view.find("push button", "编辑记事"))
        type_keys("见面 Beijing")
        press("Return")
        click(view.find("push button", "保存修改"))

        self.assertEventually(
            lambda: self.app.query("select Note_date, Note_Txt from NoteCard where Card_ID = 2 order by Note_date"),
            [("2026-01-05 00:00:00", "见面 Beijing"), ("2026-02-01 00:00:00", "再电话联系"),
             ("2026-03-01 00:00:00", "已签合同")], "the notes of 李四 as stored")
        self.assertEqual(self.app.query("select Note_Txt from NoteCard where Card_ID = 1"), [("first",)])
