#!/usr/bin/python3
"""Layout checker for RINEX 2.10/2.11 and 3.02 navigation and observation
files, written for the decoder's tests with the standard library only.

  rinex_checker.py FILE...

Prints "ERROR <file>:<line>: ..." for faults and "WARNING <file>:<line>: ..."
for departures that readers tolerate; exits 1 when any error was found.

Checks: header lines at most 80 characters with a known label in columns
61-80 and END OF HEADER; navigation records of 8 lines (4 for GLONASS) with
D19 fields of two-digit exponents and plausible values; observation epochs:
a 3.02 epoch line starts with ">", satellites counted as announced, event
flag 2 followed by its COMMENT line, flags 3-5 followed by the announced
number of header lines.
"""
import re
import sys

NAV_LABELS = {
    "RINEX VERSION / TYPE", "PGM / RUN BY / DATE", "COMMENT", "ION ALPHA", "ION BETA", "DELTA-UTC: A0,A1,T,W",
    "IONOSPHERIC CORR", "TIME SYSTEM CORR", "LEAP SECONDS", "END OF HEADER", "CORR TO SYSTEM TIME",
}
OBS_LABELS = {
    "RINEX VERSION / TYPE", "PGM / RUN BY / DATE", "COMMENT", "MARKER NAME", "MARKER NUMBER", "MARKER TYPE",
    "OBSERVER / AGENCY", "REC # / TYPE / VERS", "ANT # / TYPE", "APPROX POSITION XYZ", "ANTENNA: DELTA H/E/N",
    "WAVELENGTH FACT L1/2", "# / TYPES OF OBSERV", "SYS / # / OBS TYPES", "INTERVAL", "TIME OF FIRST OBS",
    "TIME OF LAST OBS", "RCV CLOCK OFFS APPL", "LEAP SECONDS", "# OF SATELLITES", "PRN / # OF OBS",
    "SYS / PHASE SHIFT", "GLONASS SLOT / FRQ #", "GLONASS COD/PHS/BIS", "SIGNAL STRENGTH UNIT",
    "SYS / DCBS APPLIED", "SYS / PCVS APPLIED", "SYS / SCALE FACTOR", "END OF HEADER",
}
D19 = re.compile(r"^ *-?\d?\.\d+D[+-]\d\d$")

problems = {"ERROR": 0, "WARNING": 0}


def report(kind, name, number, text):
    problems[kind] += 1
    print("%s %s:%d: %s" % (kind, name, number, text))


def read_header(name, lines, labels):
    """Checks the header; returns (version, file type, system letter, labels seen, index after it)."""
    if not lines or lines[0][60:80].rstrip() != "RINEX VERSION / TYPE":
        report("ERROR", name, 1, "first line is not RINEX VERSION / TYPE")
        return None
    version = lines[0][0:9].strip()
    kind = lines[0][20:21]
    system = lines[0][40:41]
    seen = []
    for i, line in enumerate(lines):
        if len(line) > 80:
            report("ERROR", name, i + 1, "header line of %d characters" % len(line))
        label = line[60:80].rstrip()
        if label not in labels:
            report("ERROR", name, i + 1, "unknown label %r in columns 61-80" % label)
        seen.append(label)
        if label == "END OF HEADER":
            return version, kind, system, seen, i + 1
    report("ERROR", name, len(lines), "no END OF HEADER")
    return None


def d_fields(name, number, text, count, first=0):
    values = []
    for k in range(count):
        field = text[first + 19 * k:first + 19 * (k + 1)]
        if not D19.match(field):
            report("ERROR", name, number, "field %d %r is not a D19 number with a two-digit exponent" % (k + 1, field))
            values.append(None)
        else:
            values.append(float(field.replace("D", "E")))
    if text[first + 19 * count:].strip():
        report("ERROR", name, number, "text after the last field: %r" % text[first + 19 * count:])
    return values


def record_line_length(name, number, line):
    if len(line.rstrip(" ")) > 80:
        report("ERROR", name, number, "record line of %d characters" % len(line))
    elif len(line) > 80:
        report("WARNING", name, number, "record line of %d characters with trailing blanks" % len(line))


def check_range(name, number, what, value, low, high):
    if value is not None and not (low <= value <= high):
        report("ERROR", name, number, "%s %g outside %g..%g" % (what, value, low, high))


def check_navigation(name, lines, header):
    version, kind, system, seen, at = header
    three = version.startswith("3")
    if three and "IONOSPHERIC CORR" not in seen and "ION ALPHA" in seen:
        report("ERROR", name, 1, "3.02 file with 2.x ION ALPHA")
    while at < len(lines):
        line = lines[at]
        if not line.strip():
            at += 1
            continue
        if three:
            letter = line[0]
            glonass = letter == "R"
            if letter not in "GREJCS":
                report("ERROR", name, at + 1, "record of unknown system %r" % letter)
            start = 23
            m = re.match(r"^[GREJCS](\d\d) (\d{4}) ([ \d]\d) ([ \d]\d) ([ \d]\d) ([ \d]\d) ([ \d]\d)", line)
            date = m.groups()[1:] if m else None
        else:
            glonass = kind == "G"
            start = 22
            m4 = re.match(r"^(\d\d) (\d{4}) ([ \d]\d) ([ \d]\d) ([ \d]\d) ([ \d]\d) (\d\d)", line)
            m = re.match(r"^([ \d]\d) (\d\d)([ \d]{2}\d)([ \d]{2}\d)([ \d]{2}\d)([ \d]{2}\d)([ \d.]{5})", line)
            if m4:
                report("WARNING", name, at + 1, "four-digit-year record in a 2.10 file (Galileo layout)")
                m, start = m4, 22
            date = m.groups()[1:] if m else None
            if system in "CE" or kind in "CEL":
                report("WARNING", name, at + 1, "BDS/Galileo records in RINEX 2.10 are not standard")
        if not date:
            report("ERROR", name, at + 1, "record's first line: bad satellite or time")
        else:
            month, day, hour, minute = (int(x) for x in date[1:5])
            check_range(name, at + 1, "month", month, 1, 12)
            check_range(name, at + 1, "day", day, 1, 31)
            check_range(name, at + 1, "hour", hour, 0, 23)
            check_range(name, at + 1, "minute", minute, 0, 59)
        record_line_length(name, at + 1, line)
        d_fields(name, at + 1, line, 3, start)
        count = 4 if glonass else 8
        body = []
        for k in range(1, count):
            if at + k >= len(lines):
                report("ERROR", name, at + k, "record of %d lines, %d expected" % (k, count))
                return
            cont = lines[at + k]
            record_line_length(name, at + k + 1, cont)
            indent = 4 if three else 3
            if cont[:indent] != " " * indent:
                report("ERROR", name, at + k + 1, "continuation line not indented by %d" % indent)
            fields = 4
            if k == 7 and not glonass:
                fields = len(cont[indent:].rstrip()) // 19 or 1
            body.append(d_fields(name, at + k + 1, cont, fields, indent))
        if not glonass and len(body) >= 6:
            check_range(name, at + 2, "eccentricity", body[1][1], 0.0, 0.999)
            check_range(name, at + 2, "sqrt(A)", body[1][3], 1000.0, 10000.0)
            check_range(name, at + 3, "toe", body[2][0], 0.0, 604800.0)
            check_range(name, at + 5, "week", body[4][2], 0.0, 10000.0)
            check_range(name, at + 6, "health", body[5][1], 0.0, 1e9)
        if glonass and len(body) == 3:
            for k in range(3):
                check_range(name, at + 2 + k, "position (km)", body[k][0], -1e5, 1e5)
            check_range(name, at + 3, "frequency number", body[1][3], -7.0, 13.0)
        at += count


def check_observation(name, lines, header):
    version, kind, system, seen, at = header
    three = version.startswith("3")
    if three:
        if "SYS / # / OBS TYPES" not in seen:
            report("ERROR", name, 1, "3.02 header without SYS / # / OBS TYPES")
        if "SYS / PHASE SHIFT" not in seen:
            report("WARNING", name, 1, "3.02 header without SYS / PHASE SHIFT")
        types = [l for l in lines[:at] if l[60:80].rstrip() == "SYS / # / OBS TYPES"]
        if any(l[0] == "R" for l in types) and "GLONASS SLOT / FRQ #" not in seen:
            report("WARNING", name, 1, "GLONASS types without GLONASS SLOT / FRQ #")
    elif "# / TYPES OF OBSERV" not in seen:
        report("ERROR", name, 1, "2.10 header without # / TYPES OF OBSERV")
    while at < len(lines):
        line = lines[at]
        if three:
            if not line.startswith(">"):
                report("ERROR", name, at + 1, "3.02 epoch line does not start with '>'")
                at += 1
                continue
            flag = line[31:32]
            count = line[32:35].strip()
        else:
            flag = line[28:29]
            count = line[29:32].strip()
        if not count.isdigit():
            report("ERROR", name, at + 1, "epoch line without a count")
            at += 1
            continue
        n = int(count)
        if flag in "01":
            if three:
                for k in range(1, n + 1):
                    if at + k >= len(lines) or not re.match(r"^[GREJCS]\d\d", lines[at + k]):
                        report("ERROR", name, at + k + 1, "satellite line %d of %d missing" % (k, n))
                        break
                at += n + 1
            else:
                ids = line[32:68]
                extra = (n - 1) // 12
                for k in range(extra):
                    ids += lines[at + 1 + k][32:68]
                at += 1 + extra
                # Lines per satellite from the type count.
                ntypes = 0
                for l in lines:
                    if l[60:80].rstrip() == "# / TYPES OF OBSERV" and l[:6].strip():
                        ntypes = int(l[:6])
                        break
                at += n * ((ntypes + 4) // 5)
        elif flag in "2345":
            body = lines[at + 1:at + 1 + n]
            if len(body) != n:
                report("ERROR", name, at + 1, "event announces %d lines, %d follow" % (n, len(body)))
            for k, l in enumerate(body):
                if l[60:80].rstrip() not in OBS_LABELS:
                    report("ERROR", name, at + 2 + k, "event line without a header label")
            if flag == "2" and (n != 1 or not body or body[0][60:80].rstrip() != "COMMENT"):
                report("ERROR", name, at + 1, "flag 2 is not followed by one COMMENT line")
            at += 1 + n
        else:
            report("ERROR", name, at + 1, "epoch flag %r" % flag)
            at += 1


def check(name):
    with open(name, "r", encoding="latin-1", newline="") as f:
        text = f.read()
    if "\r" in text:
        report("ERROR", name, 1, "CR in a file of LF lines")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    else:
        report("ERROR", name, len(lines), "last line without a line feed")
    if not lines:
        report("ERROR", name, 1, "empty file")
        return
    kind = lines[0][20:21]
    navigation = kind in "NGHCELJ" and kind != " " and "NAV" in lines[0][20:60]
    header = read_header(name, lines, NAV_LABELS if navigation else OBS_LABELS)
    if header is None:
        return
    if navigation:
        check_navigation(name, lines, header)
    else:
        check_observation(name, lines, header)


def main():
    for name in sys.argv[1:]:
        check(name)
    print("errors %d warnings %d" % (problems["ERROR"], problems["WARNING"]))
    sys.exit(1 if problems["ERROR"] else 0)


if __name__ == "__main__":
    main()
