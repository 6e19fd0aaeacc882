"""The class settings: a class added under the class the user picks."""

from e2e import Scenario, click, focus, tree_item, tree_items, type_keys


class ClassSettings(Scenario):
    def test_a_class_added_under_a_picked_class_is_stored_and_shown_in_the_main_tree(self):
        self.seed("insert into ClassSet (ID, PID, Name) values (1, 0, '公司'), (2, 0, '朋友')")
        app, main = self.start_logged_in()
        click(main.find("push button", "系统设置"))
        click(main.find("push button", "分类设置"))
        dialog = app.window("名片分类设置")
        tree = dialog.find("tree")
        self.assertEventually(lambda: tree_items(tree), ["所有名片", "公司", "朋友"], "the classes")

        click(tree_item(tree, "公司"))
        name = dialog.find("text", "新类名")
        focus(name)
        type_keys("客户")
        click(dialog.find("push button", "添 加"))
        self.assertEventually(lambda: tree_items(tree), ["所有名片", "公司", "客户", "朋友"],
                              "the new class under 公司")
        self.assertEqual(name.text, "")
        self.assertEqual(app.query("select PID from ClassSet where Name = '客户'"), [(1,)])

        click(dialog.find("push button", "关闭"))
        app.wait_window_gone(dialog)
        main_tree = main.find("tree", "名片分类")
        self.assertEventually(lambda: tree_items(main_tree), ["所有名片", "公司", "客户", "朋友"],
                              "the new class in the main window's tree")
