// The dictionary copy inside a data file, feature deletion and backup-script
// replay.
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "common/TextHelpers.h"
#include "gis/EntityDictionary.h"
#include "project/PointManage.h"

namespace {

// Cuts the next line off the text: up to the first LF, or else the first CR.
// Text after the last line break is not a line.
bool NextLine(std::u16string& rest, std::u16string& line) {
  size_t p = rest.find(u'\n');
  if (p == std::u16string::npos) p = rest.find(u'\r');
  if (p == std::u16string::npos) return false;
  line = rest.substr(0, p);
  rest.erase(0, p + 1);
  return true;
}

// A private temporary file for the dictionary's trip through XML.
class TempFile {
 public:
  TempFile() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lexicor-XXXXXX").string();
    int fd = ::mkstemp(tmpl.data());
    if (fd >= 0) {
      ::close(fd);
      path_ = tmpl;
    }
  }
  ~TempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  bool ok() const { return !path_.empty(); }
  CString device() const { return CString::FromUtf8(path_); }  // a host path: it starts with '/'
  const std::string& host() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

BOOL CPointManage::SaveDictionary(CEntityDictionary* dictionary) {
  if (!dictionary || !IsOpen()) return FALSE;
  try {
    if (!m_DB.tableExists("Lexicor")) {
      Exec(u"CREATE TABLE [Lexicor] ([ID] INTEGER PRIMARY KEY, [CONTENT] CHAR)");
    }
  } catch (CppSQLite3Exception&) {
    MessageBox(nullptr, u"初始化数据库出错!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  TempFile temp;
  if (!temp.ok() || !dictionary->Save(temp.device())) return FALSE;
  std::ifstream in(temp.host(), std::ios::binary);
  if (!in) return FALSE;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string rest = platform::FromMultiByte(bytes, CP_ACP);
  // The last line counts even without a line break after it.
  if (!rest.empty() && rest.back() != u'\n' && rest.back() != u'\r') rest += u'\n';
  try {
    Exec(u"begin transaction;");
    try {
      Exec(u"delete from Lexicor;");
      // Every line as written, blank ones too: a multi-line default keeps its
      // blank lines and the blanks at its breaks, and no length of
      // dictionary is cut short (a cut one would no longer load).
      CppSQLite3Statement insert = m_DB.compileStatement("insert into Lexicor values(NULL, ?);");
      std::u16string line;
      while (NextLine(rest, line)) {
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        insert.bind(1, CString(line).ToAnsi());
        insert.execDML();
      }
      Exec(u"commit transaction;");
    } catch (CppSQLite3Exception&) {
      Execute(u"rollback transaction;");
      throw;
    }
  } catch (CppSQLite3Exception&) {
    MessageBox(nullptr, u"初始化数据库出错!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

CEntityDictionary* CPointManage::LoadDictionary() {
  if (!IsOpen()) return nullptr;
  TempFile temp;
  if (!temp.ok()) return nullptr;
  try {
    if (!m_DB.tableExists("Lexicor")) return nullptr;
    std::ofstream out(temp.host(), std::ios::binary | std::ios::trunc);
    if (!out) return nullptr;
    CppSQLite3Query q = m_DB.execQuery("select * from Lexicor;");
    for (; !q.eof(); q.nextRow()) {
      CString line;
      line.Format(u"%s\r\n", pointmanage::Text(q, 1));
      std::string bytes = line.ToAnsi();  // sized to the text: no line is cut
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    out.close();
    if (!out) return nullptr;
  } catch (CppSQLite3Exception&) {
    MessageBox(nullptr, u"文件输出－查找记录出错!", u"Error", MB_OK | MB_ICONSTOP);
    return nullptr;
  }
  auto* dictionary = new CEntityDictionary;
  if (!dictionary->Load(temp.device())) {
    delete dictionary;
    return nullptr;
  }
  return dictionary;
}

BOOL CPointManage::DeleteEntity(CString name, long entityId) {
  name.Trim();
  if (!IsOpen() || name.IsEmpty()) return FALSE;
  CString a, b, c;
  a.Format(u"delete from [EntityIndex] where EntityID=%ld and EntityName='%s';", entityId, Quote(name));
  b.Format(u"delete from %s where EntityID=%ld;", QuoteIdentifier(u"Entity_" + name), entityId);
  c.Format(u"delete from [Point] where EntityID=%ld;", entityId);
  return Execute(a) && Execute(b) && Execute(c);
}

namespace {

bool IsWordChar(char16_t c) {
  return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0x80;
}

// The tables a receiver mirror fills; every feature type's table besides.
bool IsOwnTable(CString name) {
  static const char16_t* const kTables[] = {u"Version",  u"Point",      u"GPSCoordinate",    u"GPSBackup",
                                            u"Stakeout", u"Antenna",    u"Covariance",       u"Electric_Data_DH",
                                            u"Electric_Data_SW", u"Electric_Data_TG", u"Lexicor", u"EntityIndex"};
  for (const char16_t* t : kTables)
    if (name.CompareNoCase(t) == 0) return true;
  return name.GetLength() > 7 && name.Left(7).CompareNoCase(u"Entity_") == 0;
}

// A number as the program writes one: an optional minus, digits, and a
// fraction of at least one digit.
bool IsPlainNumber(const std::u16string& s) {
  size_t i = !s.empty() && s[0] == u'-' ? 1 : 0;
  const size_t digits = i;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ++i;
  if (i == digits) return false;
  if (i < s.size() && s[i] == u'.') {
    const size_t fraction = ++i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ++i;
    if (i == fraction) return false;
  }
  return i == s.size();
}

// One backup-script line taken apart: the table and the text inside
// "values(...)".
struct ScriptInsert {
  std::u16string table;
  std::u16string values;
};

// The receiver mirror writes nothing but an INSERT into the program's own
// tables with quoted text, plain numbers and NULL. Only such a line is
// taken: anything else SQLite could evaluate (a sub-select, a recursive
// expression, a function) would run inside the import, and one that never
// ends would hang it.
bool ParseScriptInsert(const CString& text, ScriptInsert& out) {
  const std::u16string s = CString(text).Trim().GetString();
  if (s.find(u'\0') != std::u16string::npos) return false;  // no statement text holds one
  size_t i = 0;
  auto keyword = [&](const char16_t* word) {
    const std::u16string w(word);
    if (s.size() - i < w.size()) return false;
    for (size_t k = 0; k < w.size(); ++k) {
      char16_t c = s[i + k];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      if (c != w[k]) return false;
    }
    if (i + w.size() < s.size() && IsWordChar(s[i + w.size()])) return false;
    i += w.size();
    return true;
  };
  auto blanks = [&] {
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  };
  auto spaces = [&] {
    while (i < s.size() && s[i] == u' ') ++i;
  };
  blanks();
  if (!keyword(u"insert")) return false;
  blanks();
  if (!keyword(u"into")) return false;
  blanks();
  if (i >= s.size()) return false;
  // The table: one name, bracketed, quoted or bare; never another schema's.
  std::u16string table;
  const char16_t open = s[i];
  if (open == u'[' || open == u'"' || open == u'`') {
    const char16_t close = open == u'[' ? u']' : open;
    for (++i;; ++i) {
      if (i >= s.size()) return false;
      if (s[i] == close) {
        if (close != u']' && i + 1 < s.size() && s[i + 1] == close) {
          table += close;
          ++i;
          continue;
        }
        ++i;
        break;
      }
      table += s[i];
    }
  } else {
    while (i < s.size() && IsWordChar(s[i])) table += s[i++];
  }
  if (table.empty() || !IsOwnTable(CString(table))) return false;
  blanks();
  if (!keyword(u"values")) return false;
  blanks();
  if (i >= s.size() || s[i] != u'(') return false;
  const size_t first = ++i;
  // Literals separated by commas, up to the closing parenthesis.
  for (;;) {
    spaces();
    if (i >= s.size()) return false;
    if (s[i] == u'\'') {
      // Quoted text, its quotes doubled.
      for (++i;; ++i) {
        if (i >= s.size()) return false;
        if (s[i] != u'\'') continue;
        if (i + 1 < s.size() && s[i + 1] == u'\'') {
          ++i;
          continue;
        }
        ++i;
        break;
      }
    } else {
      const size_t word = i;
      while (i < s.size() && s[i] != u',' && s[i] != u')' && s[i] != u' ') ++i;
      const std::u16string value = s.substr(word, i - word);
      if (value != u"NULL" && !IsPlainNumber(value)) return false;
    }
    spaces();
    if (i >= s.size()) return false;
    if (s[i] == u')') break;
    if (s[i] != u',') return false;
    ++i;
  }
  const size_t last = i++;
  // One statement only: a ";" may only end it.
  blanks();
  if (i < s.size() && s[i] == u';') ++i;
  blanks();
  if (i != s.size()) return false;
  out.table = std::move(table);
  out.values = s.substr(first, last - first);
  return true;
}

}  // namespace

BOOL CPointManage::IsScriptInsert(const CString& text) {
  ScriptInsert insert;
  return ParseScriptInsert(text, insert) ? TRUE : FALSE;
}

BOOL CPointManage::ImportScript(CString scriptPath, CString dataPath) {
  scriptPath.Trim();
  dataPath.Trim();
  if (scriptPath.IsEmpty() || dataPath.IsEmpty()) return FALSE;
  // A script rebuilds a new file; it never adds rows to an existing one.
  if (GetFileAttributes(dataPath) != INVALID_FILE_ATTRIBUTES) return FALSE;
  std::ifstream in(platform::MapDevicePath(scriptPath), std::ios::binary);
  if (!in) return FALSE;
  Close();
  if (!Create(dataPath, nullptr)) return FALSE;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::u16string rest = platform::FromMultiByte(bytes, CP_ACP);
  if (!Execute(u"begin transaction;")) return FALSE;
  std::u16string line;
  for (int n = 0; n < 1000000 && NextLine(rest, line); ++n) {
    size_t cr = line.find(u'\r');
    if (cr != std::u16string::npos) line.resize(cr);
    ScriptInsert insert;
    if (!ParseScriptInsert(DecodePercentHex(CString(line)), insert)) continue;
    // The values are bound, never run as SQL; a row that fails is skipped.
    try {
      InsertBound(QuoteIdentifier(CString(insert.table)).GetString(), CString(insert.values));
    } catch (CppSQLite3Exception&) {
    }
  }
  return Execute(u"commit transaction;");
}
