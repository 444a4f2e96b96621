#!/usr/bin/env python3
"""Writes ".DC" job-file fixtures straight from the record column tables,
with the values each should import, for the import tests.

Usage: dc_writer.py <folder>. Writes the fixtures and expected.json into
the folder: per fixture its file name, whether the import succeeds and the
fields it sets ("Name": "stamp" for the hour stamp of the import).
"""
import json
import math
import os
import sys

# Column tables: start position of each 16-character field; flags are one
# character at the position given.
TABLES = {
    "64": {"flag": 4, "fields": {"ReferenceLatitude": 5, "CentralMeridian": 21, "unused": 37, "Tx": 53,
                                 "Ty": 69, "ProjectionHeight": 85, "TK": 101}},
    "65": {"fields": {"Axis": 4, "ReciprocalofFlatRate": 20}},
    "49": {"flag": 4, "fields": {"f1": 5, "f2": 21, "RX": 37, "RY": 53, "RZ": 69, "DX": 85, "DY": 101,
                                 "DZ": 117, "K": 133}},
    "50": {"fields": {"Orgx": 4, "Orgy": 20, "Cx": 36, "Cy": 52, "Ca": 68, "Ck": 84}},
    "81": {"flag": 4, "fields": {"Orgx": 5, "Orgy": 21, "DH": 37, "NorthSlope": 53, "EastSlope": 69}},
}


def dms_to_radians(text):
    """Packed degrees d.mmss as written, to radians."""
    v = float(text)
    sign = -1.0 if v < 0 else 1.0
    v = abs(v)
    d = math.floor(v)
    rest = round((v - d) * 100.0, 9)
    m = math.floor(rest)
    s = (rest - m) * 100.0
    return sign * (d + m / 60.0 + s / 3600.0) * math.pi / 180.0


def record(code, values, flag=" ", skipped="  "):
    """One record line (without CR LF); values maps field names to texts."""
    table = TABLES[code]
    line = list(code + skipped)
    width = max(table["fields"].values()) + 16
    line += [" "] * (width - len(line))
    if "flag" in table:
        line[table["flag"]] = flag
    for name, text in values.items():
        start = table["fields"][name]
        cell = text.rjust(16)
        assert len(cell) == 16, (name, text)
        line[start:start + 16] = list(cell)
    return "".join(line)


def expect_64(v):
    return {"ProjectPar.Type": 2, "ProjectPar.ReferenceLatitude": dms_to_radians(v["ReferenceLatitude"]),
            "ProjectPar.CentralMeridian": dms_to_radians(v["CentralMeridian"]), "ProjectPar.Tx": float(v["Tx"]),
            "ProjectPar.Ty": float(v["Ty"]), "ProjectPar.ProjectionHeight": float(v["ProjectionHeight"]),
            "ProjectPar.TK": float(v["TK"]), "Name": "stamp"}


def expect_49(v, use):
    return {"SevenPar.Use": use, "SevenPar.RX": float(v["RX"]) * 3600.0, "SevenPar.RY": float(v["RY"]) * 3600.0,
            "SevenPar.RZ": float(v["RZ"]) * 3600.0, "SevenPar.DX": float(v["DX"]), "SevenPar.DY": float(v["DY"]),
            "SevenPar.DZ": float(v["DZ"]), "SevenPar.K": float(v["K"])}


P64 = {"ReferenceLatitude": "0.0", "CentralMeridian": "114.3030", "unused": "9.0", "Tx": "-1000.25",
       "Ty": "500000.0", "ProjectionHeight": "45.5", "TK": "0.9996"}
P65 = {"Axis": "6378137.0", "ReciprocalofFlatRate": "298.257223563"}
P49 = {"f1": "1.0", "f2": "2.0", "RX": "0.000416666667", "RY": "-0.000277777778", "RZ": "0.00013888889",
       "DX": "-113.25", "DY": "-49.0625", "DZ": "-97.125", "K": "0.0000025"}
P50 = {"Orgx": "3380000.5", "Orgy": "500100.25", "Cx": "12.5", "Cy": "-7.75", "Ca": "0.0130", "Ck": "1.0000012"}
P81 = {"Orgx": "3380000.0", "Orgy": "500000.0", "DH": "-0.125", "NorthSlope": "0.0000015", "EastSlope": "-0.000002"}

E65 = {"EllipsoidPar.Axis": 6378137.0, "EllipsoidPar.ReciprocalofFlatRate": 298.257223563,
       "EllipsoidPar.Name": "User Define"}
E50 = {"FourPar.Use": 1, "FourPar.Orgx": 3380000.5, "FourPar.Orgy": 500100.25, "FourPar.Cx": 12.5,
       "FourPar.Cy": -7.75, "FourPar.Ca": dms_to_radians("0.0130"), "FourPar.Ck": 1.0000012}
E81 = {"VerticalPar.Use": 1, "VerticalPar.Mode": 2, "VerticalPar.Orgx": 3380000.0, "VerticalPar.Orgy": 500000.0,
       "VerticalPar.DH": -0.125, "VerticalPar.NorthSlope": 0.0000015 * 1000000.0,
       "VerticalPar.EastSlope": -0.000002 * 1000000.0}


def merged(*parts):
    out = {}
    for p in parts:
        out.update(p)
    return out


def fixtures():
    """(file name, lines as text, end with CR LF, expected result, fields)."""
    r64, r65, r49 = record("64", P64), record("65", P65), record("49", P49, flag="2")
    r50, r81 = record("50", P50), record("81", P81, flag="2")
    yield "only64.DC", [r64], True, True, expect_64(P64)
    yield "only65.DC", [r65], True, True, E65
    yield "only50.DC", [r50], True, True, E50
    yield "only81.DC", [r81], True, True, E81
    for digit, use in (("1", 0), ("2", 1), ("3", 1)):
        yield "method%s.DC" % digit, [record("49", P49, flag=digit)], True, True, expect_49(P49, use)
    # The first empty line ends the reading.
    yield "emptysecond.DC", [r65, "", r50], True, True, merged(E65, {"FourPar.Use": 0})
    yield "nolastcrlf.DC", [r65, r50], False, True, merged(E65, E50)
    # Short lines read what is left of a field and 0 for a missing one.
    short65 = record("65", P65)[:4 + 16 + 5]
    yield "short.DC", [short65, "50" + "  " + "       12.5"], True, True, {
        "EllipsoidPar.Axis": 6378137.0, "EllipsoidPar.ReciprocalofFlatRate": 29.0, "EllipsoidPar.Name": "User Define",
        "FourPar.Use": 1,
        "FourPar.Orgx": 12.5, "FourPar.Orgy": 0.0, "FourPar.Ca": 0.0}
    second65 = dict(P65, Axis="6378245.0", ReciprocalofFlatRate="298.3")
    yield "repeated.DC", [r65, record("65", second65)], True, True, {
        "EllipsoidPar.Axis": 6378245.0, "EllipsoidPar.ReciprocalofFlatRate": 298.3, "EllipsoidPar.Name": "User Define"}
    yield "anyorder.DC", [r81, "10 comment line", r50, r49, r65, r64], True, True, merged(
        E81, E50, expect_49(P49, 1), E65, expect_64(P64))
    # Chinese characters count as one character each, after conversion.
    gbk65 = "65" + "椭球" + record("65", P65)[4:]
    yield "gbk.DC", ["10 工程名称 测试", gbk65], True, True, E65
    # A line ending in a lone CR: the CR stays part of the line.
    yield "lonecr.DC", [r65 + "\r" + "junk", r50], True, True, merged(E65, E50)
    # A line far longer than the records: only its start counts.
    yield "longline.DC", [r49 + "x" * 100000, r65], True, True, merged(expect_49(P49, 1), E65)
    yield "nothing.DC", ["10 header", "99 nothing of ours"], True, False, {}
    yield "empty.DC", [], False, False, {}
    yield "firstempty.DC", ["", r65], True, False, {}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    expected = []
    for name, lines, crlf, ok, fields in fixtures():
        text = "\r\n".join(lines) + ("\r\n" if crlf and lines else "")
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text.encode("gbk"))
        expected.append({"file": name, "result": ok, "fields": fields})
    # Cut in the middle of a field: the field reads what is there.
    with open(os.path.join(folder, "cut.DC"), "wb") as f:
        f.write(record("65", P65)[:28].encode("ascii"))
    expected.append({"file": "cut.DC", "result": True,
                     "fields": {"EllipsoidPar.Axis": 6378137.0, "EllipsoidPar.ReciprocalofFlatRate": 298.2,
                                "EllipsoidPar.Name": "User Define"}})
    # Bytes that are no text: NUL, 0xFF and broken GBK sequences.
    with open(os.path.join(folder, "garbage.DC"), "wb") as f:
        f.write(bytes(range(256)) * 8 + b"\x00\xff\r\n\x81\r\n\xfe\xff\xff")
    expected.append({"file": "garbage.DC", "result": False, "fields": {}})
    with open(os.path.join(folder, "badgbk.DC"), "wb") as f:
        f.write(b"65\x81\xff" + record("65", P65)[4:].encode("ascii") + b"\r\n\x81")
    expected.append({"file": "badgbk.DC", "result": True, "fields": E65})
    with open(os.path.join(folder, "expected.json"), "w") as f:
        json.dump(expected, f, indent=1)


if __name__ == "__main__":
    main()
