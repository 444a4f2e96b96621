/*
 * Reads and edits a colour table for a shapefile, kept in an SQLite companion file (.shc) beside
 * the .shp, and maps a feature's attribute value to a fill colour. LoadShapeConfig opens the
 * companion. ReReadShapeConfig caches the configured field index, its type, and the value/colour
 * pairs from a table named by that index. SetConfigFiledIndex and SetFiledColor write changes back
 * and keep the cache in step. GetFillColor formats the feature's value as the table stores it and
 * looks it up, returning -1 on no match.
 */
#include "cartwell/ShapeConfigFillColor.h"

#include <ogrsf_frmts.h>

#include <filesystem>

#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/File.h"
#include "platform/Notifier.h"

namespace {

// Milliseconds a call waits on a locked database before it fails.
constexpr int kBusyMs = 200;

void Warn(const char16_t* text) { ::MessageBox(nullptr, text, u"Warning", MB_OK | MB_ICONEXCLAMATION); }

// Statement text goes to the database in the device's code page, as the
// values inside it are stored.
std::string Ansi(const CString& text) {
  return platform::ToMultiByte(std::u16string_view(text.GetString(), text.GetLength()), CP_ACP);
}

// A null pointer gives an empty string.
CString FromAnsi(const char* bytes) { return CString(platform::FromMultiByte(bytes ? bytes : "", CP_ACP)); }

// Expects text already lowered; the comparison is case-sensitive.
bool EndsWithShp(const CString& lower) { return lower.GetLength() >= 4 && lower.Right(4) == CString(u".shp"); }

}  // namespace

CShapeConfigFillColor::~CShapeConfigFillColor() { CloseConfig(); }

// Index -1 means no field is coloured; type 4 sends GetFillColor to its linear search.
void CShapeConfigFillColor::Destroy() {
  m_FiledColorArray.RemoveAll();
  m_nConfigFiledIndex = -1;
  m_nFiledType = 4;
}

// Exceptions from closing are swallowed, so the destructor never throws.
void CShapeConfigFillColor::CloseConfig() {
  Destroy();
  try {
    m_DB.close();
  } catch (CppSQLite3Exception&) {
  }
  // A closed configuration names no file, so opening the same file again
  // really opens it.
  m_strShapePath.Empty();
}

void CShapeConfigFillColor::LoadShapeConfig(CString path, OGRLayer*, HWND) {
  // The stored path is lowered, hence the case-insensitive match; the same path already open is
  // not reopened.
  if (!m_strShapePath.IsEmpty() && path.CompareNoCase(m_strShapePath) == 0) return;
  CloseConfig();
  CString lower = path;
  lower.MakeLower();
  if (!EndsWithShp(lower)) return;
  // The companion beside the data file: its extension replaced, found
  // whatever the letter case of the name on disk.
  const CString shc = path.Left(path.GetLength() - 4) + u".shc";
  // Without a companion file the configuration stays closed and every lookup returns -1.
  if (GetFileAttributes(shc) == INVALID_FILE_ATTRIBUTES) return;
  const std::string host = platform::MapDevicePath(shc).string();
  // Calls come from the user-interface thread: a database another program
  // holds locked is reported at once instead of freezing the screen.
  m_DB.setBusyTimeout(kBusyMs);
  try {
    m_DB.open(host.c_str());
  } catch (CppSQLite3Exception&) {
    // A failed open leaves m_strShapePath empty, so a later call with the same path tries again.
    return;
  }
  m_strShapePath = lower;
  ReReadShapeConfig();
}

// The cache is cleared first, so a failed read leaves it empty. Returns 0 if the database is
// closed or a query fails, and 1 otherwise, including when no field is configured.
int CShapeConfigFillColor::ReReadShapeConfig() {
  Destroy();
  if (!m_DB.isOpen()) return 0;
  try {
    CppSQLite3Query q = m_DB.execQuery(
        "select [ColorFiledIndex], [FiledType] from [ColorConfig], [FiledConfig] where [ColorFiledIndex] = "
        "[FiledIndex];");
    if (!q.eof()) {
      m_nConfigFiledIndex = q.getIntField(0, 0);
      m_nFiledType = q.getIntField(1, 0);
    }
    q.finalize();
    // No row from the join leaves the index at -1, meaning no colouring.
    if (m_nConfigFiledIndex < 0) return 1;
    CString sql;
    // The table name is the index itself: index 3 reads table [3], whose column 0 holds the value
    // text and column 1 the colour.
    sql.Format(u"select * from [%d];", m_nConfigFiledIndex);
    CppSQLite3Query rows = m_DB.execQuery(Ansi(sql).c_str());
    while (!rows.eof()) {
      FiledColor pair;
      pair.Filed = FromAnsi(rows.getStringField(0, ""));
      pair.Color = rows.getIntField(1, 0);
      m_FiledColorArray.Add(pair);
      rows.nextRow();
    }
    return 1;
  } catch (CppSQLite3Exception&) {
    Warn(u"读取配置文件出错!");
    return 0;
  }
}

// If the probe query fails, the database is reopened from the stored path and probed once more
// before the names are read.
int CShapeConfigFillColor::GetFiledArray(CStringArray& names) {
  names.RemoveAll();
  if (!m_DB.isOpen()) return 0;
  const char* const probe = "select [FiledName] from [FiledConfig];";
  try {
    m_DB.execQuery(probe);
  } catch (CppSQLite3Exception&) {
    try {
      const CString shc = m_strShapePath.Left(m_strShapePath.GetLength() - 4) + u".shc";
      m_DB.close();
      m_DB.open(platform::MapDevicePath(shc).string().c_str());
      if (!m_DB.isOpen()) return 0;
      m_DB.execQuery(probe);
    } catch (CppSQLite3Exception&) {
      return 0;
    }
  }
  try {
    CppSQLite3Query q = m_DB.execQuery(probe);
    while (!q.eof()) {
      names.Add(FromAnsi(q.getStringField(0, "")));
      q.nextRow();
    }
    return 1;
  } catch (CppSQLite3Exception&) {
    Warn(u"读取配置文件出错!");
    names.RemoveAll();
    return 0;
  }
}

int CShapeConfigFillColor::SetConfigFiledIndex(int index) {
  if (!m_DB.isOpen()) return 0;
  // An unchanged index returns 1 without writing.
  if (index == m_nConfigFiledIndex) return 1;
  try {
    CString sql;
    // With no where clause, the update sets every row of ColorConfig.
    sql.Format(u"update [ColorConfig] set [ColorFiledIndex] = %d;", index);
    m_DB.execDML(Ansi(sql).c_str());
  } catch (CppSQLite3Exception&) {
    Warn(u"保存配置文件出错!");
    return 0;
  }
  // The cache changes only after the write succeeds; the reread loads the pairs for the new field.
  m_nConfigFiledIndex = index;
  ReReadShapeConfig();
  return 1;
}

FiledColor CShapeConfigFillColor::GetFiledColor(int i) const {
  // Out of range gives empty text with colour -1.
  if (i < 0 || i >= GetFiledColorCount()) return FiledColor{CString(), -1};
  return m_FiledColorArray[i];
}

int CShapeConfigFillColor::SetFiledColor(int i, long colour) {
  if (i < 0 || i >= GetFiledColorCount() || !m_DB.isOpen()) return 0;
  if (m_FiledColorArray[i].Color == colour) return 1;
  try {
    // The value is bound, so an apostrophe in it cannot change the statement.
    CString sql;
    // The colour is written as an int, and the table name is the configured index.
    sql.Format(u"update [%d] set [Color] = %d where Filed = ?;", m_nConfigFiledIndex, static_cast<int>(colour));
    CppSQLite3Statement st = m_DB.compileStatement(Ansi(sql).c_str());
    st.bind(1, Ansi(m_FiledColorArray[i].Filed));
    st.execDML();
  } catch (CppSQLite3Exception&) {
    Warn(u"修改颜色出错!");
    Warn(u"!");
    return 0;
  }
  m_FiledColorArray[i].Color = colour;
  return 1;
}

// utf8 chooses the code page for text values; returns -1 when no field is configured, the index
// exceeds the feature's fields, or no pair matches.
long CShapeConfigFillColor::GetFillColor(OGRFeature* feature, bool utf8) {
  if (m_nConfigFiledIndex < 0 || !feature) return -1;
  if (m_nConfigFiledIndex >= feature->GetFieldCount()) return -1;
  CString value;
  if (m_nFiledType == 2) {
    // Reals are written as with %f, then trailing zeros and the dot are cut: 12.500000 gives
    // "12.5", and 3.000000 gives "3".
    value.Format(u"%f", feature->GetFieldAsDouble(m_nConfigFiledIndex));
    value.TrimRight(u'0');
    value.TrimRight(u'.');
  } else {
    const char* raw = feature->GetFieldAsString(m_nConfigFiledIndex);
    value = CString(platform::FromMultiByte(raw ? raw : "", utf8 ? CP_UTF8 : CP_ACP));
    // All spaces are removed, so "A 12" is looked up as "A12".
    value.Remove(u' ');
  }
  const int count = GetFiledColorCount();
  if (m_nFiledType == 0 || m_nFiledType == 2) {
    // A binary search for types 0 and 2 relies on the pairs being loaded in ascending
    // CString::Compare order, which is text order, so "10" comes before "9".
    int low = 0, high = count - 1;
    while (low <= high) {
      const int middle = (low + high) / 2;
      const int order = m_FiledColorArray[middle].Filed.Compare(value);
      if (order == 0) return m_FiledColorArray[middle].Color;
      if (order < 0)
        low = middle + 1;
      else
        high = middle - 1;
    }
    return -1;
  }
  for (int i = 0; i < count; ++i)
    if (m_FiledColorArray[i].Filed.Compare(value) == 0) return m_FiledColorArray[i].Color;
  return -1;
}
