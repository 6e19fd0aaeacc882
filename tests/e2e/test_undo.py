"""撤销: a card deleted, or a class deleted with the classes below it, comes back as it was."""

from e2e import CARDS_WITH_NOTES, Scenario, click, grid_cell, grid_column, press, tree_item, tree_items


EVERYTHING = [
    "select * from ClassSet order by ID",
    "select * from NameCard order by ID",
    "select rowid, * from NoteCard order by rowid",
]


class Undo(Scenario):
    def tables(self, app):
        return [app.query(sql) for sql in EVERYTHING]

    def test_a_deleted_card_comes_back_with_its_notes_at_ctrl_z(self):
        self.seed(CARDS_WITH_NOTES)
        app, main = self.start_logged_in()
        before = self.tables(app)
        grid = main.find("table", "名片列表")
        undo = main.find("push button", "撤销")
        self.assertFalse(undo.enabled)

        self.delete_card(app, main, 1, "李四")
        self.assertEventually(lambda: grid_column(grid, 0), ["张三", "王五"], "the list without 李四")
        self.assertEventually(lambda: main.find("push button", "撤销").enabled, True, "撤销 offered")

        click(grid_cell(grid, 0, 0))
        press("ctrl+z")
        self.assertEventually(lambda: grid_column(grid, 0), ["张三", "李四", "王五"], "李四 back in the list")
        self.assertEqual(self.tables(app), before)
        self.assertEventually(lambda: main.find("push button", "撤销").enabled, False, "nothing more to undo")

    def test_a_class_deleted_with_the_classes_below_it_comes_back_at_the_command(self):
        self.seed(CARDS_WITH_NOTES)
        app, main = self.start_logged_in()
        before = self.tables(app)
        main_tree = main.find("tree", "名片分类")
        everything = ["所有名片", "公司", "客户", "重要", "朋友"]
        self.assertEventually(lambda: tree_items(main_tree), everything, "the classes")

        click(main.find("push button", "系统设置"))
        click(main.find("push button", "分类设置"))
        dialog = app.window("名片分类设置")
        tree = dialog.find("tree")
        self.assertEventually(lambda: tree_items(tree), everything, "the classes in the dialog")
        click(tree_item(tree, "公司"))
        click(dialog.find("push button", "删 除"))
        box, _ = app.message_box("提示")
        click(box.find("push button", "Yes"))
        app.wait_window_gone(box)
        self.assertEventually(lambda: tree_items(tree), ["所有名片", "朋友"], "the branch gone")
        click(dialog.find("push button", "关闭"))
        app.wait_window_gone(dialog)
        self.assertEventually(lambda: tree_items(main_tree), ["所有名片", "朋友"], "the branch gone")

        click(main.find("push button", "名片操作"))
        self.assertEventually(lambda: main.find("push button", "撤销").enabled, True, "撤销 offered")
        self.screenshot("undo-offered-after-a-class-delete")
        click(main.find("push button", "撤销"))
        self.assertEventually(lambda: tree_items(main_tree), everything, "the branch back in the main tree")
        self.assertEqual(self.tables(app), before)
        click(tree_item(main_tree, "公司"))
        grid = main.find("table", "名片列表")
        self.assertEventually(lambda: grid_column(grid, 0), ["张三"], "the card of the class below")
