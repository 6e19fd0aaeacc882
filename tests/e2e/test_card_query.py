"""The card query: a field picked from the list and a value, searched in part or in whole."""

from e2e import Scenario, click, focus, grid_column, type_keys

CARDS = """
    insert into NameCard (ID, Name, Company, Telephone) values
        (1, '张三', '星河贸易', '010-6655'), (2, '李四', '星河贸易有限公司', '021-1234'),
        (3, '王五', 'Acme', '010-7788');
"""


class CardQuery(Scenario):
    def test_the_query_lists_the_cards_whose_field_holds_the_value(self):
        self.seed(CARDS)
        app, main = self.start_logged_in()
        grid = main.find("table", "名片列表")
        click(main.find("push button", "查找名片"))
        dialog = app.window("名片查询")

        click(dialog.find("push button", "确  定"))
        self.dismiss(app, "错误", "查询值不能为空！")

        field = dialog.find("combo box")
        click(field)
        click(field.find("list item", "公司名称"))
        self.assertEqual(field.name, "公司名称")
        value = dialog.find("text", "查询值：")
        focus(value)
        type_keys("星河贸易")
        click(dialog.find("push button", "确  定"))
        self.assertEventually(lambda: grid_column(grid, 0), ["张三", "李四"], "the cards of 星河贸易 in part")

        click(dialog.find("check box", "使用模糊查询"))
        self.assertFalse(dialog.find("check box", "使用模糊查询").checked)
        click(dialog.find("push button", "确  定"))
        self.assertEventually(lambda: grid_column(grid, 0), ["张三"], "the cards of 星河贸易 in whole")

        click(dialog.find("push button", "关  闭"))
        app.wait_window_gone(dialog)
        self.assertEventually(lambda: grid_column(grid, 0), ["张三"], "the result kept after closing")
