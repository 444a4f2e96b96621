#!/usr/bin/python3
"""Independent side of the NMEA parser tests.

  nmea_peers.py generate LOG        writes a multi-constellation NMEA log
  nmea_peers.py gpsd LOG            runs it through gpsd (what a watching client gets)
  nmea_peers.py chk CHKFILE         flattens gpsd's recorded JSON
  nmea_peers.py pynmea LOG          decodes it with pynmea2

The decoders print flat lines that the C++ tests read:
  TPV <hh:mm:ss.sss> <lat> <lon> <altHAE|nan> <status> <date|-> <altMSL|nan>
  SKY <hh:mm:ss.sss|-> <pdop> <hdop> <vdop>
  SAT <gnss> <svid> <el> <az> <ss> <used>
  EPOCH ...  (pynmea only, see below)
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import gpsd_feed  # noqa: E402


def checksum(body):
    c = 0
    for ch in body:
        c ^= ord(ch)
    return "%02X" % c


def sentence(body):
    return "$%s*%s\r\n" % (body, checksum(body))


def dm(value, degree_digits):
    a = abs(value)
    d = int(a)
    m = (a - d) * 60.0
    return "%0*d%08.5f" % (degree_digits, d, m)


# Satellites: (talker, prn, elevation, azimuth, snr)
SATS = {
    "GP": [(2, 45, 120, 44), (5, 12, 300, 31), (12, 67, 45, 48), (15, 23, 210, 38), (24, 8, 330, 0), (29, 54, 80, 46)],
    "GL": [(65, 33, 60, 40), (66, 71, 150, 45), (72, 15, 280, 35), (81, 50, 10, 42)],
    "GB": [(6, 40, 100, 41), (9, 62, 200, 47), (19, 28, 320, 37)],
    "GA": [(3, 22, 130, 39), (11, 58, 240, 44)],
}
USED = {"GP": [2, 5, 12, 15, 29], "GL": [65, 66, 81], "GB": [6, 9, 19]}
QUALITY = [1, 2, 4, 5, 4, 4]


def gsv(talker, sats, el_shift):
    out = []
    total = (len(sats) + 3) // 4
    for n in range(total):
        chunk = sats[4 * n:4 * n + 4]
        fields = ["%sGSV" % talker, str(total), str(n + 1), "%02d" % len(sats)]
        for prn, el, az, snr in chunk:
            fields += ["%02d" % prn, "%02d" % min(90, el + el_shift), "%03d" % az, ("%02d" % snr) if snr else ""]
        out.append(sentence(",".join(fields)))
    return out


def gsa(prns, pdop, hdop, vdop):
    ids = ["%02d" % p for p in prns] + [""] * (12 - len(prns))
    return sentence(",".join(["GNGSA", "A", "3"] + ids + ["%.1f" % pdop, "%.1f" % hdop, "%.1f" % vdop]))


def generate(path, epochs=12):
    lat0, lon0, h0, sep = 30.5123456, 114.3456789, 42.318, -12.75
    lines = []
    for e in range(epochs):
        sec = 58 + e  # crosses a minute boundary
        hh, mm, ss = 13, 27 + sec // 60, sec % 60
        t = "%02d%02d%05.2f" % (hh, mm, ss + 0.5 * (e % 2))
        date = "%02d,%02d,%04d" % (18, 3, 2020)
        lat = lat0 + e * 1e-6
        lon = lon0 - e * 2e-6
        alt = h0 + 0.01 * e
        q = QUALITY[e % len(QUALITY)]
        pdop, hdop, vdop = 1.8 + 0.1 * (e % 3), 0.9 + 0.1 * (e % 2), 1.5
        lines.append(sentence("GPZDA,%s,%s,00,00" % (t, date)))
        lines.append(gsa(USED["GP"], pdop, hdop, vdop))
        lines.append(gsa(USED["GL"], pdop, hdop, vdop))
        lines.append(gsa(USED["GB"], pdop, hdop, vdop))
        for talker in ("GP", "GL", "GB", "GA"):
            lines += gsv(talker, SATS[talker], e % 3)
        lines.append(sentence("GPGST,%s,1.2,0.8,0.6,45.0,%.3f,%.3f,%.3f" % (t, 0.012 + 0.001 * e, 0.009, 0.021)))
        lines.append(sentence("GPVTG,%.1f,T,%.1f,M,%.2f,N,%.2f,K,D" % (87.5 + e, 90.1, 1.08 * e, 2.0 * e)))
        mode = {1: "A", 2: "D", 4: "R", 5: "F"}[q]
        lines.append(sentence("GPRMC,%s,A,%s,N,%s,E,%.2f,%.1f,180320,,,%s" % (t, dm(lat, 2), dm(lon, 3), 1.08 * e,
                                                                              87.5 + e, mode)))
        lines.append(sentence("GPGGA,%s,%s,N,%s,E,%d,%02d,%.1f,%.3f,M,%.2f,M,%s,%s" % (
            t, dm(lat, 2), dm(lon, 3), q, len(USED["GP"]) + len(USED["GL"]) + len(USED["GB"]), hdop, alt, sep,
            "1.4" if q != 1 else "", "0133" if q != 1 else "")))
    with open(path, "w", newline="") as f:
        f.writelines(lines)


def clock(iso):
    if not iso:
        return "-"
    return iso.split("T")[1].rstrip("Z")


def flatten(objs):
    """One TPV line per fix, each followed by the satellites gpsd held then."""
    gnss_names = {0: "GP", 6: "GL", 3: "GB", 2: "GA", 1: "SB"}
    sky = None
    for o in objs:
        cls = o.get("class")
        if cls == "SKY" and "satellites" in o:
            sky = o
        elif cls == "TPV" and "lat" in o and "lon" in o and "time" in o:
            alt = o.get("altHAE", float("nan"))
            msl = o.get("altMSL", float("nan"))
            date = o["time"].split("T")[0]
            t = clock(o["time"])
            print("TPV %s %.9f %.9f %.4f %d %s %.4f" % (t, o["lat"], o["lon"], alt, o.get("status", 1), date, msl))
            if sky is None:
                continue
            print("SKY %s %.2f %.2f %.2f" % (t, sky.get("pdop", 0.0), sky.get("hdop", 0.0), sky.get("vdop", 0.0)))
            for s in sky["satellites"]:
                gnss = gnss_names.get(s.get("gnssid", 0), "??")
                svid = s.get("svid", s.get("PRN"))
                print("SAT %s %d %d %d %d %d" % (gnss, svid, round(s.get("el", -99)), round(s.get("az", -1)),
                                                 round(s.get("ss", 0)), 1 if s.get("used") else 0))


def run_gpsd(path):
    objs = gpsd_feed.reports(path)
    if not objs:
        sys.exit(3)
    flatten(objs)


def run_chk(path):
    objs = []
    with open(path) as f:
        for line in f:
            if line.startswith("{"):
                objs.append(json.loads(line))
    flatten(objs)


def run_pynmea(path):
    import pynmea2
    with open(path, newline="") as f:
        for raw in f:
            raw = raw.strip()
            if not raw:
                continue
            msg = pynmea2.parse(raw, check=True)
            t = msg.sentence_type
            if t == "GGA":
                print("GGA %s %.9f %.9f %.4f %d %.2f %s" % (msg.timestamp.isoformat(), msg.latitude, msg.longitude,
                                                          float(msg.altitude) + float(msg.geo_sep), msg.gps_qual,
                                                          float(msg.horizontal_dil), msg.age_gps_data or "0"))
            elif t == "GSA":
                prns = [getattr(msg, "sv_id%02d" % i) for i in range(1, 13)]
                print("GSA %s %s %s %s" % (msg.pdop, msg.hdop, msg.vdop, " ".join(p for p in prns if p)))
            elif t == "GSV":
                for i in range(1, 5):
                    prn = getattr(msg, "sv_prn_num_%d" % i)
                    if prn:
                        el = getattr(msg, "elevation_deg_%d" % i)
                        az = getattr(msg, "azimuth_%d" % i)
                        snr = getattr(msg, "snr_%d" % i) or "0"
                        print("GSV %s %s %s %s %s" % (msg.talker, prn, el, az, snr))
            elif t == "ZDA":
                print("ZDA %04d-%02d-%02d %s" % (int(msg.year), int(msg.month), int(msg.day),
                                                 msg.timestamp.isoformat()))
            elif t == "GST":
                print("GST %.6f %.6f %.6f" % (float(msg.std_dev_latitude), float(msg.std_dev_longitude),
                                              float(msg.std_dev_altitude)))
            elif t == "VTG":
                print("VTG %.4f %.4f" % (float(msg.true_track), float(msg.spd_over_grnd_kmph)))
            elif t == "BPQ":
                height = msg.height[3:] if msg.height.startswith("EHT") else msg.height
                print("BPQ %.9f %.9f %s %s" % (msg.latitude, msg.longitude, height, msg.mode_fix_type))
            elif t in ("RMC", "GLL"):
                print("%s %.9f %.9f %s" % (t, msg.latitude, msg.longitude, msg.timestamp.isoformat()))


def run_crc(path):
    """CRC-32 of NovAtel logs for each hex-encoded line: zlib's CRC with the
    register preset and the final inversion undone."""
    import zlib
    with open(path) as f:
        for line in f:
            data = bytes.fromhex(line.strip())
            print("%08X" % (zlib.crc32(data, 0xFFFFFFFF) ^ 0xFFFFFFFF))


def run_gpstime(path):
    """GPS week and seconds to the calendar in GPS time and in UTC."""
    import datetime
    epoch = datetime.datetime(1980, 1, 6)
    leaps = [(1981, 7), (1982, 7), (1983, 7), (1985, 7), (1988, 1), (1990, 1), (1991, 1), (1992, 7), (1993, 7),
             (1994, 7), (1996, 1), (1997, 7), (1999, 1), (2006, 1), (2009, 1), (2012, 7), (2015, 7), (2017, 1)]
    with open(path) as f:
        for line in f:
            week, secs = line.split()
            g = epoch + datetime.timedelta(weeks=int(week), seconds=float(secs))
            n = 0
            for i, (y, m) in enumerate(leaps):
                if g >= datetime.datetime(y, m, 1) + datetime.timedelta(seconds=i + 1):
                    n = i + 1
            u = g - datetime.timedelta(seconds=n)
            print("%s %s" % (g.strftime("%Y-%m-%d %H:%M:%S.%f"), u.strftime("%Y-%m-%d %H:%M:%S.%f")))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    cmd, path = sys.argv[1], sys.argv[2]
    {"generate": generate, "gpsd": run_gpsd, "chk": run_chk, "pynmea": run_pynmea, "crc": run_crc,
     "gpstime": run_gpstime}[cmd](path)


if __name__ == "__main__":
    main()
