# Builds receiver epochs with pynmea2 (GSV, GSA, GST, ZDA, then GGA) and,
# from the same sentences parsed back by pynmea2, the status texts a fix of
# each epoch must show: solution, satellites, DOPs, local and UTC date and
# time (zone +8), accuracies and correction age.
# usage: status_texts.py STREAM_OUT  -> expected texts on stdout, one epoch a line
import datetime, sys
import numpy as np
import pynmea2

STATES = {1: '单点解', 2: '差分3D', 4: '固定解', 5: '浮点解'}
# quality, used, in view, pdop, hdop, vdop, lat/lon/alt error, age, UTC
EPOCHS = [
    (4, 14, 17, 1.85, 0.92, 1.61, 0.0123, 0.0157, 0.0211, 2, (2015, 3, 8, 3, 23, 5)),
    (5, 9, 12, 2.40, 1.10, 2.13, 0.0834, 0.0613, 0.1290, 0, (2015, 3, 8, 3, 23, 6)),
    (1, 6, 4, 3.75, 2.05, 3.14, 1.2345, 2.3456, 3.4567, 0, (2015, 3, 8, 17, 59, 59)),
    (2, 11, 15, 1.50, 0.81, 1.26, 0.3333, 0.4444, 0.5555, 15, (2015, 12, 31, 20, 30, 0)),
]
def gsv_group(view):
    # The satellites in view listed four a sentence.
    total = max(1, (view + 3) // 4)
    out = []
    for n in range(total):
        fields = [str(total), str(n + 1), str(view)]
        for prn in range(4 * n + 1, min(view, 4 * n + 4) + 1):
            fields += ['%02d' % prn, '40', '083', '46']
        out.append(str(pynmea2.GSV('GP', 'GSV', tuple(fields))))
    return out


stream, counts = [], []
for q, used, view, pdop, hdop, vdop, elat, elon, ealt, age, t in EPOCHS:
    when = datetime.datetime(*t)
    hms = when.strftime('%H%M%S.00')
    group = gsv_group(view)
    counts.append(len(group))
    stream += group + [
        str(pynmea2.GSA('GN', 'GSA', ('A', '3', '01', '02', '', '', '', '', '', '', '', '', '', '',
                                      '%.2f' % pdop, '%.2f' % hdop, '%.2f' % vdop))),
        str(pynmea2.GST('GN', 'GST', (hms, '0.5', '0.02', '0.01', '45.0', '%.4f' % elat, '%.4f' % elon, '%.4f' % ealt))),
        str(pynmea2.ZDA('GN', 'ZDA', (hms, '%02d' % when.day, '%02d' % when.month, '%04d' % when.year, '00', '00'))),
        str(pynmea2.GGA('GN', 'GGA', (hms, '3030.12345', 'N', '11415.54321', 'E', str(q), '%02d' % used,
                                      '%.2f' % hdop, '25.1', 'M', '-10.5', 'M', str(age) if age else '', ''))),
    ]
with open(sys.argv[1], 'w', newline='') as f:
    f.write(''.join(s + '\r\n' for s in stream))

# The formatter: only what pynmea2 reads back from the sentences.
at = 0
for k in range(len(EPOCHS)):
    parsed = [pynmea2.parse(s) for s in stream[at:at + counts[k] + 4]]
    at += counts[k] + 4
    gsvs, (gsa, gst, zda, gga) = parsed[:counts[k]], parsed[counts[k]:]
    used = int(gga.num_sats)
    # In view: the satellites the GSV sentences list (never fewer than used).
    listed = sum(1 for g in gsvs for i in range(1, 5) if getattr(g, 'sv_prn_num_%d' % i))
    view = max(listed, used)
    utc = zda.datetime.replace(tzinfo=None)
    local = utc + datetime.timedelta(hours=8)
    f32 = np.float32
    hrms = float(np.sqrt(float(f32(gst.std_dev_latitude)) ** 2 + float(f32(gst.std_dev_longitude)) ** 2))
    age = int(gga.age_gps_data) if gga.age_gps_data else 0
    texts = [
        '%s(%d/%d)' % (STATES[int(gga.gps_qual)], used, view),
        '%d' % view, '%d' % used,
        '%.2f' % float(gsa.pdop), '%.2f' % float(gga.horizontal_dil), '%.2f' % float(gsa.vdop),
        '%d-%02d-%02d' % (local.year, local.month, local.day),
        '%02d:%02d:%.2f' % (local.hour, local.minute, local.second),
        '%d-%02d-%02d' % (utc.year, utc.month, utc.day),
        '%02d:%02d:%.2f' % (utc.hour, utc.minute, utc.second),
        '%.4f' % hrms, '%.4f' % float(f32(gst.std_dev_altitude)),
        '%d' % age if age else '无差分信号',
    ]
    print('|'.join(texts))
