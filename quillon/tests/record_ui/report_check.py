"""Reads a control-point report as a browser does (html5lib, GBK) and checks
every cell against a recomputation from the samples the test dumped.

usage: report_check.py report.html samples.txt
samples.txt: first line "xbar ybar limitPlane limitHight m name antenna seconds",
then one line per sample in report order: "label x y h B L H".
"""
import math
import sys

import html5lib


def texts(el):
    return "".join(el.itertext()).strip()


def main():
    raw = open(sys.argv[1], "rb").read()
    doc = html5lib.parse(raw.decode("gbk"), namespaceHTMLElements=False)
    head, *rows = [l.split() for l in open(sys.argv[2], encoding="utf-8") if l.strip()]
    xbar, ybar, lp, lh = map(float, head[:4])
    m = int(head[4])
    name = head[5]
    samples = [(r[0], *map(float, r[1:7])) for r in rows]
    errors = []

    def expect(got, want, what):
        if got != want:
            errors.append("%s: %r != %r" % (what, got, want))

    order = list(samples)
    dist = [math.hypot(s[1] - xbar, s[2] - ybar) for s in order]
    for i in range(len(order)):
        for j in range(i + 1, len(order)):
            if dist[j] < dist[i]:
                order[i], order[j] = order[j], order[i]
                dist[i], dist[j] = dist[j], dist[i]
    near = order[:4]
    k = len(near)
    mean = [sum(s[c] for s in near) / k if k else 0.0 for c in range(1, 7)]

    tables = doc.findall(".//table")
    expect(len(tables), 4, "tables")
    plane, geo, deltas, stats = tables
    # Plane table: the data rows after the two header rows.
    cells = [[texts(td) for td in tr.findall("td")] for tr in plane.findall(".//tr")[2:]]
    expect(texts(plane.findall(".//tr")[2].find("th")), name, "name cell")
    for i, s in enumerate(near):
        row = cells[i]
        expect(row[0], s[0], "label %d" % i)
        expect(row[1:4], ["%.3f" % s[1], "%.3f" % s[2], "%.3f" % s[3]], "plane row %d" % i)
        if i == 0:
            expect(row[4:7], ["%.3f" % v for v in mean[:3]], "plane means")
    gcells = [[texts(td) for td in tr.findall("td")] for tr in geo.findall(".//tr")[2:]]
    for i, s in enumerate(near):
        expect(gcells[i][3], "%.3f" % s[6], "height %d" % i)
        if i == 0:
            expect(gcells[0][6], "%.3f" % mean[5], "height mean")
    # Samples table: signed differences to the four nearest, marked over limits.
    drows = deltas.findall(".//tr")[1:]
    expect(len(drows), len(samples), "sample rows")
    total = 0.0
    pmax = hmax = 0.0
    passed = 0
    for tr, s in zip(drows, samples):
        tds = tr.findall("td")
        d = [s[1] - mean[0], s[2] - mean[1], s[3] - mean[2]]
        lim = [lp, lp, lh]
        expect(texts(tds[0]), s[0], "delta label")
        ok = True
        for c in range(3):
            marked = tds[c + 1].find("span") is not None
            over = abs(d[c]) > lim[c]
            ok = ok and not over
            expect(marked, over, "mark %s %d" % (s[0], c))
            expect(texts(tds[c + 1]), "%.3f" % d[c], "delta %s %d" % (s[0], c))
        passed += ok
        total += d[0] ** 2 + d[1] ** 2
        pmax = max(pmax, math.hypot(d[0], d[1]))
        hmax = max(hmax, abs(d[2]))
    n = len(samples)
    want = [int(math.sqrt(total / m) * 1000) if m else 0, int(pmax * 1000), int(hmax * 1000), n, passed,
            n - passed, passed * 100 // n if n else 0]
    got = [int(texts(td)) for td in stats.findall(".//td")]
    expect(got, want, "statistics")
    conclusion = [texts(p) for p in doc.findall(".//p") if texts(p).startswith("结论")]
    expect(conclusion, ["结论：该采集点可用。" if want[6] >= 60 else "结论：该采集点不可用。"], "conclusion")
    if errors:
        print("\n".join(errors))
        sys.exit(1)
    print("ok", want)


main()
