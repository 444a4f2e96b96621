# Writes a drawing of every entity kind the DXF layer stores (R12 in GBK or
# R2010 in UTF-8) and prints the start and end points that ezdxf construction
# tools give for its arc and ellipse.
import sys, ezdxf
from ezdxf.math import ConstructionArc, ConstructionEllipse
ver, path = sys.argv[1], sys.argv[2]
doc = ezdxf.new(ver)
if ver == 'R12':
    doc.header['$DWGCODEPAGE'] = 'ANSI_936'
doc.header['$EXTMIN'] = (0, 0, 0)
doc.header['$EXTMAX'] = (100, 100, 0)
doc.layers.add('RED', color=1)
off = doc.layers.add('OFFL', color=3); off.off()
msp = doc.modelspace()
msp.add_point((10, 20), dxfattribs={'layer': 'RED'})
msp.add_point((11, 21), dxfattribs={'layer': 'OFFL'})
msp.add_line((0, 0), (10, 5), dxfattribs={'color': 3})
msp.add_circle((50, 50), 10, dxfattribs={'color': 5})
msp.add_arc((50, 50), 20, 30, 120, dxfattribs={'color': 5})
msp.add_solid([(0, 0), (5, 0), (0, 5), (5, 5)], dxfattribs={'color': 2})
msp.add_text('测试', dxfattribs={'height': 2.5, 'color': 4, 'insert': (30, 30)})
if ver == 'R12':
    msp.add_polyline2d([(60, 60), (70, 60), (70, 70)], close=True, dxfattribs={'color': 6})
else:
    msp.add_ellipse((80, 20), major_axis=(10, 5), ratio=0.5, start_param=0.3, end_param=4.0, dxfattribs={'color': 6})
    msp.add_lwpolyline([(60, 60), (70, 60), (70, 70)], close=True, dxfattribs={'color': 6})
    msp.add_mtext('多行', dxfattribs={'char_height': 3, 'color': 4, 'insert': (40, 40)})
doc.saveas(path, encoding=("gbk" if ver == "R12" else "utf8"))
a = ConstructionArc((50, 50), 20, 30, 120)
print('arc', a.start_point.x, a.start_point.y, a.end_point.x, a.end_point.y)
if ver != 'R12':
    e = ConstructionEllipse((80, 20), (10, 5), ratio=0.5, start_param=0.3, end_param=4.0)
    print('ellipse', e.start_point.x, e.start_point.y, e.end_point.x, e.end_point.y)
