"""The card list: what it shows, the class tree as a filter, and the quick search."""

from e2e import Scenario, click, focus, grid_column, grid_rows, press, tree_item, type_keys

CLASSES_AND_CARDS = """
    insert into ClassSet (ID, PID, Name) values (1, 0, '公司'), (2, 1, '客户'), (3, 0, '朋友');
    insert into NameCard (ID, Name, Post, Company, Telephone, Class, ClassName) values
        (1, '张三', '经理', '星河贸易', '010-6655', 2, '客户'),
        (2, 'Zhang Wei', '工程师', 'Bolt Works', '021-1234', 3, '朋友'),
        (3, 'Zhao Min', '', '星河贸易', '', 1, '公司'),
        (4, 'Li Na', '会计', 'Acme', '', 0, '');
"""


class CardList(Scenario):
    def setUp(self):
        super().setUp()
        self.seed(CLASSES_AND_CARDS)
        self.app, self.main = self.start_logged_in()
        self.grid = self.main.find("table", "名片列表")

    def names(self):
        return grid_column(self.grid, 0)

    def test_the_list_shows_every_card_in_number_order(self):
        self.assertEventually(lambda: [r[:4] for r in grid_rows(self.grid, 4)], [
            ["张三", "经理", "星河贸易", "010-6655"],
            ["Zhang Wei", "工程师", "Bolt Works", "021-1234"],
            ["Zhao Min", "", "星河贸易", ""],
            ["Li Na", "会计", "Acme", ""],
        ], "the card list")
        self.assertEqual(grid_column(self.grid, 10), ["客户", "朋友", "公司", ""])
        headers = [n.name for n in self.grid.children if n.role == "table column header"]
        self.assertEqual(headers, ["姓名", "职称", "公司名称", "联系电话", "手机号码", "传真号码", "Email地址",
                                   "邮编", "网址", "联系地址", "类别"])

    def test_a_click_on_a_class_lists_its_cards_and_a_click_on_the_root_lists_all(self):
        tree = self.main.find("tree", "名片分类")
        self.assertEqual([n.name for n in tree.children if n.role == "table cell"],
                         ["所有名片", "公司", "客户", "朋友"])

        click(tree_item(tree, "公司"))
        self.assertEventually(self.names, ["张三", "Zhao Min"], "the cards of 公司 and its subclass 客户")
        click(tree_item(tree, "朋友"))
        self.assertEventually(self.names, ["Zhang Wei"], "the cards of 朋友")
        click(tree_item(tree, "所有名片"))
        self.assertEventually(self.names, ["张三", "Zhang Wei", "Zhao Min", "Li Na"], "every card again")

    def test_the_quick_search_narrows_the_list_at_each_key(self):
        name_box = self.main.find("text", "姓名")
        focus(name_box)
        for key, expected in [("z", ["Zhang Wei", "Zhao Min"]), ("h", ["Zhang Wei", "Zhao Min"]),
                              ("a", ["Zhang Wei", "Zhao Min"]), ("n", ["Zhang Wei"])]:
            type_keys(key)
            self.assertEventually(self.names, expected, "the cards whose name holds %r" % name_box.text)
        for _ in "zhan":
            press("BackSpace")
        self.assertEventually(self.names, ["张三", "Zhang Wei", "Zhao Min", "Li Na"], "every card again")

        company_box = self.main.find("text", "公司名称")
        focus(company_box)
        type_keys("bolt")
        self.assertEventually(self.names, ["Zhang Wei"], "the cards whose company holds 'bolt'")

    def test_with_pinyin_ticked_the_quick_search_finds_chinese_names_by_their_pinyin(self):
        pinyin = self.main.find("check box", "拼音")
        self.assertFalse(pinyin.checked)
        name_box = self.main.find("text", "姓名")
        focus(name_box)
        type_keys("zs")
        self.assertEventually(self.names, [], "no name holds 'zs'")
        click(pinyin)
        self.assertEventually(lambda: pinyin.checked, True, "拼音 ticked")
        self.assertEventually(self.names, ["张三"], "张三 found by its initials")
        focus(name_box)
        for _ in "zs":
            press("BackSpace")
        type_keys("zhang")
        self.assertEventually(self.names, ["张三", "Zhang Wei"], "张三 by its pinyin, Zhang Wei by its letters")
        self.screenshot("pinyin")

        company_box = self.main.find("text", "公司名称")
        focus(company_box)
        type_keys("xhmy")
        self.assertEventually(self.names, ["张三", "Zhao Min"], "星河贸易 found by its initials")
