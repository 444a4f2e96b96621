#!/usr/bin/python3
"""gpsdecode's JSON lines of RTCM 3 legacy observation messages (1004, 1012)
on stdin, flattened for the C++ test: one line per message, then one line
per satellite:

  MSG <type> <tow ms>
  SAT <ident> <channel> <L1 prange> <L1 delta> <L1 amb> <L1 CNR> <L1 lockt> <L2 present> <L2 prange> <L2 delta> <L2 CNR> <L2 lockt>

Values are printed as gpsdecode gives them; the test applies the field rules.
"""
import json
import sys

for line in sys.stdin:
    line = line.strip()
    if not line.startswith("{"):
        continue
    m = json.loads(line)
    if m.get("type") not in (1004, 1012):
        continue
    print("MSG %d %d" % (m["type"], m["tow"]))
    for s in m.get("satellites", []):
        l1 = s.get("L1", {})
        l2 = s.get("L2")
        fields = [s["ident"], s.get("channel", 0), l1.get("prange", 0), l1.get("delta", 0), l1.get("amb", 0),
                  l1.get("CNR", 0), l1.get("lockt", 0), 1 if l2 else 0]
        fields += [l2.get("prange", 0), l2.get("delta", 0), l2.get("CNR", 0), l2.get("lockt", 0)] if l2 else [0, 0, 0, 0]
        print("SAT " + " ".join(str(f) for f in fields))
