"""Exporting the card list: the same cells in each of the four file formats, read back by the
readers a person would open them with."""

import csv
import html.parser
import io
import os

import xlrd

from e2e import Scenario, click, grid_rows

CARDS = """
    insert into ClassSet (ID, PID, Name) values (1, 0, '客户');
    insert into NameCard (ID, Name, Post, Company, Telephone, Zip, Address, Class, ClassName) values
        (1, '张三', '经理', '星河贸易 "东方"', '010-6655', '010010', 'A & B <楼>', 1, '客户'),
        (2, 'Zhang Wei', NULL, 'Bolt;Works', '', '200000', NULL, 0, '所有名片');
"""
TITLES = ["姓名", "职称", "公司名称", "联系电话", "手机号码", "传真号码", "Email地址", "邮编", "网址", "联系地址", "类别"]


class TableCells(html.parser.HTMLParser):
    """The text of each cell of a page's table, row by row."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell = [], None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append(self.cell.replace("\xa0", " ").strip())
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def read_txt(path):
    with open(path, "rb") as f:
        return [line.split("\t") for line in f.read().decode("gb18030").split("\r\n")]


def read_csv(path):
    with open(path, "rb") as f:
        return list(csv.reader(io.StringIO(f.read().decode("gb18030"), newline=""), delimiter=";"))


def read_htm(path):
    with open(path, "rb") as f:
        page = TableCells()
        page.feed(f.read().decode("gb18030"))
        return page.rows


def read_xls(path):
    sheet = xlrd.open_workbook(path, encoding_override="gbk").sheet_by_index(0)
    return [[str(sheet.cell_value(r, c)) for c in range(sheet.ncols)] for r in range(sheet.nrows)]


FORMATS = [
    ("Micrsoft Excel电子表格(*.xls)", "cards.xls", read_xls),
    ("文本文件(*.txt)", "cards.txt", read_txt),
    ("网页文件(*.htm)", "cards.htm", read_htm),
    ("CSV文件(*.csv)", "cards.csv", read_csv),
]


class Export(Scenario):
    def test_the_card_list_exported_in_each_format_holds_the_cells_the_grid_shows(self):
        self.seed(CARDS)
        app, main = self.start_logged_in()
        grid = main.find("table", "名片列表")
        shown = [TITLES] + grid_rows(grid)
        self.assertEqual(shown[1][:4], ["张三", "经理", '星河贸易 "东方"', "010-6655"])

        for item, name, read in FORMATS:
            with self.subTest(item):
                path = os.path.join(self.prefix, name)
                click(main.find("push button", "名片操作"))
                click(main.find("push button", "数据导出"))
                dialog = app.window("导出数据")
                click(dialog.find("radio button", item))
                click(dialog.find("push button", "浏 览"))
                app.choose_file(path, "Save As")
                self.assertEqual(dialog.find("text", "文件保存到").text, path)
                if name == "cards.xls":
                    self.screenshot("the export dialog with a file chosen")
                click(dialog.find("push button", "导 出"))
                box, texts = app.message_box("提示")
                self.assertIn("成功输出数据到" + path + "!", texts)
                click(box.find("push button", "OK"))
                app.wait_window_gone(box)
                app.wait_window_gone(dialog)
                self.assertEqual(read(path), shown)
