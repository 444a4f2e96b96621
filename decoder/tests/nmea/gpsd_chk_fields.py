#!/usr/bin/python3
"""gpsd's regression decodes (.chk: sentences interleaved with JSON reports)
flattened for the C++ test, one report a line:

  TPV <time of day hh:mm:ss.sss or -> <lat or -> <lon or -> <track or -> <speed m/s or ->
  DOP <pdop or -> <hdop or -> <vdop or ->
  SAT <PRN> <gnssid> <svid> <el> <az> <ss or ->
  GST <rms> <major> <minor> <orient> <lat> <lon> <alt>
"""
import json
import sys


def v(d, key):
    return str(d[key]) if key in d else "-"


for line in open(sys.argv[1], encoding="latin-1"):
    line = line.strip()
    if not line.startswith("{"):
        continue
    try:
        r = json.loads(line)
    except ValueError:
        continue
    c = r.get("class")
    if c == "TPV":
        t = r.get("time", "")
        tod = t[11:23] if len(t) >= 23 else "-"
        print("TPV %s %s %s %s %s" % (tod, v(r, "lat"), v(r, "lon"), v(r, "track"), v(r, "speed")))
    elif c == "SKY":
        if "pdop" in r or "hdop" in r or "vdop" in r:
            print("DOP %s %s %s" % (v(r, "pdop"), v(r, "hdop"), v(r, "vdop")))
        for s in r.get("satellites", []):
            print("SAT %s %s %s %s %s %s" % (v(s, "PRN"), v(s, "gnssid"), v(s, "svid"), v(s, "el"), v(s, "az"),
                                              v(s, "ss")))
    elif c == "GST":
        print("GST " + " ".join(v(r, k) for k in ("rms", "major", "minor", "orient", "lat", "lon", "alt")))
