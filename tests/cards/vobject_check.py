#!/usr/bin/python3
"""vCard files checked by vobject, a reader and writer this project did not write.

    vobject_check.py check <file.vcf> <expected.json>
        Reads the file with vobject and compares each card's properties with the expected ones:
        a list with one object per card, keyed by property name (FN, N, ORG, TITLE, TEL, EMAIL,
        URL, ADR, NOTE, CATEGORIES, X-ZANVORO-NOTE, UID), only for the properties the card has.
    vobject_check.py write <file.vcf> <written.json>
        Writes cards with vobject, and what each holds as the card's fields, for the program to
        import and compare.

Prints one line per card that differs; exits 1 when one does, 2 when vobject is missing.
"""

import json
import sys

try:
    import vobject
except ImportError:
    print("vobject is missing: install python3-vobject (scripts/install-deps --tests)")
    sys.exit(2)


def as_found(card):
    """The properties of a card read by vobject, in the form of the expected ones."""
    found = {}
    for child in card.getChildren():
        name = child.name.upper()
        value = child.value
        if name == "FN" or name == "TITLE" or name == "EMAIL" or name == "URL" or name == "NOTE" or name == "UID":
            found[name] = value
        elif name == "N":
            found[name] = [value.family, value.given]
        elif name == "ORG" or name == "CATEGORIES":
            found[name] = list(value)
        elif name == "TEL":
            found.setdefault(name, []).append([",".join(child.params.get("TYPE", [])).lower(), value])
        elif name == "ADR":
            found[name] = [value.street, value.code]
        elif name == "X-ZANVORO-NOTE":
            found.setdefault(name, []).append([",".join(child.params.get("DATE", [])), value])
    return found


def check(path, expected_path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    cards = list(vobject.readComponents(text))
    if len(cards) != len(expected):
        print(f"{path}: vobject found {len(cards)} cards, {len(expected)} were written")
        return 1
    failed = 0
    for i, (card, wanted) in enumerate(zip(cards, expected)):
        found = as_found(card)
        for name, value in wanted.items():
            if found.get(name) != value:
                print(f"{path}: card {i + 1}: {name} is {found.get(name)!r}, {value!r} was written")
                failed = 1
    print(f"{path}: vobject read {len(cards)} cards")
    return failed


CARDS = [
    {"name": "司马光", "family": "司马", "given": "光", "company": "宋朝;史馆", "post": "编修",
     "work": "010-1234,5678", "cell": "+86 139 0000 1111", "fax": "010-9999", "email": "sima@example.cn",
     "url": "http://example.cn/a;b", "street": "汴京\n御街1号", "code": "100000",
     "note": "第一行\n第二行：逗号, 分号; 反斜杠\\ 完", "categories": ["客户", "北京客户"]},
    {"name": "𠀋𠀌 Ünïcode", "family": "Ünïcode", "given": "𠀋𠀌", "company": "", "post": "",
     "work": "", "cell": "13800138000", "fax": "", "email": "", "url": "", "street": "", "code": "",
     "note": "😀" * 40, "categories": []},
]


def write(path, written_path):
    out = []
    fields = []
    for c in CARDS:
        card = vobject.vCard()
        card.add("fn").value = c["name"]
        card.add("n").value = vobject.vcard.Name(family=c["family"], given=c["given"])
        if c["company"]:
            card.add("org").value = [c["company"]]
        if c["post"]:
            card.add("title").value = c["post"]
        for kind, types in (("work", ["WORK", "VOICE"]), ("cell", ["CELL"]), ("fax", ["WORK", "FAX"])):
            if c[kind]:
                tel = card.add("tel")
                tel.value = c[kind]
                tel.type_paramlist = types
        if c["email"]:
            email = card.add("email")
            email.value = c["email"]
            email.type_param = "INTERNET"
        if c["url"]:
            card.add("url").value = c["url"]
        if c["street"] or c["code"]:
            adr = card.add("adr")
            adr.value = vobject.vcard.Address(street=c["street"], code=c["code"])
            adr.type_param = "WORK"
        if c["note"]:
            card.add("note").value = c["note"]
        if c["categories"]:
            card.add("categories").value = ["/".join(c["categories"])]
        out.append(card.serialize())
        none = "无"
        fields.append({"name": c["name"], "company": c["company"] or none, "post": c["post"] or none,
                       "telephone": c["work"] or none, "mobile": c["cell"] or none, "fax": c["fax"] or none,
                       "email": c["email"] or none, "http": c["url"] or none, "address": c["street"] or none,
                       "zip": c["code"] or none, "memo": c["note"].replace("\n", "\r\n") or none,
                       "classPath": c["categories"]})
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("".join(out))
    with open(written_path, "w", encoding="utf-8") as f:
        json.dump(fields, f, ensure_ascii=False)
    return 0


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("check", "write"):
        print(__doc__)
        return 2
    return (check if sys.argv[1] == "check" else write)(sys.argv[2], sys.argv[3])


if __name__ == "__main__":
    sys.exit(main())
