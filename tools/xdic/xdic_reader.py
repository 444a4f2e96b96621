#!/usr/bin/env python3
"""An independent reader of dictionary (.xdic) files for the tests.

Decodes the bytes as GBK, strips the declaration, parses with ElementTree,
checks that every element holds exactly the children of the format in their
order, and prints one canonical line per record (UTF-8). Exit 1 with a
message on any deviation.
"""
import re
import sys
import xml.etree.ElementTree as ET

HEAD = ["VERSION", "TIP"]
STYLE = {
    "0": ("ENTITY_STYLE_POINT", ["ENTITY_STYLE_POINT_FONTNAME", "ENTITY_STYLE_POINT_INDEX",
                                 "ENITTY_STYLE_POINT_SIZE", "ENTITY_STYLE_POINT_COLOR"]),
    "1": ("ENTITY_STYLE_LINE", ["ENTITY_STYLE_LINE_STYLE", "ENTITY_STYLE_LINE_COLOR", "ENTITY_STYLE_LINE_WIDTH"]),
    "2": ("ENTITY_STYLE_PLANE", ["ENTITY_STYLE_PLANE_OUTLINE_STYLE", "ENTITY_STYLE_PLANE_OUTLINE_COLOR",
                                 "ENTITY_STYLE_PLANE_OUTLINE_WIDTH", "ENTITY_STYLE_PLANE_FILL_STYLE",
                                 "ENTITY_STYLE_PLANE_FILL_COLOR"]),
}
KINDS = {
    "0": ("ATTRIBUTE_STYLE_MENU", ["MENU_ARRAY", "MENU_DEFAULT", "MENU_USEDEFAULT", "MENU_ALLOWEDIT"]),
    "1": ("ATTRIBUTE_STYLE_NUMERIC", ["NUMERIC_DECIMALDIGITS", "NUMERIC_USEMIN", "NUMERIC_MIN", "NUMERIC_USEMAX",
                                      "NUMERIC_MAX", "NUMERIC_USEDEFAULT", "NUMERIC_DEFAULT", "NUMERIC_UNIT",
                                      "NUMERIC_AUTOINCREASE", "NUMERIC_AUTOINCREASE_SETP"]),
    "2": ("ATTRIBUTE_STYLE_TEXT", ["TEXT_LENGTH", "TEXT_USEDEFAULT", "TEXT_DEFAULT", "TEXT_AUTOINCREASE",
                                   "TEXT_AUTOINCREASE_SETP"]),
    "3": ("ATTRIBUTE_STYLE_DATE", ["DATE_FORMAT", "DATE_AUTOGET_CREATE", "DATE_AUTOGET_UPDATE"]),
    "4": ("ATTRIBUTE_STYLE_TIME", ["TIME_FORMAT", "TIME_AUTOGET_CREATE", "TIME_AUTOGET_UPDATE"]),
    "5": ("ATTRIBUTE_STYLE_FILE", ["FILE_FILENAME"]),
    "6": ("ATTRIBUTE_STYLE_SEPARATOR", ["SEPARATOR_DEFAULT", "SEPARATOR_USEDEFAULT"]),
}
STEP_TAIL = ["STEPRELATIONSHIPMENU_ALLOWEDIT", "STEPRELATIONSHIPMENU_TOTALSTEP"] + [
    "STEPRELATIONSHIPMENU_STEPTITLE%d" % i for i in range(1, 6)]
REALS = {"NUMERIC_MIN", "NUMERIC_MAX", "NUMERIC_DEFAULT", "NUMERIC_AUTOINCREASE_SETP"}
TEXTS = {"VERSION", "TIP", "ENTITY_NAME", "ENTITY_NOTE", "ENTITY_LABEL1", "ENTITY_LABEL2", "ATTRIBUTE_NAME",
         "ATTRIBUTE_NOTE", "ENTITY_STYLE_POINT_FONTNAME", "MENU_ARRAY", "MENU_DEFAULT", "NUMERIC_UNIT",
         "TEXT_DEFAULT", "FILE_FILENAME", "SEPARATOR_DEFAULT", "STEPRELATIONSHIPMENU_MENU"} | {
             "STEPRELATIONSHIPMENU_STEPTITLE%d" % i for i in range(1, 6)}


def fail(msg):
    sys.stderr.write("xdic_reader: " + msg + "\n")
    sys.exit(1)


def children(e, expected):
    names = [c.tag for c in e]
    if names != expected:
        fail("%s holds %s, expected %s" % (e.tag, names, expected))
    return list(e)


def value(e):
    t = e.text or ""
    if e.tag in REALS:
        if not re.fullmatch(r"-?\d+\.\d{6}", t):
            fail("%s is not written %%f: %r" % (e.tag, t))
    elif e.tag not in TEXTS:
        if not re.fullmatch(r"-?\d+", t):
            fail("%s is not a decimal integer: %r" % (e.tag, t))
    if len(e):
        fail("%s holds elements" % e.tag)
    return t


def fields(elems):
    return " ".join("%s=%s" % (c.tag, value(c)) for c in elems)


def main():
    raw = open(sys.argv[1], "rb").read()
    decl = b'<?xml version="1.0" encoding="GB2312"?>\r\n'
    if not raw.startswith(decl):
        fail("declaration line missing")
    text = raw[len(decl):].decode("gbk")
    root = ET.fromstring(text)
    if root.tag != "LEXICOR":
        fail("root is " + root.tag)
    items = list(root)
    if not items or items[0].tag != "HEAD" or any(c.tag != "ENTITY" for c in items[1:]):
        fail("root holds " + str([c.tag for c in items]))
    out = ["head " + fields(children(items[0], HEAD))]
    for ent in items[1:]:
        names = [c.tag for c in ent]
        etype = ent.find("ENTITY_TYPE").text if ent.find("ENTITY_TYPE") is not None else None
        style = STYLE.get(etype)
        expected = ["ENTITY_NAME", "ENTITY_NOTE", "ENTITY_TYPE"] + ([style[0]] if style else []) + [
            "ENTITY_LABEL1", "ENTITY_LABEL2", "ATTRIBUTELIST"]
        kids = children(ent, expected)
        out.append("entity " + fields(kids[:3]))
        rest = kids[3:]
        if style:
            out.append(" style " + fields(children(rest[0], style[1])))
            rest = rest[1:]
        out.append(" labels " + fields(rest[:2]))
        for att in rest[2]:
            if att.tag != "ATTRIBUTE":
                fail("ATTRIBUTELIST holds " + att.tag)
            head = ["ATTRIBUTE_NAME", "ATTRIBUTE_TYPE", "ATTRIBUTE_NOTE", "ATTRIBUTE_ENTER_CREATE",
                    "ATTRIBUTE_ENTER_UPDATE"]
            kind = att.find("ATTRIBUTE_TYPE").text
            if kind == "7":
                block = "ATTRIBUTE_STYLE_STEPRELATIONSHIPMENU"
            elif kind in KINDS:
                block = KINDS[kind][0]
            else:
                block = None
            akids = children(att, head + ([block] if block else []))
            out.append(" attribute " + fields(akids[:5]))
            if not block:
                continue
            b = akids[5]
            if kind == "7":
                names = [c.tag for c in b]
                n = names.count("STEPRELATIONSHIPMENU_MENU")
                children(b, ["STEPRELATIONSHIPMENU_MENU"] * n + STEP_TAIL)
                for c in list(b)[:n]:
                    if not re.fullmatch(r"[^,]*,[^,]*,-?\d+", value(c)):
                        fail("cascade entry %r" % c.text)
                out.append("  kind " + fields(list(b)))
            else:
                kk = children(b, KINDS[kind][1])
                if kind == "0" and kk[0].text and not kk[0].text.endswith(";"):
                    fail("menu items do not end with ;")
                out.append("  kind " + fields(kk))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
