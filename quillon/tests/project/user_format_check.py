# Checks a user-format export against values computed here from the same
# data file: the output is read with the csv module (GBK), the database with
# the sqlite3 module (bytes), DMS angles come from GeographicLib's
# GeoConvert and the tilt angles from numpy.
# usage: user_format_check.py DATA OUT ANGLEFORMAT WRITEHEAD
import csv, sqlite3, subprocess, sys
import numpy as np

db, out, fmt, head = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
con = sqlite3.connect(db)
con.text_factory = bytes


def text(b):
    return b.decode('gbk') if isinstance(b, bytes) else ('' if b is None else str(b))


def geo(v, n):
    o = subprocess.run(['GeoConvert', '-:', '-p', str(n - 1)], input='0 %.12f\n' % abs(v),
                       capture_output=True, text=True, check=True).stdout.split()[1].rstrip('EW')
    d, m, s = o.split(':')
    return str(int(d)), m, s


def angle(v, n):
    if fmt == 3:
        return '%0*.*f' % (n + 3, n, v)
    d, m, s = geo(v, n)
    sign = '-' if v < -0.000001 else ''
    if fmt == 0:
        return sign + d + '.' + m + s.replace('.', '')
    if fmt == 1:
        return sign + d + ':' + m + ':' + s
    return sign + '%03d' % int(d) + '\u00b0' + m + '\u2032' + s + '\u2033'


def f4(v):
    return '%.4f' % float(v or 0)


cov = ','.join('c.Cov' + a + b for a in 'xyz' for b in 'xyz')
rows = con.execute(
    'select p.rowid,p.NAME,p.CODE,p.Latitude,p.Longitude,p.Altitude,p.North,p.East,p.Height,p.PointType,'
    'p.DeleteSign,p.GPSID,g.rowid,g.Satellite_Locked,g.Satellite_Tracked,g.HRMS,g.VRMS,g.PDOP,g.Pos_State,'
    'g.Pos_Delay,g.LocalDate,g.LocalTime,g.Antenna_AntennaHeight,g.DistancetoBase,g.Velocity,'
    'g.CompensationType,g.Pitch,g.Roll,g.CorrectX,g.CorrectY,g.CorrectH,c.rowid,' + cov +
    ' from Point p left join GPSCoordinate g on g.ID=p.GPSID left join Covariance c on c.ID=p.GPSID'
    ' order by p.rowid,g.rowid,c.rowid').fetchall()
expected, seen = [], set()
for r in rows:
    if r[0] in seen:
        continue
    seen.add(r[0])
    if int(r[9]) != 1 or int(r[10]) != 0 or not text(r[11]) or r[12] is None:
        continue
    y, mo, d = (int(x) for x in text(r[20]).split('-'))
    hh, mm, ss = text(r[21]).split(':')
    pitch, roll = float(r[26]), float(r[27])
    s = np.degrees(np.arcsin(min(1.0, np.sqrt(np.sin(np.radians(pitch)) ** 2 + np.sin(np.radians(roll)) ** 2))))
    tilt = abs(roll) if abs(roll) > 80 else s
    proj = 90 - abs(roll) if abs(roll) < 80 else s
    v = [text(r[1]), text(r[2]), angle(r[3], 10), angle(r[4], 10), f4(r[5]), f4(r[6]), f4(r[7]), f4(r[8]),
         '%d' % r[13], '%d' % r[14], f4(r[15]), f4(r[16]), f4(r[17]), text(r[18]), '%d' % r[19],
         '%d-%d-%d' % (y, mo, d), '%d:%d:%5.2f' % (int(hh), int(mm), float(ss)), f4(r[22]),
         f4(np.float32(r[23])), f4(np.float32(r[24])), '%d' % int(float(r[25])), angle(tilt, 6), angle(proj, 6),
         f4(r[28]), f4(r[29]), f4(r[30])]
    v += [f4(x) for x in r[32:41]] if r[31] is not None else ['0.0'] * 9
    expected.append(v)
with open(out, encoding='gbk', newline='') as f:
    got = list(csv.reader(f))
if head:
    got = got[1:]
if got != expected:
    for g, e in zip(got, expected):
        if g != e:
            print('got', g)
            print('want', e)
            break
    print('rows', len(got), len(expected))
    sys.exit(1)
print('OK', len(got))
