"""Cards out as a vCard file through 导出vCard..., and into a new database through 导入vCard... and
its preview: the same grid, and a second import of the file adds nothing; the preview's 取消 and a
file that is no vCard store nothing. A card's QR code on the screen, and saved as a picture, read
back by a QR reader."""

import os
import shutil
import subprocess
import tempfile
import uuid

import vobject

from e2e import App, Scenario, click, double_click, grid_cell, grid_rows, wait_for

CARDS = r"""
    insert into ClassSet (ID, PID, Name) values (1, 0, '客户'), (2, 1, '北京客户'), (3, 1, '华东/上海');
    insert into NameCard (ID, Name, Post, Company, Telephone, Mobile, Fax, Email, Zip, Http, Address, CardMemo,
                          Class, ClassName)
    values
        (1, '张三', '经理', '星河贸易; 北京, 分公司', '010-6655', '13800138000', '010-6656', 'zs@example.cn',
         '100010', 'https://example.cn/a,b', '东城区 1 号', '一行\二行', 2, '北京客户'),
        (2, '欧阳修', '无', '无', '无', '无', '无', '无', '无', '无', '无', '无', 3, '华东/上海'),
        (3, 'Zhang Wei', 'CEO', 'Bolt Works', '无', '+86 139 0000 0000', '无', '无', '无', '无', '无', '无', 0,
         '所有名片');
    insert into NoteCard (Card_ID, Note_date, Note_Txt) values (1, '2024-05-01 09:30:00', '初次拜访');
"""


class VCards(Scenario):
    def new_prefix(self):
        """A second installation of the program with a database of its own."""
        prefix = tempfile.mkdtemp(prefix="second-", dir=os.environ["ZANVORO_E2E_WORK"])
        shutil.copytree(os.environ["ZANVORO_E2E_INSTALLED"], prefix, dirs_exist_ok=True)
        self.addCleanup(shutil.rmtree, prefix, True)
        return prefix

    def import_file(self, app, main, path, report):
        preview = self.open_preview(app, main, path)
        importing = preview.find("push button", "导入")
        wait_for(lambda: importing.enabled, "导入 enabled once the file is read")
        self.screenshot("the import preview: " + report)
        click(importing)
        self.answer(app, "提示", report)
        app.wait_window_gone(preview)

    def open_preview(self, app, main, path):
        self.command(main, "数据库", "导入vCard...")
        app.choose_file(path, "Open")
        return app.window("导入vCard")

    def open_qr_code(self):
        """The QR code window of the first card, 张三, opened from its view."""
        self.seed(CARDS)
        app, main = self.start_logged_in()
        double_click(grid_cell(main.find("table", "名片列表"), 0, 2))
        click(main.find("filler", "视图显示").find("push button", "二维码"))
        return app, app.window("名片二维码 - 张三")

    def read_qr_code(self, picture):
        """The text of the QR code in the picture, as a QR reader gives it."""
        read = subprocess.run(["zbarimg", "--quiet", "--raw", "-Sbinary", picture], capture_output=True)
        self.assertEqual(read.returncode, 0, read.stderr)
        return read.stdout.decode("utf-8")

    def write_file(self, name, text):
        path = os.path.join(self.prefix, name)
        with open(path, "w", encoding="utf-8", newline="") as file:
            file.write(text)
        return path

    def stored(self, app):
        """Every row of the tables an import writes."""
        return [app.query("select * from %s order by rowid" % table) for table in ("NameCard", "NoteCard", "ClassSet")]

    def test_cards_exported_and_imported_into_a_new_database_show_the_same_grid(self):
        self.seed(CARDS)
        app, main = self.start_logged_in()
        shown = grid_rows(main.find("table", "名片列表"))
        self.assertEqual(len(shown), 3)

        path = os.path.join(self.prefix, "名片.vcf")
        self.command(main, "数据库", "导出vCard...")
        dialog = app.window("导出vCard")
        click(dialog.find("push button", "浏览..."))
        app.choose_file(path, "Save As")
        self.screenshot("the vCard export dialog")
        click(dialog.find("push button", "导出"))
        self.answer(app, "提示", "成功导出3张名片到" + path + "！")
        app.wait_window_gone(dialog)
        app.stop()

        second = App(self.new_prefix()).start()
        self.apps.append(second)
        main = self.login(second)
        self.import_file(second, main, path, "导入完成：新增3张名片，更新0张，跳过0张。")
        grid = main.find("table", "名片列表")
        self.assertEventually(lambda: grid_rows(grid), shown, "the imported cards in the grid")
        self.assertEqual(second.query("select Note_date, Note_Txt from NoteCard"),
                         [("2024-05-01 09:30:00", "初次拜访")])
        # A class whose name holds "/" comes back as one class, not as a class below another.
        self.assertEqual(second.query("select ID, PID, Name from ClassSet order by ID"),
                         [(1, 0, "客户"), (2, 1, "北京客户"), (3, 1, "华东/上海")])

        # The same file again: every card is known, nothing is added.
        self.import_file(second, main, path, "导入完成：新增0张名片，更新0张，跳过3张。")
        self.assertEqual(second.query("select count(*) from NameCard"), [(3,)])
        self.assertEqual(grid_rows(grid), shown)

    def test_a_cards_qr_code_on_the_screen_reads_back_as_its_vcard(self):
        app, window = self.open_qr_code()
        text = self.read_qr_code(self.screenshot("the QR code of a card"))
        self.assertIn("FN:张三\r\n", text)
        self.assertIn("13800138000", text)
        click(window.find("push button", "关 闭"))
        app.wait_window_gone(window)

    def test_the_import_previews_cancel_stores_nothing(self):
        self.seed(CARDS)
        app, main = self.start_logged_in()
        grid = main.find("table", "名片列表")
        shown = grid_rows(grid)
        before = self.stored(app)
        path = self.write_file("friend.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李四\r\nN:李;四;;;\r\n"
                                             "TEL;TYPE=CELL:13900139000\r\nCATEGORIES:朋友\r\n"
                                             "NOTE:第一次见面\r\nEND:VCARD\r\n")
        preview = self.open_preview(app, main, path)
        preview.find("label", "共找到1张名片：新名片1张，与已有名片相同0张；发现0个问题。")
        self.assertTrue(any("李四" in row for row in grid_rows(preview.find("table", "找到的名片"))))
        self.screenshot("the import preview before 取消")
        click(preview.find("push button", "取消"))
        app.wait_window_gone(preview)
        self.assertEqual(self.stored(app), before)
        self.assertEqual(grid_rows(grid), shown)

    def test_a_file_that_is_no_vcard_is_refused_naming_file_and_line(self):
        self.seed(CARDS)
        app, main = self.start_logged_in()
        before = self.stored(app)
        path = self.write_file("cards.vcf", "姓名,手机\r\n李四,13900139000\r\n")
        preview = self.open_preview(app, main, path)
        refused = wait_for(lambda: next((n for n in preview.walk()
                                         if n.role == "label" and n.name.startswith("文件")), None),
                           "the message of the refused file")
        self.screenshot("a refused file in the import preview")
        self.assertTrue(refused.name.startswith("文件cards.vcf第1行："), refused.name)
        self.assertTrue(refused.name.endswith("请改正后再导入，没有导入任何名片。"), refused.name)
        self.assertFalse(preview.find("push button", "导入").enabled)
        click(preview.find("push button", "取消"))
        app.wait_window_gone(preview)
        self.assertEqual(self.stored(app), before)

    def test_a_cards_qr_code_saved_as_a_picture_reads_back_as_its_vcard(self):
        app, window = self.open_qr_code()
        path = os.path.join(self.prefix, "qr.png")
        click(window.find("push button", "保存图片..."))
        app.choose_file(path, "Save As")
        self.answer(app, "提示", "成功保存图片到" + path + "!")
        click(window.find("push button", "关 闭"))
        app.wait_window_gone(window)

        text = self.read_qr_code(path)
        self.assertTrue(text.startswith("BEGIN:VCARD\r\nVERSION:3.0\r\n"), text)
        self.assertNotIn("X-ZANVORO-NOTE", text)  # the dated notes stay out of the code
        card = vobject.readOne(text)
        self.assertEqual(card.fn.value, "张三")
        self.assertEqual((card.n.value.family, card.n.value.given), ("张", "三"))
        self.assertEqual(card.org.value, ["星河贸易; 北京, 分公司"])
        self.assertEqual(card.title.value, "经理")
        self.assertEqual(sorted((",".join(tel.params["TYPE"]).lower(), tel.value) for tel in card.tel_list),
                         [("cell", "13800138000"), ("work,fax", "010-6656"), ("work,voice", "010-6655")])
        self.assertEqual(card.email.value, "zs@example.cn")
        self.assertEqual(card.url.value, "https://example.cn/a,b")
        self.assertEqual((card.adr.value.street, card.adr.value.code), ("东城区 1 号", "100010"))
        self.assertEqual(card.note.value, "一行\\二行")
        self.assertEqual(card.categories.value, ["客户/北京客户"])
        # The same UID as every export of this card: of the database's identity and the card's number.
        (identity,), = app.query("pragma user_version")
        name = "%08x/1" % (identity & 0xFFFFFFFF)
        self.assertEqual(card.uid.value,
                         "urn:uuid:%s" % uuid.uuid5(uuid.UUID("d07f2164-ce29-4c6f-9893-39a7a89aeba5"), name))
