/*
 * Writes a KML 2.2 document through a buffered file. Open writes the document head and the shared
 * point style, the Begin, End and Write methods emit the pieces of folders and placemarks, and
 * Close ends the document and flushes it. WritePlacemark turns one placemark record into point,
 * line, polygon or camera-icon placemarks. Coordinates go out longitude first, taking longitude
 * from y and latitude from x. Every piece passes through Write, so after the first failed disk
 * write, later writes and Close report 0.
 */
#include "project/KMLFile.h"

#include <cmath>

#include "common/AngleText.h"
#include "common/GeometryHelpers.h"
#include "project/GPXFile.h"

namespace {

const char16_t kPointIcon[] = u"http://maps.google.com/mapfiles/kml/shapes/placemark_circle.png";
const char16_t kCameraIcon[] = u"http://maps.google.com/mapfiles/kml/shapes/camera.png";

// Wraps text in a CDATA section; each ]]> inside is split across two sections so that it cannot
// end the first one early, e.g. a]]>b becomes <![CDATA[a]]]]><![CDATA[>b]]>.
CString CData(const CString& text) {
  CString body(text);
  body.Replace(u"]]>", u"]]]]><![CDATA[>");
  return CString(u"<![CDATA[") + body + u"]]>";
}

// Only the low 24 bits are kept, and callers prefix ff as the alpha byte, so 0x12345678 is written
// as ff345678.
unsigned Colour(int colour) { return static_cast<unsigned>(colour) & 0xFFFFFFu; }

}  // namespace

CKMLFile::~CKMLFile() {
  if (m_File.IsOpen()) Close();
}

// One system call per small piece made a large export several times slower
// than needed, so pieces are gathered and written in large blocks.
int CKMLFile::Write(const CString& text) {
  if (!m_File.IsOpen()) return 0;
  m_Buffer += text.ToUtf8();
  // Text is held as UTF-8 and written once 64 KiB has gathered; below that, the return value only
  // reports whether an earlier flush failed.
  if (m_Buffer.size() >= 64 * 1024) return Flush();
  return m_Failed ? 0 : 1;
}

int CKMLFile::Flush() {
  // After a failure the buffer is discarded rather than written, so a broken file receives nothing
  // further.
  if (m_Failed) {
    m_Buffer.clear();
    return 0;
  }
  try {
    if (!m_Buffer.empty()) m_File.Write(m_Buffer.data(), static_cast<UINT>(m_Buffer.size()));
  } catch (CFileException* e) {
    e->Delete();
    m_Failed = true;
  }
  m_Buffer.clear();
  return m_Failed ? 0 : 1;
}

int CKMLFile::Open(CString path, int labelOption) {
  // A file that is still open is abandoned without its buffered text or its document end.
  if (m_File.IsOpen()) m_File.Abort();
  m_Buffer.clear();
  m_Failed = false;
  if (!m_File.Open(path, CFile::modeCreate | CFile::modeWrite)) return 0;
  // The document is named after the file: after the last "\" and before the last ".".
  int dot = path.ReverseFind(u'.');
  int slash = path.ReverseFind(u'\\');
  if (path.ReverseFind(u'/') > slash) slash = path.ReverseFind(u'/');
  // Example: \Storage Card\job.v2.kml gives job.v2; a path whose last dot lies before the last
  // separator gives an empty name.
  CString name = dot > slash ? path.Mid(slash + 1, dot - slash - 1) : CString();
  WriteDocumentHeader(name, labelOption);
  return 1;
}

int CKMLFile::Close() {
  if (!m_File.IsOpen()) return 0;
  WriteDocumentEnd();
  // The result is 1 only when every buffered write and the close itself succeeded.
  const bool written = Flush() != 0;
  try {
    m_File.Close();
  } catch (CFileException* e) {
    e->Delete();
    return 0;
  }
  return written ? 1 : 0;
}

int CKMLFile::WriteDocumentHeader(CString name, int labelOption) {
  CString head;
  head.Format(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
              u"<Document>\r\n\t<name>%s</name>\r\n\t<open>1</open>\r\n",
              EscapeMarkup(name));
  Write(head);
  CString style;
  // This is the shared point style: a labelOption of 0 sets the label scale to 0.0, so point
  // labels are drawn at zero size.
  style.Format(u"\t<Style id=\"khStyle\">\r\n\t<IconStyle>\r\n\t<scale>0.6</scale>\r\n"
               u"\t<Icon><href>%s</href></Icon>\r\n\t</IconStyle>\r\n\t<LabelStyle>\r\n\t<scale>%s</scale>\r\n"
               u"\t</LabelStyle>\r\n\t</Style>\r\n",
               kPointIcon, labelOption ? u"0.7" : u"0.0");
  return Write(style);
}

int CKMLFile::WriteDocumentEnd() { return Write(u"</Document>\r\n</kml>\r\n"); }

int CKMLFile::BeginFolder(CString name) {
  CString s;
  s.Format(u"<Folder>\r\n\t<name>%s</name>\r\n", EscapeMarkup(name));
  return Write(s);
}

int CKMLFile::EndFolder() { return Write(u"</Folder>\r\n"); }
int CKMLFile::BeginPlacemark() { return Write(u"\t<Placemark>\r\n"); }
int CKMLFile::EndPlacemark() { return Write(u"\t</Placemark>\r\n"); }

int CKMLFile::WriteName(CString name) {
  CString s;
  s.Format(u"\t<name>%s</name>\r\n", EscapeMarkup(name));
  return Write(s);
}

int CKMLFile::WriteDescription(CString text) {
  if (text.IsEmpty()) return 1;
  CString s;
  s.Format(u"\t<description>%s</description>\r\n", CData(text));
  return Write(s);
}

int CKMLFile::WriteLineStyle(int colour, int width) {
  CString s;
  s.Format(u"%s%s%s%06x%s%s%d%s%s%s", u"\t<Style>\r\n", u"\t<LineStyle>\r\n", u"\t<color>ff", Colour(colour),
           u"</color>\r\n", u"\t<width>", width, u"</width>\r\n", u"\t</LineStyle>\r\n", u"\t</Style>\r\n");
  return Write(s);
}

int CKMLFile::WritePolyStyle(int fillColour, int lineColour) {
  CString s;
  s.Format(u"\t<Style>\r\n\t<PolyStyle>\r\n\t<color>ff%06x</color>\r\n\t<colorMode>random</colorMode>",
           Colour(fillColour));
  // A zero fill colour also turns the fill off, leaving only the outline; WritePlacemark always
  // passes 0, so areas come out as outlines in the placemark colour.
  if (fillColour == 0) s += u"<fill>0</fill>";
  s.AppendFormat(u"\t</PolyStyle>\r\n\t<LineStyle>\r\n\t<color>ff%06x</color>\r\n\t<width>2</width>\r\n"
                 u"\t</LineStyle>\r\n\t</Style>\r\n",
                 Colour(lineColour));
  return Write(s);
}

int CKMLFile::BeginLineString() {
  return Write(u"\t<LineString>\r\n\t<tessellate>0</tessellate>\r\n\t<altitudeMode>clampedToGround</altitudeMode>"
               u"\r\n\t<coordinates>\r\n");
}

int CKMLFile::EndLineString() { return Write(u"\t</coordinates>\r\n\t</LineString>\r\n"); }

int CKMLFile::BeginPolygon() {
  return Write(u"\t<Polygon>\r\n\t<tessellate>1</tessellate>\r\n\t<outerBoundaryIs>\r\n\t<LinearRing>\r\n"
               u"\t<coordinates>\r\n");
}

int CKMLFile::EndPolygon() {
  return Write(u"\t</coordinates>\r\n\t</LinearRing>\r\n\t</outerBoundaryIs>\r\n\t</Polygon>\r\n");
}

int CKMLFile::BeginPoint(int colour) {
  CString s;
  s.Format(u"%s%s%s%s%06x%s%s%s%s%s", u"\t<styleUrl>#khStyle</styleUrl>\r\n", u"\t<Style>\r\n",
           u"\t<IconStyle>\r\n", u"\t<color>ff", Colour(colour), u"</color>\r\n", u"\t</IconStyle>\r\n",
           u"\t</Style>\r\n", u"\t<Point>\r\n", u"\t<coordinates>\r\n");
  return Write(s);
}

// Icon points carry their own style, with a fixed colour and a zero label scale, and do not use
// khStyle.
int CKMLFile::BeginIconPoint(CString iconUrl) {
  CString s;
  s.Format(u"\t<Style>\t<IconStyle>\r\n\t<scale>0.6</scale>\r\n\t<color>fff0ff0f</color>\r\n"
           u"\t<Icon><href>%s</href></Icon>\r\n\t</IconStyle>\t<LabelStyle>\r\n\t<scale>0.0</scale>\r\n"
           u"\t</LabelStyle>\r\n\t</Style>\r\n\t<Point>\r\n\t<coordinates>\r\n",
           EscapeMarkup(iconUrl));
  return Write(s);
}

int CKMLFile::WriteCoordinate(double longitude, double latitude, double height) {
  CString s;
  s.Format(u"\t%.10f,%.10f,%.4f\r\n", longitude, latitude, height);
  return Write(s);
}

int CKMLFile::EndPoint() { return Write(u"\t</coordinates>\r\n\t</Point>\r\n"); }

// Each leg's direction comes from atan2 in degrees, with values below 1e-9 raised by 360; the
// difference is folded into -180..180, e.g. legs at 350 and 10 give -340, which folds to 20.
double CKMLFile::TurnAngle(xyhCoord a, xyhCoord b, xyhCoord c) {
  const double toDeg = 180.0 / 3.14159265358979323846;
  double a1 = std::atan2(b.x - a.x, b.y - a.y) * toDeg;
  if (a1 < 1e-9) a1 += 360.0;
  double a2 = std::atan2(c.x - b.x, c.y - b.y) * toDeg;
  if (a2 < 1e-9) a2 += 360.0;
  double d = a2 - a1;
  if (d < -180.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  return d;
}

void CKMLFile::WriteVertexFolder(KmlPlacemark* p, bool closed) {
  const INT_PTR n = p->coordinates.GetSize();
  BeginFolder(p->name + u"节点");
  double running = 0.0;
  // Vertices are numbered from 1. Vertex 1 gets only its name and point; each later vertex gets
  // the span from the previous vertex and the running total, e.g. spans of 10 m and 15 m give 25 m
  // at vertex 3.
  for (INT_PTR j = 1; j <= n; ++j) {
    const xyhCoord& v = p->coordinates[j - 1];
    BeginPlacemark();
    CString name;
    name.Format(u"%d", static_cast<int>(j));
    WriteName(name);
    if (j >= 2) {
      const xyhCoord& prev = p->coordinates[j - 2];
      double span = CalcSpatialDistanceBLH(prev.x, prev.y, prev.h, v.x, v.y, v.h, FALSE);
      running += span;
      CString text;
      text.Format(u"序号:%d<br /> \r\n\t档距:%.4fm(%d-%d)<br /> \r\n\t里程:%.4fm", static_cast<int>(j), span,
                  static_cast<int>(j - 1), static_cast<int>(j), running);
      // Interior vertices get the turn through the next vertex; on a closed ring the last vertex
      // turns through vertex 1, e.g. 3->4->1 when n is 4.
      if (j <= n - 1) {
        double angle = TurnAngle(prev, v, p->coordinates[j]);
        text.Format(u"%s<br /> \r\n\t转角:%s(%d->%d->%d)", CString(text), AngleToString(angle, 1, 2),
                    static_cast<int>(j - 1), static_cast<int>(j), static_cast<int>(j + 1));
      } else if (closed && n >= 2) {
        double angle = TurnAngle(prev, v, p->coordinates[0]);
        text.Format(u"%s<br /> \r\n\t转角:%s(%d->%d->%d)", CString(text), AngleToString(angle, 1, 2),
                    static_cast<int>(n - 1), static_cast<int>(n), 1);
      }
      WriteDescription(text);
    }
    BeginPoint(p->colour);
    WriteCoordinate(v.y, v.x, v.h);
    EndPoint();
    EndPlacemark();
  }
  EndFolder();
}

void CKMLFile::WritePlacemark(KmlPlacemark* p) {
  if (!p) return;
  const INT_PTR n = p->coordinates.GetSize();
  switch (p->type) {
    // Type 0 writes one point placemark per coordinate, all with the same name and description.
    case 0:
      for (INT_PTR i = 0; i < n; ++i) {
        const xyhCoord& v = p->coordinates[i];
        BeginPlacemark();
        WriteName(p->name);
        WriteDescription(p->description);
        BeginPoint(p->colour);
        WriteCoordinate(v.y, v.x, v.h);
        EndPoint();
        EndPlacemark();
      }
      break;
    case 1: {
      BeginPlacemark();
      WriteName(p->name);
      // A two-point line gets its span appended to the placemark's own description, so the
      // caller's record keeps the added text.
      if (n == 2) {
        const xyhCoord& a = p->coordinates[0];
        const xyhCoord& b = p->coordinates[1];
        p->description.AppendFormat(u"\r\n\t档距:%.4fm", CalcSpatialDistanceBLH(a.x, a.y, a.h, b.x, b.y, b.h, FALSE));
      }
      WriteDescription(p->description);
      WriteLineStyle(p->colour, 2);
      BeginLineString();
      for (INT_PTR i = 0; i < n; ++i) WriteCoordinate(p->coordinates[i].y, p->coordinates[i].x, p->coordinates[i].h);
      EndLineString();
      EndPlacemark();
      // Lines of three or more points also get a vertex folder, and areas always get one.
      if (n >= 3) WriteVertexFolder(p, false);
      break;
    }
    case 2: {
      BeginPlacemark();
      WriteName(p->name);
      WriteDescription(p->description);
      WritePolyStyle(0, p->colour);
      BeginPolygon();
      for (INT_PTR i = 0; i < n; ++i) WriteCoordinate(p->coordinates[i].y, p->coordinates[i].x, p->coordinates[i].h);
      // The ring is closed by repeating the first coordinate when it has more than two points.
      if (n > 2) WriteCoordinate(p->coordinates[0].y, p->coordinates[0].x, p->coordinates[0].h);
      EndPolygon();
      EndPlacemark();
      WriteVertexFolder(p, true);
      break;
    }
    // Type 3 writes a camera icon at the first coordinate; an empty list writes nothing, and any
    // other type is skipped.
    case 3:
      if (n < 1) break;
      BeginPlacemark();
      WriteName(p->name);
      WriteDescription(p->description);
      BeginIconPoint(kCameraIcon);
      WriteCoordinate(p->coordinates[0].y, p->coordinates[0].x, p->coordinates[0].h);
      EndPoint();
      EndPlacemark();
      break;
    default:
      break;
  }
}
