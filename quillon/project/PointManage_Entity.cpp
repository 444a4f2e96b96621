// Collected features in the data file: the EntityIndex row, the attribute
// row of the type's table and the vertices with their fixes, written,
// rewritten and read back.
#include <map>

#include "common/TextHelpers.h"
#include "gis/EntityDictionary.h"
#include "project/PointManage.h"

using pointmanage::Int;
using pointmanage::Text;

namespace {

// Local wall-clock time as "2024-03-05 08:07:09" style text, zero-padded to two digits; AddEntity
// writes it as both the creation and the update time of a new index row.
CString LocalTimeText() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  CString s;
  s.Format(u"%d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return s;
}

// A numeric value as it goes into a statement: the number as typed, 0 when
// empty, and anything else as quoted text (never as SQL of its own).
CString NumericLiteral(const CString& value) {
  // Trace " -12.5e3 ": it is trimmed, the sign is skipped, three digits and the point are read,
  // and the exponent is taken, so i reaches n and the text goes in bare. "-" and "." have no
  // digits, so they are quoted, and so is "1e" (see the exponent rule below).
  CString v(value);
  v.Trim();
  if (v.IsEmpty()) return u"0";
  int i = 0;
  const int n = v.GetLength();
  if (v[i] == u'-' || v[i] == u'+') ++i;
  int digits = 0;
  while (i < n && v[i] >= u'0' && v[i] <= u'9') ++i, ++digits;
  if (i < n && v[i] == u'.') {
    ++i;
    while (i < n && v[i] >= u'0' && v[i] <= u'9') ++i, ++digits;
  }
  // The exponent is consumed only when at least one digit follows it. For "1e" or "2E+", i stays
  // on the 'e', so i != n and the value falls through to the quoted form.
  if (digits > 0 && i < n && (v[i] == u'e' || v[i] == u'E')) {
    int j = i + 1;
    if (j < n && (v[j] == u'-' || v[j] == u'+')) ++j;
    const int start = j;
    while (j < n && v[j] >= u'0' && v[j] <= u'9') ++j;
    if (j > start) i = j;
  }
  if (digits > 0 && i == n) return v;
  return CString(u"'") + CPointManage::Quote(v) + u"'";
}

// The name is trimmed on a copy, so the head keeps its spacing. EntityID 0 passes; only negative
// identifiers are refused.
bool ValidHead(const CEntity* e) {
  return e && !CString(e->m_Head.EntityName).Trim().IsEmpty() && e->m_Head.EntityID >= 0;
}

}  // namespace

// AddEntity, UpdateEntity and FeatureFromRow all filter attributes by this same test. That keeps
// the position of each value in a row matched to its attribute's position in the list, so changing
// this set changes the column layout each of them assumes.
BOOL CPointManage::HasValueColumn(int type) {
  switch (type) {
    case ATTRIBUTE_TYPE_MENU:
    case ATTRIBUTE_TYPE_NUMERIC:
    case ATTRIBUTE_TYPE_TEXT:
    case ATTRIBUTE_TYPE_DATE:
    case ATTRIBUTE_TYPE_TIME:
    case ATTRIBUTE_TYPE_FILE:
    case ATTRIBUTE_TYPE_STEPMENU:
      return TRUE;
    default:
      return FALSE;
  }
}

// Trace: Type 1, LabelValue1 empty, LabelValue2 "Road", index 3 gives "L_Road_3". Any type other
// than 1 or 2, point features included, gets "P_".
CString CPointManage::VertexName(const EntityIndexData& head, int index) {
  CString prefix = head.LabelValue1;
  if (prefix.IsEmpty()) prefix = head.LabelValue2;
  if (prefix.IsEmpty()) prefix = head.EntityName;
  CString name;
  if (head.Type == 1)
    name.Format(u"L_%s_%d", prefix, index);
  else if (head.Type == 2)
    name.Format(u"S_%s_%d", prefix, index);
  else
    name.Format(u"P_%s_%d", prefix, index);
  return name;
}

// The position counts null entries too, so a null second vertex leaves no "_2" name. NAME and
// EntityID are written into the caller's vertex objects. Rows added before a failure stay; the
// callers' savepoint undoes them. The GPS statement text is not used.
BOOL CPointManage::InsertVertices(CEntity* e) {
  const EntityIndexData& h = e->m_Head;
  for (INT_PTR i = 0; i < e->m_Vertices.GetSize(); ++i) {
    PointGPSData* v = e->m_Vertices[i];
    if (!v) continue;
    v->NAME = VertexName(h, static_cast<int>(i + 1));
    v->EntityID = h.EntityID;
    if (!AddPoint(*v)) return FALSE;
    CString statement;
    if (v->pGPSCoordinate && !AddGPSCoordinate(*v->pGPSCoordinate, statement)) return FALSE;
  }
  return TRUE;
}

// The attribute row starts with NULL for the first column and EntityID for the second, then one
// value per attribute with a column. Numeric values pass through NumericLiteral, and every other
// kind goes in as quoted text.
BOOL CPointManage::AddEntity(CEntity* e) {
  if (!IsOpen() || !ValidHead(e)) return FALSE;
  EntityIndexData& h = e->m_Head;
  CString values;
  values.Format(u"NULL, %ld", static_cast<long>(h.EntityID));
  for (INT_PTR k = 0; k < e->m_Attributes.GetSize(); ++k) {
    const CEntityAttribute* a = e->m_Attributes[k];
    if (!a || !HasValueColumn(a->GetType())) continue;
    if (a->GetType() == ATTRIBUTE_TYPE_NUMERIC)
      values.AppendFormat(u", %s", NumericLiteral(a->GetValue()));
    else
      values.AppendFormat(u", '%s'", Quote(a->GetValue()));
  }
  // Called before the index row and the vertex names are built, because both read LabelValue1 and
  // LabelValue2.
  e->UpdateLabelValues();
  const CString now = LocalTimeText();
  RangeData r;
  e->GetRange(r);
  const double area = e->GetArea();
  const double length = e->GetLength();

  // Everything is computed before the savepoint is opened. Any return below without Release lets
  // the guard's destructor undo the index row, the attribute row and the vertices already written.
  Savepoint guard(*this);
  if (!guard.IsActive()) return FALSE;
  CString index;
  // The range goes in as MinY, MaxY, MaxX, MinX, the same order in which UpdateEntity assigns
  // Range_Left, Range_Right, Range_Top and Range_Bottom.
  index.Format(
      u"insert into [EntityIndex] values(NULL, %ld, '%s', %d, '%s', '%s', '%s', '%s', %.6f, %.6f, %.6f, %.6f, "
      u"%.6f, %.6f);",
      static_cast<long>(h.EntityID), Quote(h.EntityName), h.Type, Quote(h.LabelValue1), Quote(h.LabelValue2), now, now,
      r.MinY, r.MaxY, r.MaxX, r.MinX, length, area);
  CString row;
  // The table name is "Entity_" plus the type name, passed through QuoteIdentifier so that names
  // with spaces or "]" stay one identifier.
  row.Format(u"insert into %s values(%s);", QuoteIdentifier(u"Entity_" + h.EntityName), values);
  if (!Execute(index) || !Execute(row)) return FALSE;
  if (!InsertVertices(e)) return FALSE;
  return guard.Release();
}

// Unlike AddEntity, every value goes in as quoted text, numbers included, and an empty or blank
// number becomes '0'.
BOOL CPointManage::UpdateEntity(CEntity* e) {
  if (!IsOpen() || !ValidHead(e)) return FALSE;
  EntityIndexData& h = e->m_Head;
  CString clause;
  for (INT_PTR k = 0; k < e->m_Attributes.GetSize(); ++k) {
    const CEntityAttribute* a = e->m_Attributes[k];
    if (!a || !HasValueColumn(a->GetType())) continue;
    CString value = a->GetValue();
    if (a->GetType() == ATTRIBUTE_TYPE_NUMERIC) {
      value.Trim();
      if (value.IsEmpty()) value = u"0";
    }
    if (!clause.IsEmpty()) clause += u", ";
    clause.AppendFormat(u"%s='%s'", QuoteIdentifier(a->GetName()), Quote(value));
  }
  // A type with no value columns leaves the SET list empty, so there is no statement to run and
  // the update reports FALSE.
  if (clause.IsEmpty()) return FALSE;
  e->UpdateLabelValues();
  // Perimeter and Area are stored back into the caller's head, which AddEntity does not do.
  h.Perimeter = e->GetLength();
  h.Area = e->GetArea();
  RangeData r;
  e->GetRange(r);
  const CString now = LocalTimeText();

  Savepoint guard(*this);
  if (!guard.IsActive()) return FALSE;
  CString row, index, points;
  row.Format(u"update %s set %s where EntityID = %ld;", QuoteIdentifier(u"Entity_" + h.EntityName), clause,
             static_cast<long>(h.EntityID));
  index.Format(
      u"update [EntityIndex] set LabelValue1='%s', LabelValue2='%s', Range_Left=%.12f, Range_Right=%.12f, "
      u"Range_Top=%.12f, Range_Bottom=%.12f, UpdateTime='%s', Perimeter=%.6f, Area=%.6f where EntityID = %ld and "
      u"EntityName='%s';",
      Quote(h.LabelValue1), Quote(h.LabelValue2), r.MinY, r.MaxY, r.MaxX, r.MinX, now, h.Perimeter, h.Area,
      static_cast<long>(h.EntityID), Quote(h.EntityName));
  // Vertices are rewritten, not compared: every Point row of the identifier is deleted, then each
  // vertex's GPS row by its ID, and then everything is inserted again. Vertices without a fix have
  // no GPS row to delete.
  points.Format(u"delete from [Point] where EntityID=%ld;", static_cast<long>(h.EntityID));
  if (!Execute(row) || !Execute(index) || !Execute(points)) return FALSE;
  for (INT_PTR i = 0; i < e->m_Vertices.GetSize(); ++i) {
    const PointGPSData* v = e->m_Vertices[i];
    if (!v || !v->pGPSCoordinate) continue;
    CString sql;
    sql.Format(u"delete from [GPSCoordinate] where ID='%s';", Quote(v->pGPSCoordinate->ID));
    AppendTextFile(u"Debug_PointManage.txt", sql + u"\r\n", FALSE);
    if (!Execute(sql)) return FALSE;
  }
  // The same names as a new feature's, so an edit keeps them apart.
  if (!InsertVertices(e)) return FALSE;
  return guard.Release();
}

// An exact, case-sensitive match on the type name; the first match in dictionary order wins.
CEntity* CPointManage::FindEntityType(const CString& name) const {
  if (!m_pDictionary) return nullptr;
  for (INT_PTR i = 0; i < m_pDictionary->m_Entities.GetSize(); ++i) {
    CEntity* t = m_pDictionary->m_Entities[i];
    if (t && t->m_Head.EntityName == name) return t;
  }
  return nullptr;
}

// The caller owns the new feature. EntityID comes from column 1 and is 0 on a short row; values
// are taken from column 2 in attribute order. A row with fewer columns than value attributes
// yields a feature with fewer attributes.
CEntity* CPointManage::FeatureFromRow(const CEntity& type, const std::vector<CString>& row) const {
  auto* e = new CEntity;
  e->m_Head.EntityName = type.m_Head.EntityName;
  e->m_Head.Note = type.m_Head.Note;
  e->m_Head.Type = type.m_Head.Type;
  e->StylePoint = type.StylePoint;
  e->StyleLine = type.StyleLine;
  e->StylePlane = type.StylePlane;
  e->LABEL1 = type.LABEL1;
  e->LABEL2 = type.LABEL2;
  e->m_Head.EntityID = row.size() > 1 ? _ttoi(row[1]) : 0;
  size_t column = 2;
  for (INT_PTR k = 0; k < type.m_Attributes.GetSize(); ++k) {
    const CEntityAttribute* d = type.m_Attributes[k];
    if (!d || !HasValueColumn(d->GetType())) continue;
    if (column >= row.size()) break;
    CEntityAttribute* a = d->CopyDefinition();
    a->SetValue(row[column++]);
    e->m_Attributes.Add(a);
  }
  return e;
}

CEntity* CPointManage::LoadEntityAttributes(CString typeName, long entityID) {
  typeName.Trim();
  if (typeName.IsEmpty() || entityID < 0) return nullptr;
  CString sql;
  sql.Format(u"select * from %s where EntityID=%ld;", QuoteIdentifier(u"Entity_" + typeName), entityID);
  return ReadEntity(typeName, sql);
}

// Only the first row of the query is used. When the type is missing from the dictionary, the row
// is read but the result is null. The fixes are loaded after the vertex query, outside its try
// block.
CEntity* CPointManage::ReadEntity(CString typeName, CString sql) {
  if (!IsOpen() || !m_pDictionary) return nullptr;
  std::vector<CString> row;
  try {
    CppSQLite3Query q = Query(sql);
    if (q.eof()) return nullptr;
    for (int c = 0; c < q.numFields(); ++c) row.push_back(Text(q, c));
  } catch (CppSQLite3Exception&) {
    MessageBox(nullptr, u"获取要是－查找记录出错!", u"Error", MB_OK | MB_ICONERROR);
    return nullptr;
  }
  const CEntity* type = FindEntityType(typeName);
  if (!type) return nullptr;
  CEntity* e = FeatureFromRow(*type, row);
  try {
    CString points;
    points.Format(u"select * from Point where EntityID=%ld;", static_cast<long>(e->m_Head.EntityID));
    CppSQLite3Query q = Query(points);
    for (; !q.eof(); q.nextRow()) {
      auto* v = new PointGPSData;
      ReadPoint(q, *v, 13);
      e->m_Vertices.Add(v);
    }
  } catch (CppSQLite3Exception&) {
    delete e;
    return nullptr;
  }
  for (INT_PTR i = 0; i < e->m_Vertices.GetSize(); ++i) {
    PointGPSData* v = e->m_Vertices[i];
    if (!v->GPSID.IsEmpty()) v->pGPSCoordinate = LoadGPSCoordinate(v->GPSID);
  }
  return e;
}

CEntity* CPointManage::LoadEntity(long entityId) {
  if (!IsOpen()) return nullptr;
  CString name;
  try {
    CString sql;
    // The type name is column 2 of the index row. No row, or an empty name, gives null.
    sql.Format(u"select * from EntityIndex where EntityID='%ld';", entityId);
    CppSQLite3Query q = Query(sql);
    if (!q.eof()) name = Text(q, 2);
  } catch (CppSQLite3Exception&) {
    return nullptr;
  }
  if (name.IsEmpty()) return nullptr;
  return LoadEntityAttributes(name, entityId);
}

// Two queries per type replace one per feature: the type's table keyed by EntityID, and the Point
// rows of every index entry of that name, grouped by EntityID. The loop then pushes exactly one
// entry per m_EntityIndexList position. When the type is not in the dictionary, every entry is
// null and the result is still TRUE.
BOOL CPointManage::LoadEntitiesOfType(const CString& typeName, std::vector<std::unique_ptr<CEntity>>& out) {
  out.clear();
  if (!IsOpen()) return FALSE;
  const CEntity* type = FindEntityType(typeName);
  std::map<long, std::vector<CString>> rows;
  std::map<long, std::vector<PointGPSData*>> vertices;
  auto dropVertices = [&vertices] {
    for (auto& [id, list] : vertices)
      for (PointGPSData* v : list) delete v;
  };
  if (type) {
    try {
      CppSQLite3Query q = Query(u"select * from " + QuoteIdentifier(u"Entity_" + typeName) + u";");
      for (; !q.eof(); q.nextRow()) {
        const long id = Int(q, 1);
        if (rows.count(id)) continue;  // the first row of an identifier, as a lookup finds it
        std::vector<CString>& row = rows[id];
        for (int c = 0; c < q.numFields(); ++c) row.push_back(Text(q, c));
      }
      CString sql;
      sql.Format(u"select * from Point where EntityID in (select EntityID from EntityIndex where EntityName='%s');",
                 Quote(typeName));
      CppSQLite3Query p = Query(sql);
      for (; !p.eof(); p.nextRow()) {
        auto* v = new PointGPSData;
        ReadPoint(p, *v, 13);
        vertices[v->EntityID].push_back(v);
      }
    } catch (CppSQLite3Exception&) {
      // Only the vertices are heap-owned at this point. The rows are plain values and free
      // themselves.
      dropVertices();
      return FALSE;
    }
  }
  std::map<long, int> listed;
  // Counts how often each identifier appears in the whole index list, any type, so the hand-over
  // below can tell whether listings remain.
  for (INT_PTR i = 0; i < m_EntityIndexList.GetSize(); ++i) ++listed[m_EntityIndexList[i].EntityID];
  for (INT_PTR i = 0; i < m_EntityIndexList.GetSize(); ++i) {
    const EntityIndexData& x = m_EntityIndexList[i];
    if (!type || x.EntityName != typeName || x.EntityID < 0) {
      out.emplace_back();
      continue;
    }
    auto row = rows.find(x.EntityID);
    if (row == rows.end()) {
      out.emplace_back();
      continue;
    }
    std::unique_ptr<CEntity> e(FeatureFromRow(*type, row->second));
    auto list = vertices.find(e->m_Head.EntityID);
    if (list != vertices.end()) {
      // The vertices go to the feature; a feature listed again in the index
      // gets copies.
      const bool again = --listed[x.EntityID] > 0;
      for (PointGPSData* v : list->second) e->m_Vertices.Add(again ? new PointGPSData(*v) : v);
      if (!again) list->second.clear();
    }
    out.push_back(std::move(e));
  }
  dropVertices();
  return TRUE;
}
