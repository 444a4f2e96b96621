// Collected features as a DXF drawing written as text: polylines for lines
// and areas, points, and label texts stacked under each feature. Two
// variants: east in group 10 with the label options, or north in group 10.
#include <cmath>
#include <memory>
#include <set>

#include "project/PointManage.h"

namespace {

// Label option bits of the label options dialog.
enum DxfLabel : int {
  // Bits of the labelFlags argument of the east-first variant; the north-first variant ignores
  // them.
  kLabel1 = 0x01,
  kLabel2 = 0x02,
  kLength = 0x04,
  kAreaSquareMetres = 0x08,
  kAreaHectares = 0x10,
  kVertexNumbers = 0x20,  // offered by the dialog, drawn by nobody
  kAreaMu = 0x40,
  kHeight = 0x80,
};

// Every piece goes out in the device's code page as it is written.
class DxfOut {
 public:
  // modeCreate truncates an existing file. Each piece is converted on its own, and an empty
  // conversion writes nothing.
  bool Open(const CString& path) { return file_.Open(path, CFile::modeCreate | CFile::modeWrite) != FALSE; }
  void Put(const CString& text) {
    std::string bytes = text.ToAnsi();
    if (!bytes.empty()) file_.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  }
  void Close() { file_.Close(); }
  // Closes the file with Abort when it is still open on an exit that skipped Close, such as a file
  // exception, so the destructor does not throw.
  ~DxfOut() {
    if (file_.IsOpen()) file_.Abort();
  }

 private:
  CFile file_;
};

struct RingPoint {
  double north, east;
};

// The sum of segment lengths, 0 for fewer than two points. For example, (0,0) to (3,4) gives 5.
// Area rings are closed before the call, so their length includes the closing side.
double ChainLength(const std::vector<RingPoint>& ring) {
  double length = 0.0;
  for (size_t i = 1; i < ring.size(); ++i)
    length += std::hypot(ring[i].north - ring[i - 1].north, ring[i].east - ring[i - 1].east);
  return length;
}

// A label is one DXF value line: a line break inside it would end the value.
CString OneLine(CString text) {
  text.Replace(u"\r", u" ");
  text.Replace(u"\n", u" ");
  return text;
}

// With xy set, north is passed first and east second; otherwise east comes first.
CString Triple(bool xy, double north, double east, double z) {
  return xy ? CPointManage::FormatDxfXYZ(north, east, z) : CPointManage::FormatDxfXYZ(east, north, z);
}

void DxfError() { MessageBox(nullptr, u"DXF导出过程出错!", u"Error", MB_OK | MB_ICONSTOP); }

}  // namespace

// East-first drawing with the caller's label options.
int CPointManage::ExportEntitiesDxfPolyline(CString path, int labelFlags) {
  return WriteEntitiesDxf(path, false, labelFlags);
}

// North-first drawing. It always labels with LabelValue1, length and square-metre area, whatever
// the flags.
int CPointManage::ExportEntitiesDxf(CString path) { return WriteEntitiesDxf(path, true, 0); }

int CPointManage::WriteEntitiesDxf(CString path, bool xy, int flags) {
  // A declined overwrite returns 0 with nothing written.
  if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
    CString question;
    question.Format(u"文件%s已经存在，是否覆盖？", path);
    if (MessageBox(nullptr, question, u"Warning", MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
  }
  // LoadEntitiesOfType needs the index list loaded first.
  if (!LoadEntityIndex()) return 0;
  DxfOut out;
  if (!out.Open(path)) return 0;
  // Closes and deletes the partial file and tells the user. It is used only before the first
  // write.
  auto failed = [&]() {
    out.Close();
    DeleteFile(path);
    DxfError();
    return 0;
  };

  // On an empty index the aggregates are NULL, which read back as 0.
  double range[4] = {0, 0, 0, 0};  // bottom, top, left, right
  // One slot per index position. Each type's load fills only that type's positions, so moving the
  // non-null entries merges every type into one list.
  std::vector<std::unique_ptr<CEntity>> features(static_cast<size_t>(m_EntityIndexList.GetSize()));
  try {
    CString sql;
    sql.Format(u"select %s from EntityIndex;", u"MIN(Range_Bottom), MAX(Range_Top), MIN(Range_Left), MAX(Range_Right)");
    CppSQLite3Query q = Query(sql);
    if (!q.eof())
      for (int i = 0; i < 4; ++i) range[i] = pointmanage::Real(q, i);
  } catch (CppSQLite3Exception&) {
    return failed();
  }
  // The features of each type in one pass over its tables.
  std::set<std::u16string> types;
  for (INT_PTR i = 0; i < m_EntityIndexList.GetSize(); ++i) {
    const CString& name = m_EntityIndexList[i].EntityName;
    if (!name.IsEmpty() && types.insert(name.GetString()).second) {
      std::vector<std::unique_ptr<CEntity>> ofType;
      if (!LoadEntitiesOfType(name, ofType)) return failed();
      for (size_t k = 0; k < ofType.size() && k < features.size(); ++k)
        if (ofType[k]) features[k] = std::move(ofType[k]);
    }
  }

  // The xy variant takes X from bottom and top and Y from left and right, matching its north-first
  // coordinates; the other variant swaps them.
  const double minX = xy ? range[0] : range[2], maxX = xy ? range[1] : range[3];
  const double minY = xy ? range[2] : range[0], maxY = xy ? range[3] : range[1];
  CString extents, limits, head;
  extents.Format(u"9\r\n$EXTMIN\r\n10\r\n%.4f\r\n20\r\n%.4f\r\n9\r\n$EXTMAX\r\n10\r\n%.4f\r\n20\r\n%.4f\r\n", minX,
                 minY, maxX, maxY);
  limits.Format(u"%s9\r\n$LIMMIN\r\n10\r\n%.10f\r\n20\r\n%.10f\r\n9\r\n$LIMMAX\r\n10\r\n%.10f\r\n20\r\n%.10f\r\n",
                extents, minX, minY, maxX, maxY);
  // The extents use 4 decimals and the limits 10; the header is followed by the opening of the
  // ENTITIES section.
  head.Format(u"0\r\nSECTION\r\n2\r\nHEADER\r\n%s0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n", limits);
  try {
    out.Put(head);

    for (INT_PTR i = 0; i < m_EntityIndexList.GetSize(); ++i) {
      const EntityIndexData& x = m_EntityIndexList[i];
      const CEntity* e = features[static_cast<size_t>(i)].get();
      if (x.EntityName.IsEmpty() || x.EntityID < 0 || !e) continue;
      const int type = e->m_Head.Type;
      std::vector<CString> texts;
      double labelNorth = 0.0, labelEast = 0.0, labelZ = 0.0;
      bool hasLabelPlace = false;
      if (type == 1 || type == 2) {
        // Lines get colour 3 and areas colour 4; group 70 is 0 for an open line and 1 for a closed
        // area.
        const char16_t* colour = type == 1 ? u"3" : u"4";
        CString s;
        s.Format(
            u"  0\r\nPOLYLINE\r\n  8\r\n0\r\n 62\r\n     %s\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n "
            u"30\r\n0.0\r\n"
            u" 70\r\n     %s\r\n",
            colour, type == 1 ? u"0" : u"1");
        out.Put(s);
        std::vector<RingPoint> ring;
        for (INT_PTR k = 0; k < e->m_Vertices.GetSize(); ++k) {
          const PointGPSData* v = e->m_Vertices[k];
          if (!v) continue;
          s.Format(u"  0\r\nVERTEX\r\n  8\r\n0\r\n 62\r\n     %s\r\n%s", colour,
                   Triple(xy, v->North, v->East, v->Height));
          out.Put(s);
          ring.push_back({v->North, v->East});
        }
        s.Format(u"  0\r\nSEQEND\r\n  8\r\n0\r\n 62\r\n     %s\r\n", colour);
        out.Put(s);
        // A feature without vertices has no place for its labels.
        if (ring.empty()) continue;
        hasLabelPlace = true;
        // A line's labels sit on its middle vertex (5 vertices give index 2). An area's sit at the
        // centre of its bounding box, and the ring is closed so ChainLength includes the last
        // side.
        if (type == 1) {
          labelNorth = ring[ring.size() / 2].north;
          labelEast = ring[ring.size() / 2].east;
        } else {
          ring.push_back(ring.front());
          double n0 = ring[0].north, n1 = n0, e0 = ring[0].east, e1 = e0;
          for (const RingPoint& p : ring) {
            n0 = std::min(n0, p.north), n1 = std::max(n1, p.north);
            e0 = std::min(e0, p.east), e1 = std::max(e1, p.east);
          }
          labelNorth = (n0 + n1) * 0.5;
          labelEast = (e0 + e1) * 0.5;
        }
        const double length = ChainLength(ring);
        // The feature's own area routine, as the index and the Shapefile
        // fields have it: products of whole grid coordinates lose its last
        // printed digit.
        const double area = type == 2 ? e->GetArea() : 0.0;
        CString label;
        if (!xy) {
          // Labels join with "/". With flags 0x03 and labels "A" and "B" the result is "A/B"; with
          // only the second label set it is "B".
          if ((flags & kLabel1) && !x.LabelValue1.IsEmpty()) label = x.LabelValue1;
          if ((flags & kLabel2) && !x.LabelValue2.IsEmpty()) label += (label.IsEmpty() ? u"" : u"/") + x.LabelValue2;
        } else {
          label = x.LabelValue1;
        }
        if (!label.IsEmpty()) texts.push_back(label);
        CString t;
        if (xy || (flags & kLength)) {
          t.Format(u"Length(m):%.4f", length);
          texts.push_back(t);
        }
        if (type == 2) {
          if (xy || (flags & kAreaSquareMetres)) {
            t.Format(u"Area(sq.m.):%.4f", area);
            texts.push_back(t);
          }
          if (!xy && (flags & kAreaHectares)) {
            // 1 ha is 10,000 sq m and 1 mu is about 666.67 sq m, so 10,000 sq m prints as 1 ha and
            // 15 mu.
            t.Format(u"Area(ha.):%.4f", area * 0.0001);
            texts.push_back(t);
          }
          if (!xy && (flags & kAreaMu)) {
            t.Format(u"Area(mu):%.4f", area * 0.0015);
            texts.push_back(t);
          }
        }
      } else if (type == 0) {
        // A point feature is drawn at its first non-null vertex. Only points carry their height
        // into the label Z; polyline labels stay at 0.
        const PointGPSData* v = nullptr;
        for (INT_PTR k = 0; k < e->m_Vertices.GetSize() && !v; ++k) v = e->m_Vertices[k];
        if (!v) continue;
        CString s;
        s.Format(u"0\r\nPOINT\r\n  8\r\n0\r\n 62\r\n     %s1\r\n  6\r\nCONTINUOUS\r\n%s", u"1",
                 Triple(xy, v->North, v->East, v->Height));
        out.Put(s);
        hasLabelPlace = true;
        labelNorth = v->North, labelEast = v->East, labelZ = v->Height;
        CString label;
        if (!xy) {
          if ((flags & kLabel1) && !x.LabelValue1.IsEmpty()) label = x.LabelValue1;
          if ((flags & kLabel2) && !x.LabelValue2.IsEmpty()) label += (label.IsEmpty() ? u"" : u"/") + x.LabelValue2;
          if (flags & kHeight) {
            CString h;
            h.Format(u"%.4f", v->Height);
            label += (label.IsEmpty() ? u"" : u"/") + h;
          }
        } else {
          label = x.LabelValue1;
        }
        if (!label.IsEmpty()) texts.push_back(label);
      }
      if (!hasLabelPlace) continue;
      // Texts stack downwards in the drawing, whichever axis holds north.
      double drawX = xy ? labelNorth : labelEast;
      double drawY = xy ? labelEast : labelNorth;
      for (const CString& text : texts) {
        CString s, triple;
        triple.Format(u"  10\r\n%.4f\r\n  20\r\n%.4f\r\n  30\r\n%.4f\r\n", drawX, drawY, labelZ);
        s.Format(u"0\r\nTEXT\r\n8\r\n0\r\n6\r\nCONTINUOUS\r\n%s40\r\n%.2f\r\n50\r\n0.000000\r\n1\r\n%s\r\n", triple,
                 1.0, OneLine(text));
        out.Put(s);
        drawY -= 1.15;
      }
    }
    out.Put(u"  0\r\nENDSEC\r\n0\r\nEOF\r\n");
    out.Close();
  } catch (CFileException* e) {
    e->Delete();
    return 0;
  }
  return 1;
}
