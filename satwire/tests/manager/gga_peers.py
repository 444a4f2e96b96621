#!/usr/bin/python3
"""Reads the GGA sentences of the manager tests with independent decoders.

  gga_peers.py pynmea LOG   one line per sentence: lat lon alt quality sats hdop hhmmss
  gga_peers.py gpsd LOG     one line per TPV that gpsd reports: lat lon altHAE
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import gpsd_feed  # noqa: E402


def pynmea(path):
    import pynmea2
    for line in open(path, newline=""):
        line = line.strip()
        if not line:
            continue
        m = pynmea2.parse(line, check=True)
        print("%.9f %.9f %.3f %s %s %s %s" % (m.latitude if m.lat_dir == "N" else m.latitude,
                                              m.longitude, float(m.altitude), m.gps_qual, int(m.num_sats),
                                              m.horizontal_dil, m.timestamp.strftime("%H%M%S")))


def gpsd(path):
    for o in gpsd_feed.reports(path):
        if o.get("class") == "TPV" and "lat" in o:
            print("%.9f %.9f %.3f" % (o["lat"], o["lon"], o.get("altHAE", float("nan"))))


if __name__ == "__main__":
    {"pynmea": pynmea, "gpsd": gpsd}[sys.argv[1]](sys.argv[2])
