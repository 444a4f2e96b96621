// The features of one type as delimited text laid out by a user-defined
// format: attribute values, perimeter and area, one line per vertex.
#include <cmath>
#include <map>
#include <memory>

#include "common/AngleText.h"
#include "project/PointManage.h"

namespace {

// The items of a format text: split at the whole separator text, trimmed,
// empty ones dropped, at most 1,000.
std::vector<CString> FeatureFormatItems(const CString& text, const CString& separator) {
  std::vector<CString> items;
  auto add = [&items](CString item) {
    item.Trim();
    if (!item.IsEmpty()) items.push_back(item);
  };
  if (separator.IsEmpty()) {
    add(text);
    return items;
  }
  int start = 0;
  for (int pieces = 0; pieces < 1000; ++pieces) {
    const int at = text.Find(separator, start);
    if (at < 0) {
      add(text.Mid(start));
      break;
    }
    add(text.Mid(start, at - start));
    start = at + separator.GetLength();
  }
  return items;
}

CString Fixed4(double v) {
  CString s;
  s.Format(u"%.4f", v);
  return s;
}

// The text of a cascaded-list value: each level's value and step title.
CString CascadeText(const CEntityAttribute& a) {
  const auto* menu = dynamic_cast<const CEntityAttribute_StepRelationShipMenu*>(&a);
  CString level[5];
  CPointManage::SplitAttributeValue(a.GetValue(), level[0], level[1], level[2], level[3], level[4]);
  CString title[5];
  if (menu)
    for (int i = 0; i < 5; ++i) title[i] = menu->STEPRELATIONSHIPMENU_STEPTITLE[i];
  CString s;
  s.Format(u"%s %s %s %s %s %s %s %s %s %s", level[0], title[0], level[1], title[1], level[2], title[2], level[3],
           title[3], level[4], title[4]);
  return s;
}

}  // namespace

BOOL CPointManage::ExportEntitiesUserFormat(CString path, ExportFileFormat format) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
    CString question;
    question.Format(u"文件%s已经存在，是否覆盖？", path);
    if (MessageBox(nullptr, question, u"Warning", MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
  }
  if (!LoadEntityIndex()) return FALSE;
  std::vector<std::unique_ptr<CEntity>> features;
  if (!LoadEntitiesOfType(format.TableName, features)) return FALSE;
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return FALSE;
  // Lines are converted whole: no line is cut, however long.
  auto put = [&file](const CString& line) {
    std::string bytes = (line + u"\r\n").ToAnsi();
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  };
  const std::vector<CString> items = FeatureFormatItems(format.DefineFormat, format.ListSeparator);
  auto join = [&](const std::map<std::u16string, CString>& values) {
    CString line;
    for (size_t i = 0; i < items.size(); ++i) {
      if (i) line += format.ListSeparator;
      auto at = values.find(items[i].GetString());
      if (at != values.end()) line += at->second;
    }
    return line;
  };
  try {
    if (format.WriteHead) {
      CString head;
      for (size_t i = 0; i < items.size(); ++i) head += (i ? format.ListSeparator : CString()) + items[i];
      put(head);
    }
    for (const auto& e : features) {
      if (!e) continue;
      std::map<std::u16string, CString> values;
      for (INT_PTR k = 0; k < e->m_Attributes.GetSize(); ++k) {
        const CEntityAttribute* a = e->m_Attributes[k];
        if (!a) continue;
        values[a->GetName().GetString()] = a->GetType() == ATTRIBUTE_TYPE_STEPMENU ? CascadeText(*a) : a->GetValue();
      }
      // Perimeter: a line is measured along its chain, an area round its
      // closed ring. The area is always of the closed ring, by the feature's
      // own routine, as the index and the Shapefile fields have it.
      std::vector<const PointGPSData*> chain;
      for (INT_PTR k = 0; k < e->m_Vertices.GetSize(); ++k)
        if (e->m_Vertices[k]) chain.push_back(e->m_Vertices[k]);
      double length = 0.0;
      for (size_t k = 0; k < chain.size(); ++k) {
        const PointGPSData* a = chain[k];
        const bool closing = k + 1 == chain.size();
        const PointGPSData* b = closing ? chain[0] : chain[k + 1];
        if (!closing || e->m_Head.Type == 2) length += std::hypot(b->North - a->North, b->East - a->East);
      }
      values[u"周长"] = Fixed4(length);
      values[u"面积"] = Fixed4(e->GetArea());
      bool written = false;
      for (const PointGPSData* v : chain) {
        values[u"坐标x"] = Fixed4(v->North);
        values[u"坐标y"] = Fixed4(v->East);
        values[u"坐标h"] = Fixed4(v->Height);
        values[u"纬度"] = AngleToString(v->Latitude, format.AngleFormat, 10);
        values[u"经度"] = AngleToString(v->Longitude, format.AngleFormat, 10);
        values[u"高程"] = Fixed4(v->Altitude);
        put(join(values));
        written = true;
      }
      if (!written) put(join(values));
    }
    file.Close();
  } catch (CFileException* ex) {
    ex->Delete();
    return FALSE;
  }
  return TRUE;
}
