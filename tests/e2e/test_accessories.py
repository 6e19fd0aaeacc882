"""The accessories: a region looked up by typing, and the About box with its moving water."""

import subprocess

from gi.repository import Atspi

from e2e import Scenario, click, focus, grid_rows, press, type_keys, wait_for


class Accessories(Scenario):
    def test_a_region_typed_key_by_key_shows_its_postal_and_area_code(self):
        app, main = self.start_logged_in()
        self.command(main, "附加功能", "邮编区号查询")
        lookup = app.window("邮编区号查询")
        regions = lookup.find("table", "地区列表")
        self.assertEventually(lambda: Atspi.Table.get_n_rows(regions.accessible), 3148, "every region")
        value = lookup.find("text", "查询值：")
        wait_for(lambda: value.focused, "the value box to have the focus when the window opens")

        def results():
            return [lookup.find("text", caption).text for caption in ("省份：", "地区：", "邮编：", "区号：")]

        type_keys("广")
        wait_for(lambda: 1 < Atspi.Table.get_n_rows(regions.accessible) < 3148, "the regions holding 广")
        self.assertIn(["广州市", "广东", "510000", "020"], [row[1:] for row in grid_rows(regions, 5)])
        type_keys("州")
        self.assertEventually(lambda: [row[1:] for row in grid_rows(regions, 5)],
                              [["广州市", "广东", "510000", "020"]], "广州市 alone")
        self.assertEventually(results, ["广东", "广州市", "510000", "020"], "广州市 in the result fields")
        self.screenshot("the lookup with a region found")

        chooser = lookup.find("combo box")
        click(chooser)
        click(chooser.find("list item", "电话号码"))
        self.assertEqual(chooser.name, "电话号码")
        focus(value)
        press("ctrl+a", "BackSpace")
        type_keys("020")
        self.assertEventually(lambda: len(grid_rows(regions, 5)), 12, "the twelve regions of area code 020")
        self.assertEqual({row[2] for row in grid_rows(regions, 5)}, {"广东"})
        self.assertEventually(results, ["广东", "广州市", "510000", "020"], "the first of them shown")

        press("Escape")
        app.wait_window_gone(lookup)

    def test_the_about_box_shows_the_product_over_water_that_moves(self):
        app, main = self.start_logged_in()
        self.command(main, "系统设置", "关 于...")
        about = app.window("关于...")
        about.find("label", "Zanvoro名片管理系统")
        about.find("label", "版本：V2.0")
        banner = about.find("filler", "横幅")
        x, y, w, h = banner.extents()
        self.assertEqual((w, h), (350, 60))

        def picture():
            return subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "ppm:-"],
                                  check=True, capture_output=True).stdout

        # The pointer drawn across the banner drops water; the frames that follow differ.
        trail = [(x + 40, y + 30), (x + 120, y + 20), (x + 200, y + 40)]
        subprocess.run(["xdotool"] + [str(a) for px, py in trail for a in ("mousemove", px, py)], check=True)
        first = picture()
        self.screenshot("the About box, one frame")
        wait_for(lambda: picture() != first, "the banner to change from frame to frame")
        self.screenshot("the About box, a later frame")

        click(about.find("push button", "关闭"))
        app.wait_window_gone(about)
