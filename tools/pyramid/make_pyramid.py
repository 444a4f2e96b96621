#!/usr/bin/python3
"""Cuts a GeoTIFF (with gdaladdo overviews) into the map engine's image
pyramid: a descriptor text file and its pack of JPEG tiles beside it.

Test and benchmark helper only, never part of a deliverable.

    make_pyramid.py IMAGE.tif OUT.gcp [--tile 256] [--quality 90]
                    [--degrees LON,LAT] [--no-pack] [--folder-layout]

Level 0 is the full image, level i the i-th overview. Tiles are cut with
gdal_translate's -srcwin (in process, through GDAL's Python binding) and
always have the full tile size; parts past the image edge are black.
--degrees writes origin kind 1 with the given corner instead of the grid
corner. --folder-layout also writes the tiles in the old shared layout
(L/SubR/RxC.jpg beside the descriptor); --no-pack leaves the pack out.
"""
import argparse
import math
import os
import struct
import sys

from osgeo import gdal

gdal.UseExceptions()


def cut_level(path, level, tile, quality):
    """The JPEG bytes of every tile of a level, row by row."""
    src = gdal.OpenEx(path, gdal.OF_RASTER, open_options=[] if level == 0 else [f"OVERVIEW_LEVEL={level - 1}"])
    cols, rows = src.RasterXSize, src.RasterYSize
    tile_cols, tile_rows = math.ceil(cols / tile), math.ceil(rows / tile)
    bands = [1, 2, 3] if src.RasterCount >= 3 else [1]
    tiles = []
    for r in range(tile_rows):
        row = []
        for c in range(tile_cols):
            name = f"/vsimem/tile_{level}_{r}_{c}.jpg"
            gdal.Translate(name, src, format="JPEG", bandList=bands, outputType=gdal.GDT_Byte, srcWin=[c * tile, r * tile, tile, tile],
                           creationOptions=[f"QUALITY={quality}"])
            f = gdal.VSIFOpenL(name, "rb")
            gdal.VSIFSeekL(f, 0, 2)
            size = gdal.VSIFTellL(f)
            gdal.VSIFSeekL(f, 0, 0)
            data = gdal.VSIFReadL(1, size, f)
            gdal.VSIFCloseL(f)
            gdal.Unlink(name)
            row.append(data)
        tiles.append(row)
    return cols, rows, tiles


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("image")
    ap.add_argument("descriptor")
    ap.add_argument("--tile", type=int, default=256)
    ap.add_argument("--quality", type=int, default=90)
    ap.add_argument("--degrees")
    ap.add_argument("--no-pack", action="store_true")
    ap.add_argument("--folder-layout", action="store_true")
    a = ap.parse_args()

    base = gdal.Open(a.image)
    gt = base.GetGeoTransform()
    cols, rows = base.RasterXSize, base.RasterYSize
    overviews = base.GetRasterBand(1).GetOverviewCount()
    psx, psy = abs(gt[5]), gt[1]
    levels = []
    for level in range(overviews + 1):
        lcols, lrows, tiles = cut_level(a.image, level, a.tile, a.quality)
        levels.append((len(tiles), len(tiles[0]), psx * rows / lrows, psy * cols / lcols, tiles))

    lines = []
    if a.degrees:
        lines += ["1", a.degrees]
    else:
        lines += ["0", f"{gt[3]:.6f},{gt[0]:.6f}"]
    lines += [f"{rows},{cols},{psx:.9f},{psy:.9f}", f"{a.tile},{a.tile}", f"{len(levels)}"]
    lines += [f"{tr},{tc},{px:.9f},{py:.9f}" for tr, tc, px, py, _ in levels]
    with open(a.descriptor, "w", newline="\r\n") as out:
        out.write("\n".join(lines) + "\n")

    if not a.no_pack:
        # Header, level-table offsets (each from its own entry), then the
        # tables: columns, rows, (offset, size) per tile from T + 8, data.
        blob = bytearray(b"PYRAMID-PACK\0\0\0\0\0\0\0\0")
        blob += struct.pack("<i", len(levels))
        blob += b"\0" * (8 * len(levels))
        for i, (tr, tc, _, _, tiles) in enumerate(levels):
            table = len(blob)
            struct.pack_into("<q", blob, 24 + 8 * i, table - (24 + 8 * i))
            entries = tr * tc
            blob += struct.pack("<ii", tc, tr)
            index_at = len(blob)
            blob += b"\0" * (8 * entries)
            for r in range(tr):
                for c in range(tc):
                    data = tiles[r][c]
                    struct.pack_into("<ii", blob, index_at + 8 * (r * tc + c), len(blob) - (table + 8), len(data))
                    blob += data
        with open(a.descriptor + "S", "wb") as out:
            out.write(blob)

    if a.folder_layout:
        folder = os.path.dirname(os.path.abspath(a.descriptor))
        for i, (tr, tc, _, _, tiles) in enumerate(levels):
            for r in range(tr):
                os.makedirs(os.path.join(folder, str(i), f"Sub{r}"), exist_ok=True)
                for c in range(tc):
                    with open(os.path.join(folder, str(i), f"Sub{r}", f"{r}x{c}.jpg"), "wb") as out:
                        out.write(tiles[r][c])
    return 0


if __name__ == "__main__":
    sys.exit(main())
