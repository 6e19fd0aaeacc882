#!/usr/bin/python3
"""Reads the four export files with programs this project did not write, and checks that each of
them finds the cells the card list shows.

    read_exports.py <folder>

The folder holds cards.xls, cards.txt, cards.htm, cards.csv and cells.json, the card grid's title
row and rows as the grid shows them. The readers:

  xls  LibreOffice converting it to CSV, once under C.UTF-8 and once under zh_CN.UTF-8, and
       xlrd, both told nothing: the file's own code page record (936, GBK) must do;
  csv  LibreOffice with the input filter ";" and '"', GB18030, every column text;
  txt  LibreOffice with the input filter TAB and no quote character, GB18030, every column text;
  htm  Chromium dumping its document in an English profile, and Python's html.parser on the
       text decoded as the page's own META declares: the page must say what it is.

What a format cannot hold is mapped before comparing: the text format writes a tab, CR or LF in
a value as a blank, and HTML writes an empty cell as a non-breaking space. A spreadsheet's texts
are bytes of its code page, and code page 936 has no character GBK lacks: the export writes such
a character in GB18030's four bytes, LibreOffice shows each two of them as U+FFFD (the rest of
the cell and the file read right), and xlrd refuses the whole file unless told GB18030 (which then
reads every cell right). Prints one line per reader; exits 1 when a reader finds other cells or
reads nothing, 2 when a reader is missing.
"""

import csv
import html
import html.parser
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

TIMEOUT = 240
# LibreOffice's numbers for GB18030 and UTF-8 in its text filter options.
OFFICE_GB18030 = "85"
OFFICE_UTF8 = "76"
# An English browser: without the page's declaration it would take windows-1252.
CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--no-first-run", "--lang=en-US"]


class ReadFailure(Exception):
    """A reader that could not read the file at all."""


def fail(message, code=1):
    print(message)
    sys.exit(code)


def find(program, package):
    path = shutil.which(program)
    if not path:
        fail(f"{program} is missing: install {package} (scripts/install-deps --tests)", 2)
    return path


def all_text(columns):
    """The office filter's column formats: every column is text (format 2)."""
    return "/".join(f"{i}/2" for i in range(1, columns + 1))


class OfficeConversion:
    """One run of LibreOffice converting files to UTF-8 CSV, in a profile of its own."""

    def __init__(self, soffice, work, name, files, in_filter=None, locale="zh_CN.UTF-8"):
        self.outdir = os.path.join(work, "out-" + name)
        self.files = files
        profile = "file://" + os.path.join(work, "profile-" + name)
        args = [soffice, "-env:UserInstallation=" + profile, "--headless", "--norestore"]
        if in_filter:
            args.append("--infilter=" + in_filter)
        args += ["--convert-to", f"csv:Text - txt - csv (StarCalc):44,34,{OFFICE_UTF8}", "--outdir", self.outdir]
        args += files  # the inputs go after --convert-to and --outdir
        env = dict(os.environ, LC_ALL=locale, LANG=locale, LANGUAGE=locale.split(".")[0])
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)

    def cells(self):
        output = self.process.communicate(timeout=TIMEOUT)[0].decode("utf-8", "replace")
        tables = []
        for path in self.files:
            converted = os.path.join(self.outdir, os.path.splitext(os.path.basename(path))[0] + ".csv")
            # It exits 0 also when it wrote nothing.
            if not os.path.exists(converted):
                fail(f"LibreOffice wrote no {converted} (exit {self.process.returncode}):\n{output}")
            with open(converted, encoding="utf-8", newline="") as f:
                tables.append([row for row in csv.reader(f)])
        return tables


class Chromium:
    def __init__(self, chromium, work, page):
        profile = tempfile.mkdtemp(prefix="profile-chromium-", dir=work)
        args = [chromium] + CHROMIUM_FLAGS + ["--user-data-dir=" + profile, "--dump-dom", "file://" + page]
        env = dict(os.environ, LANGUAGE="en", LC_ALL="C.UTF-8", LANG="C.UTF-8")
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)

    def cells(self):
        dom, errors = self.process.communicate(timeout=TIMEOUT)
        dom = dom.decode("utf-8")
        if "<table" not in dom.lower():
            fail(f"Chromium gave no table (exit {self.process.returncode}):\n{errors.decode('utf-8', 'replace')}")
        # Chromium's own serialisation: every "&", "<", ">" and non-breaking space of a text is
        # a reference ending in ";", so taking the markup out and resolving them is exact.
        rows = []
        for row in re.findall(r"<tr\b[^>]*>(.*?)</tr>", dom, re.S | re.I):
            cells = re.findall(r"<td\b[^>]*>(.*?)</td>", row, re.S | re.I)
            rows.append([html.unescape(re.sub(r"<[^>]*>", "", cell)) for cell in cells])
        return rows


class TableParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag == "td":
            self.cell = []

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            self.rows[-1].append("".join(self.cell))
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.append(data)


def html_parser_cells(page):
    with open(page, "rb") as f:
        raw = f.read()
    declared = re.search(rb"<meta\b[^>]*charset=([-\w]+)", raw, re.I)
    if not declared:
        raise ReadFailure("the page does not declare its encoding")
    text = raw.decode(declared.group(1).decode("ascii"))
    parser = TableParser()
    parser.feed(text)
    parser.close()
    return parser.rows


def lacks_gbk(char):
    try:
        return char.encode("gbk") != char.encode("gb18030")
    except UnicodeEncodeError:
        return True


def as_code_page_936(cells):
    """The cells as a reader of code page 936 shows them: U+FFFD for each two bytes it cannot
    read."""
    return [["".join("\ufffd" * (len(ch.encode("gb18030")) // 2) if lacks_gbk(ch) else ch for ch in cell)
             for cell in row] for row in cells]


def xlrd_cells(path, expected):
    try:
        import xlrd
    except ImportError:
        fail("xlrd is missing: install python3-xlrd (scripts/install-deps --tests)", 2)

    def cells(book):
        sheet = book.sheet_by_index(0)
        return [[str(sheet.cell_value(r, c)) for c in range(sheet.ncols)] for r in range(sheet.nrows)]

    if not any(lacks_gbk(ch) for row in expected for cell in row for ch in cell):
        return cells(xlrd.open_workbook(path))
    try:
        xlrd.open_workbook(path)
        raise ReadFailure("xlrd read characters that code page 936 lacks")
    except UnicodeDecodeError as error:
        if error.encoding != "gbk":
            raise ReadFailure(f"xlrd did not take the file's code page 936: {error}")
    return cells(xlrd.open_workbook(path, encoding_override="gb18030"))


def one_line(cells):
    return [[re.sub(r"[\t\r\n]", " ", cell) for cell in row] for row in cells]


def no_nbsp(cells):
    return [["" if cell == "\xa0" else cell for cell in row] for row in cells]


def compare(reader, expected, read):
    try:
        found = read()
    except ReadFailure as failure:
        print(f"{reader:28} FAILED: {failure}")
        return False
    problems = []
    if len(found) != len(expected):
        problems.append(f"{len(found)} rows instead of {len(expected)}")
    for r, (want, got) in enumerate(zip(expected, found)):
        # A reader may leave out empty cells at the end of a row.
        got = got + [""] * (len(want) - len(got))
        if len(got) != len(want):
            problems.append(f"row {r}: {len(got)} cells instead of {len(want)}")
        for c, (a, b) in enumerate(zip(want, got)):
            if a != b:
                problems.append(f"row {r}, column {c}: {b!r} instead of {a!r}")
    print(f"{reader:28} {'ok' if not problems else 'DIFFERS'} ({len(found)} rows)")
    for problem in problems[:20]:
        print("    " + problem)
    return not problems


def main():
    if len(sys.argv) != 2:
        fail(__doc__, 2)
    folder = os.path.abspath(sys.argv[1])
    with open(os.path.join(folder, "cells.json"), encoding="utf-8") as f:
        expected = json.load(f)["cells"]
    columns = len(expected[0])
    files = {ext: os.path.join(folder, "cards." + ext) for ext in ("xls", "txt", "htm", "csv")}
    soffice = find("soffice", "libreoffice-calc-nogui")
    chromium = find("chromium", "chromium")
    work = tempfile.mkdtemp(prefix="readers-", dir=folder)

    # The slow readers run side by side.
    office_xls = OfficeConversion(soffice, work, "xls", [files["xls"]], locale="C.UTF-8")
    office_xls_zh = OfficeConversion(soffice, work, "xls-zh", [files["xls"]], locale="zh_CN.UTF-8")
    office_csv = OfficeConversion(soffice, work, "csv", [files["csv"]],
                                  f"CSV:59,34,{OFFICE_GB18030},1,{all_text(columns)}")
    office_txt = OfficeConversion(soffice, work, "txt", [files["txt"]],
                                  f"Text - txt - csv (StarCalc):9,0,{OFFICE_GB18030},1,{all_text(columns)}")
    browser = Chromium(chromium, work, files["htm"])

    results = [
        compare("xls: xlrd", expected, lambda: xlrd_cells(files["xls"], expected)),
        compare("htm: html.parser", expected, lambda: no_nbsp(html_parser_cells(files["htm"]))),
        compare("xls: LibreOffice C.UTF-8", as_code_page_936(expected), lambda: office_xls.cells()[0]),
        compare("xls: LibreOffice zh_CN.UTF-8", as_code_page_936(expected), lambda: office_xls_zh.cells()[0]),
        compare("csv: LibreOffice", expected, lambda: office_csv.cells()[0]),
        compare("txt: LibreOffice", one_line(expected), lambda: office_txt.cells()[0]),
        compare("htm: Chromium", expected, lambda: no_nbsp(browser.cells())),
    ]
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
