#!/usr/bin/env python3
"""Makes the nine symbol fonts of the dictionary editor from DejaVu Sans.

Each font maps the printable codes 33 to 126 to distinct symbol glyphs
(geometric shapes, arrows, dingbats, miscellaneous symbols) and carries the
family name the point styles use. The DejaVu licence texts are kept in the
name table. Usage: make_symbol_fonts.py SOURCE.ttf OUTDIR
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FACES = [
    ("Plexaro Default Symbol", "PlexaroDefault.ttf"),
    ("Plexaro Electricity Symbol", "PlexaroElectricity.ttf"),
    ("Plexaro Environment Symbol", "PlexaroEnvironment.ttf"),
    ("Plexaro Traffic Symbol", "PlexaroTraffic.ttf"),
    ("Plexaro Plant Symbol", "PlexaroPlant.ttf"),
    ("Plexaro Communication Symbol", "PlexaroCommunication.ttf"),
    ("Plexaro Arrowhead Symbol", "PlexaroArrowhead.ttf"),
    ("Plexaro Currency Symbol", "PlexaroCurrency.ttf"),
    ("Plexaro Especial Symbol", "PlexaroEspecial.ttf"),
]

# Where each font takes its glyphs from, in order of preference.
RANGES = [
    (0x25A0, 0x25FF),  # geometric shapes
    (0x2190, 0x21FF),  # arrows
    (0x2600, 0x26FF),  # miscellaneous symbols
    (0x2700, 0x27BF),  # dingbats
    (0x2200, 0x22FF),  # mathematical operators
    (0x2B00, 0x2BFF),  # miscellaneous symbols and arrows
    (0x2300, 0x23FF),  # miscellaneous technical
    (0x2500, 0x259F),  # box drawing and blocks
]


def candidates(font):
    cmap = font.getBestCmap()
    seen, out = set(), []
    for lo, hi in RANGES:
        for cp in range(lo, hi + 1):
            g = cmap.get(cp)
            if g and g not in seen and g != ".notdef":
                seen.add(g)
                out.append(cp)
    return out


def make(source, outdir, index, family, filename, pool):
    start = (index * 97) % len(pool)
    chosen = [pool[(start + i) % len(pool)] for i in range(94)]
    font = TTFont(source)
    names = [font.getBestCmap()[cp] for cp in chosen]
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = []
    options.hinting = False
    sub = subset.Subsetter(options)
    sub.populate(unicodes=chosen)
    sub.subset(font)
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap = {33 + i: names[i] for i in range(94)}
    font["cmap"].tables = [t for t in font["cmap"].tables if t.isUnicode()]
    ps = family.replace(" ", "")
    for rec in font["name"].names:
        if rec.nameID in (1, 16):
            rec.string = family
        elif rec.nameID in (2, 17):
            rec.string = "Regular"
        elif rec.nameID in (3,):
            rec.string = ps + "-Regular"
        elif rec.nameID == 4:
            rec.string = family
        elif rec.nameID == 6:
            rec.string = ps
    font["OS/2"].usFirstCharIndex = 33
    font["OS/2"].usLastCharIndex = 126
    font.save(os.path.join(outdir, filename))


def main():
    source, outdir = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    pool = candidates(TTFont(source))
    if len(pool) < 94:
        sys.exit("too few symbol glyphs in " + source)
    for i, (family, filename) in enumerate(FACES):
        make(source, outdir, i, family, filename, pool)


if __name__ == "__main__":
    main()
