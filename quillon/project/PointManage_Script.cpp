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
      std::u16string line;
      for (int n = 0; n < 100000 && NextLine(rest, line); ++n) {
        CString text(line);
        text.Trim();
        if (text.IsEmpty()) continue;
        CString sql;
        sql.Format(u"insert into Lexicor values(NULL, '%s');", Quote(text));
        Exec(sql);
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

BOOL CPointManage::ImportScript(CString scriptPath, CString dataPath) {
  scriptPath.Trim();
  dataPath.Trim();
  if (scriptPath.IsEmpty() || dataPath.IsEmpty()) return FALSE;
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
    CString statement = DecodePercentHex(CString(line));
    if (statement.IsEmpty()) continue;
    Execute(statement);  // a statement that fails is skipped
  }
  return Execute(u"commit transaction;");
}
