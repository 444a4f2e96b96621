/*
 * Keeps the survey database, an SQLite file reached through CppSQLite3. A static schema lists each
 * table's columns in file order. Create builds the tables, plus one feature table per dictionary
 * entity. Open upgrades an older file by adding the missing columns and tables, then loads the
 * dictionary and prefills attribute values from each feature table's last row. InsertRow formats
 * an insert text; InsertBound tries to split its values and run a prepared statement cached in
 * m_Inserts by table and value count, and InsertRow runs the text itself when splitting fails. The
 * cache belongs to the connection and is cleared on Close. Savepoint rolls its work back unless it
 * is released.
 */
#include "project/PointManage.h"

#include <ogrsf_frmts.h>

#include <sqlite3.h>

#include "gis/EntityDictionary.h"

namespace {

// Name and declared type, pasted as they stand into CREATE TABLE and ALTER TABLE text.
struct Column {
  const char16_t* name;
  const char16_t* type;
};

// An empty column list stands for the shared GPS column set (see CreateTextOf).
struct Table {
  const char16_t* name;
  std::vector<Column> columns;
};

// The schema: column order and declared types are the file format.
const std::vector<Table>& Schema() {
  // Built once, on first call. Inserts give their values by position, so a table's column order
  // here must match the order callers write their values in.
  static const std::vector<Table> tables = {
      {u"Version",
       {{u"ID", u"INTEGER PRIMARY KEY"}, {u"Database_Ver", u"CHAR"}, {u"Database_Date", u"CHAR"},
        {u"Soft_Ver", u"CHAR"}, {u"Soft_Date", u"CHAR"}, {u"Sqlite_Ver", u"CHAR"}, {u"GPSLib_Ver", u"CHAR"},
        {u"RoadLib_Ver", u"CHAR"}, {u"MapLib_Ver", u"CHAR"}, {u"ConvertLib_Ver", u"CHAR"}}},
      {u"Point",
       {{u"ID", u"INTEGER PRIMARY KEY"}, {u"NAME", u"CHAR"}, {u"CODE", u"CHAR"}, {u"Latitude", u"DOUBLE"},
        {u"Longitude", u"DOUBLE"}, {u"Altitude", u"DOUBLE"}, {u"North", u"DOUBLE"}, {u"East", u"DOUBLE"},
        {u"Height", u"DOUBLE"}, {u"CoordinateType", u"INT"}, {u"PointType", u"INT"}, {u"DeleteSign", u"INT"},
        {u"GPSID", u"CHAR"}, {u"EntityID", u"INT64"}, {u"NetConvertType", u"INT"}}},
      {u"GPSCoordinate", {}},
      {u"GPSBackup", {}},
      {u"Stakeout",
       {{u"ID", u"INTEGER PRIMARY KEY"}, {u"GPSID", u"CHAR NOT NULL"}, {u"WorkMode", u"INTEGER NOT NULL"},
        {u"Target", u"CHAR"}, {u"Dx", u"DOUBLE"}, {u"Dy", u"DOUBLE"}, {u"Dh", u"DOUBLE"}, {u"Mileage", u"DOUBLE"},
        {u"Distance", u"DOUBLE"}, {u"Sub_WorkMode", u"INTEGER"}, {u"Sub_Target", u"CHAR"}, {u"Sub_Dx", u"DOUBLE"},
        {u"Sub_Dy", u"DOUBLE"}, {u"Sub_Dh", u"DOUBLE"}, {u"Sub_Mileage", u"DOUBLE"}, {u"Sub_Distance", u"DOUBLE"}}},
      {u"Antenna",
       {{u"ID", u"CHAR NOT NULL"}, {u"Type", u"CHAR"}, {u"H", u"DOUBLE"}, {u"R", u"DOUBLE"}, {u"HL1", u"DOUBLE"},
        {u"HL2", u"DOUBLE"}}},
      {u"Covariance",
       {{u"ID", u"CHAR NOT NULL"}, {u"Covxx", u"DOUBLE"}, {u"Covxy", u"DOUBLE"}, {u"Covxz", u"DOUBLE"},
        {u"Covyx", u"DOUBLE"}, {u"Covyy", u"DOUBLE"}, {u"Covyz", u"DOUBLE"}, {u"Covzx", u"DOUBLE"},
        {u"Covzy", u"DOUBLE"}, {u"Covzz", u"DOUBLE"}}},
      {u"Electric_Data_DH",
       {{u"ID", u"INTEGER PRIMARY KEY"}, {u"Name", u"CHAR"}, {u"Type", u"INTEGER"}, {u"Type_Note", u"CHAR"},
        {u"Index", u"INTEGER"}, {u"LinkCode", u"INTEGER"}, {u"LinkCode_Note", u"CHAR"}, {u"PoleType", u"INTEGER"},
        {u"PoleType_Note", u"CHAR"}, {u"AddHeight", u"DOUBLE"}, {u"GLAngleOrLength", u"CHAR"},
        {u"GLWidth", u"CHAR"}, {u"GouType", u"INTEGER"}, {u"GouType_Note", u"CHAR"}, {u"StartJ", u"CHAR"},
        {u"EndJ", u"CHAR"}, {u"PtAfterSel", u"CHAR"}, {u"PtBeforSel", u"CHAR"}, {u"GPS_ID", u"CHAR"}}},
      {u"Electric_Data_SW",
       {{u"ID", u"INTEGER PRIMARY KEY"}, {u"Name", u"CHAR"}, {u"Code", u"CHAR"}, {u"Mileage", u"DOUBLE"},
        {u"Object", u"CHAR"}, {u"Object_Note", u"CHAR"}, {u"Form", u"CHAR"}, {u"Note", u"CHAR"},
        {u"GPS_ID", u"CHAR"}}},
      {u"Electric_Data_TG",
       {{u"ID", u"INTEGER PRIMARY KEY"}, {u"Name", u"CHAR"}, {u"x", u"DOUBLE"}, {u"y", u"DOUBLE"},
        {u"h", u"DOUBLE"}, {u"Code", u"CHAR"}, {u"PegDis", u"DOUBLE"}, {u"HDiff", u"DOUBLE"},
        {u"PegName", u"CHAR"}, {u"SubIndex", u"INTEGER"}, {u"GPS_ID", u"CHAR"}, {u"Midx", u"DOUBLE"},
        {u"Midy", u"DOUBLE"}, {u"Midh", u"DOUBLE"}, {u"Pegx", u"DOUBLE"}, {u"Pegy", u"DOUBLE"},
        {u"Pegh", u"DOUBLE"}}},
      {u"Lexicor", {{u"ID", u"INTEGER PRIMARY KEY"}, {u"CONTENT", u"CHAR"}}},
      {u"EntityIndex",
       {{u"ID", u"INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT"}, {u"EntityID", u"INT64 NOT NULL"},
        {u"EntityName", u"CHAR"}, {u"Type", u"INTEGER"}, {u"LabelValue1", u"CHAR"}, {u"LabelValue2", u"CHAR"},
        {u"CreateTime", u"DATETIME"}, {u"UpdateTime", u"DATETIME"}, {u"Range_Left", u"DOUBLE"},
        {u"Range_Right", u"DOUBLE"}, {u"Range_Top", u"DOUBLE"}, {u"Range_Bottom", u"DOUBLE"},
        {u"Perimeter", u"DOUBLE"}, {u"Area", u"DOUBLE"}}},
  };
  return tables;
}

// The GPS tables' 57 columns; 36 onwards came with later versions.
const std::vector<Column>& GPSColumns() {
  // Upgrade adds entries 36-53 and 54-56 by index, so entries must never be reordered or inserted
  // before the end.
  static const std::vector<Column> c = {
      {u"ID", u"CHAR NOT NULL"}, {u"Sub_Index", u"INT"}, {u"Sub_Total", u"INT"}, {u"RecordMode", u"INT"},
      {u"WGS84Latitude", u"DOUBLE"}, {u"WGS84Longitude", u"DOUBLE"}, {u"WGS84Altitude", u"DOUBLE"},
      {u"Undulation", u"DOUBLE"}, {u"BaseChangeCorrect_Latitude", u"DOUBLE"},
      {u"BaseChangeCorrect_Longitude", u"DOUBLE"}, {u"BaseChangeCorrect_Altitude", u"DOUBLE"},
      {u"Satellite_Locked", u"INT"}, {u"Satellite_Tracked", u"INT"}, {u"HRMS", u"DOUBLE"}, {u"VRMS", u"DOUBLE"},
      {u"PDOP", u"DOUBLE"}, {u"HDOP", u"DOUBLE"}, {u"VDOP", u"DOUBLE"}, {u"Pos_State", u"CHAR"},
      {u"Pos_Type", u"INT"}, {u"Pos_Delay", u"INT"}, {u"LocalDate", u"DATETIME"}, {u"LocalTime", u"DATETIME"},
      {u"UTCDate", u"DATETIME"}, {u"UTCTime", u"DATETIME"}, {u"Velocity", u"DOUBLE"}, {u"Direction", u"DOUBLE"},
      {u"DistancetoBase", u"DOUBLE"}, {u"InstrumentID", u"CHAR"}, {u"Antenna_MeasureMode", u"INT"},
      {u"Antenna_MeasureHeight", u"DOUBLE"}, {u"Antenna_AntennaHeight", u"DOUBLE"}, {u"Base_ID", u"CHAR"},
      {u"Base_Latitude", u"DOUBLE"}, {u"Base_Longitude", u"DOUBLE"}, {u"Base_Altitude", u"DOUBLE"},
      {u"CompensationType", u"INT"}, {u"Pitch", u"DOUBLE"}, {u"Roll", u"DOUBLE"}, {u"Rot", u"DOUBLE"},
      {u"GyroX", u"DOUBLE"}, {u"GyroY", u"DOUBLE"}, {u"GyroZ", u"DOUBLE"}, {u"MagneticX", u"DOUBLE"},
      {u"MagneticY", u"DOUBLE"}, {u"MagneticZ", u"DOUBLE"}, {u"Magnetic2X", u"DOUBLE"},
      {u"Magnetic2Y", u"DOUBLE"}, {u"Magnetic2Z", u"DOUBLE"}, {u"Yaw", u"DOUBLE"}, {u"Yaw2", u"DOUBLE"},
      {u"CorrectX", u"DOUBLE"}, {u"CorrectY", u"DOUBLE"}, {u"CorrectH", u"DOUBLE"},
      {u"BaseChangeCorrect_CorrectX", u"DOUBLE DEFAULT 0"}, {u"BaseChangeCorrect_CorrectY", u"DOUBLE DEFAULT 0"},
      {u"BaseChangeCorrect_CorrectH", u"DOUBLE DEFAULT 0"},
  };
  return c;
}

// E.g. Lexicor gives "CREATE TABLE [Lexicor] ([ID] INTEGER PRIMARY KEY, [CONTENT] CHAR)".
CString CreateText(const char16_t* table, const std::vector<Column>& columns) {
  CString sql;
  sql.Format(u"CREATE TABLE [%s] (", table);
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) sql += u", ";
    sql.AppendFormat(u"[%s] %s", columns[i].name, columns[i].type);
  }
  sql += u")";
  return sql;
}

// A feature's index row, attribute row and vertices are looked up by its
// identifier each time it is stored, changed, deleted or reloaded (snapping
// on the map reloads every feature under the pen): without these indexes
// each lookup reads the whole table. They only speed the lookups, so a file
// where they cannot be made (read-only) is used without them.
void IndexFeatureLookups(CppSQLite3DB& db) {
  // Double-quotes an identifier, doubling any embedded quote, e.g. a"b becomes "a""b".
  auto quoted = [](const std::string& name) {
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
  };
  // Point and EntityIndex are indexed in every case. If listing the Entity_ tables throws, only
  // these two are indexed; the escape makes "_" literal rather than any one character.
  std::vector<std::string> tables = {"Point", "EntityIndex"};
  try {
    CppSQLite3Query q =
        db.execQuery("select name from sqlite_master where type='table' and name like 'Entity\\_%' escape '\\';");
    for (; !q.eof(); q.nextRow()) tables.push_back(q.getStringField(0));
  } catch (CppSQLite3Exception&) {
  }
  for (const std::string& table : tables) {
    try {
      // Each table's index is named Index_<table> and keyed on EntityID. IF NOT EXISTS turns a
      // rerun on every Open into a no-op, and each failure is dropped on its own, so one table
      // that cannot be indexed does not stop the rest.
      db.execDML(("CREATE INDEX IF NOT EXISTS " + quoted("Index_" + table) + " ON " + quoted(table) + "([EntityID]);")
                     .c_str());
    } catch (CppSQLite3Exception&) {
    }
  }
}

CString CreateTextOf(const char16_t* table) {
  // Linear search by name; a table with an empty list gets the GPS columns. An unknown name gives
  // empty text.
  for (const auto& t : Schema())
    if (CString(t.name) == table) return CreateText(t.name, t.columns.empty() ? GPSColumns() : t.columns);
  return CString();
}

}  // namespace

namespace pointmanage {

CString Text(CppSQLite3Query& q, int column) {
  // A column out of range or holding NULL reads as empty text; a stored value is converted from
  // the ANSI code page.
  if (column < 0 || column >= q.numFields() || q.fieldIsNull(column)) return CString();
  const char* v = q.fieldValue(column);
  return v ? CString::FromAnsi(v) : CString();
}

// Parsed from the text: NULL or non-numeric gives 0, and "12abc" gives 12.
int Int(CppSQLite3Query& q, int column) { return _ttoi(Text(q, column)); }

double Real(CppSQLite3Query& q, int column) {
  // Out of range or NULL reads as 0.0.
  if (column < 0 || column >= q.numFields() || q.fieldIsNull(column)) return 0.0;
  // Stored numbers are read at full precision; text is parsed like the
  // old runtime (leading number, else 0).
  int type = q.fieldDataType(column);
  if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) return q.getFloatField(column);
  return _tstof(Text(q, column));
}

}  // namespace pointmanage

CPointManage::CPointManage() {
  // The file is used from the user-interface thread: one that another
  // program holds locked is reported after a moment, not after a minute of
  // frozen screen.
  m_DB.setBusyTimeout(1000);
  InitExportOptions();
  // The feature exports find the Shapefile driver registered.
  RegisterOGRShape();
}

CPointManage::~CPointManage() { Close(); }

// Doubles single quotes for use inside an SQL literal, e.g. it's becomes it''s; the caller adds
// the surrounding quotes.
CString CPointManage::Quote(const CString& text) {
  CString s(text);
  s.Replace(u"'", u"''");
  return s;
}

CString CPointManage::QuoteIdentifier(const CString& name) {
  // SQLite's brackets cannot hold a "]": such a name is double-quoted.
  if (name.Find(u']') < 0) return CString(u"[") + name + u"]";
  CString s(name);
  s.Replace(u"\"", u"\"\"");
  return CString(u"\"") + s + u"\"";
}

CString CPointManage::GPSRowID(const DateData& d, const TimeData& t) {
  CString id;
  // The time part is zero-padded, e.g. hour 9, minute 3, second 5.5 gives "_090305.50" (%05.2f
  // pads to five characters). Fixes within the same hundredth of a second get the same ID.
  id.Format(u"%d%02d%02d_%02d%02d%05.2f", d.Year, d.Month, d.Day, t.Hour, t.Minute, t.Second);
  return id;
}

// Exec and Query let CppSQLite3Exception through; Execute is the form that turns it into FALSE.
// The SQL goes in as ANSI bytes, while file paths are passed as UTF-8.
int CPointManage::Exec(const CString& sql) { return m_DB.execDML(sql.ToAnsi().c_str()); }

CppSQLite3Query CPointManage::Query(const CString& sql) { return m_DB.execQuery(sql.ToAnsi().c_str()); }

BOOL CPointManage::Execute(const CString& sql) {
  try {
    Exec(sql);
    return TRUE;
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
}

BOOL CPointManage::IsOpen() const { return m_DB.isOpen() ? TRUE : FALSE; }

void CPointManage::Close() {
  // Prepared statements must be finalized before their SQLite connection closes, so the cache is
  // emptied first.
  m_Inserts.clear();
  if (m_DB.isOpen()) m_DB.close();
}

namespace {

// One value of an insert's values text.
struct InsertValue {
  enum Kind { Null, Text, Number } kind = Null;
  std::string text;  // unquoted text, or the number as written
};

// Accepts an optional leading '-', one or more digits, and an optional '.' with at least one digit
// after it. "-12.5" passes; "1.", ".5", "+1" and "1e5" fail.
bool IsPlainNumber(const std::string& s) {
  size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
  const size_t digits = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == digits) return false;
  if (i < s.size() && s[i] == '.') {
    const size_t fraction = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == fraction) return false;
  }
  return i == s.size();
}

// Splits the values text (ANSI bytes: a quote or comma is never the second
// byte of a character) into values; false for anything but quoted text,
// plain numbers and NULL, such as "nan" or an expression.
bool SplitInsertValues(const std::string& s, std::vector<InsertValue>& out) {
  // E.g. "'a''b', 3, NULL" gives Text a'b, Number 3 and Null. An unterminated quote, a trailing
  // comma or an empty string returns false.
  out.clear();
  size_t i = 0;
  for (;;) {
    while (i < s.size() && s[i] == ' ') ++i;
    InsertValue v;
    if (i < s.size() && s[i] == '\'') {
      v.kind = InsertValue::Text;
      for (++i;; ++i) {
        if (i >= s.size()) return false;
        if (s[i] == '\'') {
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            v.text += '\'';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        v.text += s[i];
      }
    } else {
      // An unquoted value runs to the next comma, with the spaces around it dropped; "1 2" keeps
      // its inner space and fails the number test.
      const size_t end = s.find(',', i);
      std::string word = s.substr(i, end == std::string::npos ? std::string::npos : end - i);
      while (!word.empty() && word.back() == ' ') word.pop_back();
      i += word.size();
      // Only the exact uppercase NULL is recognised; "null" returns false, and the caller then
      // runs the text form.
      if (word == "NULL") {
        v.kind = InsertValue::Null;
      } else if (IsPlainNumber(word)) {
        v.kind = InsertValue::Number;
        v.text = std::move(word);
      } else {
        return false;
      }
    }
    out.push_back(std::move(v));
    while (i < s.size() && s[i] == ' ') ++i;
    if (i == s.size()) return true;
    if (s[i] != ',') return false;
    ++i;
  }
}

}  // namespace

bool CPointManage::InsertBound(const char16_t* table, const CString& values) {
  std::vector<InsertValue> parts;
  if (!SplitInsertValues(values.ToAnsi(), parts) || parts.empty()) return false;
  // One statement is compiled per table and value count and reused for every later insert of that
  // shape.
  const auto key = std::make_pair(std::u16string(table), parts.size());
  auto at = m_Inserts.find(key);
  if (at == m_Inserts.end()) {
    std::string sql = "insert into " + CString(table).ToAnsi() + " values(?";
    for (size_t n = 1; n < parts.size(); ++n) sql += ",?";
    sql += ");";
    try {
      at = m_Inserts.emplace(key, m_DB.compileStatement(sql.c_str())).first;
    } catch (CppSQLite3Exception&) {
      // Returning false lets InsertRow run the text form, so its error is reported from that
      // statement.
      return false;  // the statement text reports what is wrong
    }
  }
  CppSQLite3Statement& st = at->second;
  // reset clears the previous run before the new values are bound.
  st.reset();
  for (size_t n = 0; n < parts.size(); ++n) {
    const int param = static_cast<int>(n + 1);
    const InsertValue& v = parts[n];
    if (v.kind == InsertValue::Null) {
      st.bindNull(param);
    } else if (v.kind == InsertValue::Number && v.text[0] == '-' && v.text.find_first_of("123456789") == std::string::npos) {
      // Text "-0.0" would come back as 0; the literal keeps its sign.
      st.bind(param, -0.0);
    } else {
      // A number bound as its text becomes, by the column's type, the very
      // value the literal gives.
      st.bind(param, v.text);
    }
  }
  // An exception here propagates to InsertRow's catch; the text form is not tried then.
  st.execDML();
  return true;
}

BOOL CPointManage::InsertRow(const char16_t* table, const CString& values, CString& statement) {
  // statement receives the text form in every case, even when the bound path does the insert.
  statement.Format(u"insert into %s values(%s);", table, values);
  try {
    // The text form is run only when the values cannot be split, e.g. an expression or "nan".
    if (!InsertBound(table, values)) Exec(statement);
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
  return TRUE;
}

int CPointManage::ColumnCount(const char* table) {
  // The count comes from the prepared query, so an empty table still reports its columns; a
  // missing table throws.
  CppSQLite3Query q = m_DB.execQuery((std::string("select * from ") + table + ";").c_str());
  return q.numFields();
}

BOOL CPointManage::CreateTables(CEntityDictionary* dictionary) {
  if (!IsOpen()) return FALSE;
  try {
    static const char16_t* const always[] = {u"Version",  u"Point",      u"GPSCoordinate",    u"GPSBackup",
                                             u"Stakeout", u"Antenna",    u"Covariance",       u"Electric_Data_DH",
                                             u"Electric_Data_SW", u"Electric_Data_TG"};
    for (const char16_t* t : always)
      if (!m_DB.tableExists(CString(t).ToAnsi().c_str())) Exec(CreateTextOf(t));
    if (dictionary) {
      for (const char16_t* t : {u"Lexicor", u"EntityIndex"})
        if (!m_DB.tableExists(CString(t).ToAnsi().c_str())) Exec(CreateTextOf(t));
      for (INT_PTR i = 0; i < dictionary->m_Entities.GetSize(); ++i) {
        CEntity* e = dictionary->m_Entities[i];
        if (!e) continue;
        // Trims the dictionary's own name in place; a blank name gets no table.
        e->m_Head.EntityName.Trim();
        if (e->m_Head.EntityName.IsEmpty()) continue;
        CString columns(u"[EntityID] INT64 NOT NULL");
        for (INT_PTR k = 0; k < e->m_Attributes.GetSize(); ++k) {
          CEntityAttribute* a = e->m_Attributes[k];
          if (!a) continue;
          // Attribute types with no mapping get no column. PrefillAttributes pairs columns with
          // attributes skipping only separators, so that pairing holds while separators are the
          // only attributes left without a column.
          const char16_t* type = nullptr;
          switch (a->GetType()) {
            case ATTRIBUTE_TYPE_MENU:
            case ATTRIBUTE_TYPE_TEXT:
            case ATTRIBUTE_TYPE_FILE:
            case ATTRIBUTE_TYPE_STEPMENU:
              type = u"CHAR";
              break;
            case ATTRIBUTE_TYPE_NUMERIC:
              type = u"DOUBLE";
              break;
            case ATTRIBUTE_TYPE_DATE:
            case ATTRIBUTE_TYPE_TIME:
              type = u"DATETIME";
              break;
            default:
              break;
          }
          if (type) columns.AppendFormat(u", %s %s", QuoteIdentifier(a->GetName()), type);
        }
        CString sql;
        // E.g. entity Road with a numeric attribute Width gives "CREATE TABLE
        // [Entity_Road]([Index] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,[EntityID] INT64 NOT
        // NULL, [Width] DOUBLE);". There is no IF NOT EXISTS, so an existing table of that name
        // throws and ends in the warning below.
        sql.Format(u"CREATE TABLE %s([Index] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,%s);",
                   QuoteIdentifier(u"Entity_" + e->m_Head.EntityName), columns);
        Exec(sql);
      }
      // Runs after the feature tables exist so that they are indexed too.
      IndexFeatureLookups(m_DB);
    }
  } catch (CppSQLite3Exception&) {
    // A warning box is shown; tables created before the failure stay in the file, since no
    // transaction covers them.
    MessageBox(nullptr, u"初始化数据库出错!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::Upgrade() {
  try {
    int n = ColumnCount("Point");
    // EntityID is added before NetConvertType so each lands at its schema position: a table with
    // 13 columns gets both, one with 14 gets only NetConvertType.
    if (n < 14) Exec(u"ALTER TABLE Point ADD EntityID INT64;");
    if (n < 15) Exec(u"ALTER TABLE Point ADD COLUMN [NetConvertType] INT DEFAULT -1;");
    if (!m_DB.tableExists("Version")) Exec(CreateTextOf(u"Version"));
    for (const char* table : {"GPSCoordinate", "GPSBackup"}) {
      const auto& columns = GPSColumns();
      // A table with 36 columns gets entries 36-53 here, which makes 54 columns, and then entries
      // 54-56 below, which makes 57; a table with 54 columns gets only the last three.
      if (ColumnCount(table) < 37) {
        for (size_t i = 36; i <= 53; ++i) {
          CString sql;
          sql.Format(u"ALTER TABLE %s ADD [%s] %s;", table, columns[i].name, columns[i].type);
          Exec(sql);
        }
      }
      if (ColumnCount(table) < 55) {
        for (size_t i = 54; i <= 56; ++i) {
          CString sql;
          sql.Format(u"ALTER TABLE %s ADD [%s] %s;", table, columns[i].name, columns[i].type);
          Exec(sql);
        }
      }
    }
    if (!m_DB.tableExists("Covariance")) Exec(CreateTextOf(u"Covariance"));
    // Point already has EntityID at this point, so its index can be made; the check limits
    // indexing to files built with a dictionary.
    if (m_DB.tableExists("EntityIndex")) IndexFeatureLookups(m_DB);
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::Create(CString path, CEntityDictionary* dictionary) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  Close();
  // The path is emptied first, so any failure below leaves no file path recorded.
  m_FilePath.Empty();
  try {
    m_DB.open(path.ToUtf8().c_str());
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
  if (!IsOpen()) return FALSE;
  // A file whose tables cannot be made is closed again.
  if (!CreateTables(dictionary)) {
    Close();
    return FALSE;
  }
  // The dictionary is kept only when SaveDictionary succeeds; Create still returns TRUE when it
  // does not.
  if (dictionary && SaveDictionary(dictionary)) m_pDictionary = dictionary;
  m_FilePath = path;
  return TRUE;
}

BOOL CPointManage::Open(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  Close();
  m_FilePath.Empty();
  try {
    m_DB.open(path.ToUtf8().c_str());
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
  // Every Open runs the upgrade first, so the code after it can rely on the current columns.
  if (!IsOpen() || !Upgrade()) return FALSE;
  m_pDictionary = LoadDictionary();
  if (m_pDictionary && !PrefillAttributes()) return FALSE;
  m_FilePath = path;
  return TRUE;
}

BOOL CPointManage::PrefillAttributes() {
  try {
    for (INT_PTR i = 0; i < m_pDictionary->m_Entities.GetSize(); ++i) {
      CEntity* e = m_pDictionary->m_Entities[i];
      // A blank feature type has no table (none is created for it).
      if (!e || CString(e->m_Head.EntityName).Trim().IsEmpty()) continue;
      CString table;
      table = QuoteIdentifier(u"Entity_" + e->m_Head.EntityName);
      CString sql;
      // The latest row is the one with the highest Index.
      sql.Format(u"select * from %s where [Index]=(select max([Index]) from %s);", table, table);
      CppSQLite3Query q = Query(sql);
      // An empty table leaves the attributes' values as they are.
      if (q.eof()) continue;
      // Field 0 is Index and field 1 is EntityID; attribute values start at field 2. E.g.
      // attributes Text, Separator, Numeric take fields 2 and 3 for the first and third.
      int j = 2;
      for (INT_PTR k = 0; k < e->m_Attributes.GetSize() && j < q.numFields(); ++k) {
        CEntityAttribute* a = e->m_Attributes[k];
        if (!a || a->GetType() == ATTRIBUTE_TYPE_SEPARATOR) continue;
        a->SetValue(pointmanage::Text(q, j++));
      }
    }
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::CheckDatabaseVersion() {
  VersionData v;
  // A file with no readable version counts as compatible.
  if (!GetVersion(v)) return TRUE;
  // Versions are compared as numbers, so "1.10" reads as 1.1 and ranks below "1.9".
  if (_tstof(v.Database_Ver) > _tstof(POINTMANAGE_DATABASE_VERSION)) {
    MessageBox(nullptr, u"数据与软件版本不匹配，请升级软件。", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::BeginTransaction() {
  if (!IsOpen()) return FALSE;
  // Execute returns FALSE on any error, e.g. a begin while a transaction is already open.
  return Execute(u"begin transaction;");
}

BOOL CPointManage::CommitTransaction() {
  if (!IsOpen()) return FALSE;
  return Execute(u"commit transaction;");
}

BOOL CPointManage::RollbackTransaction() {
  if (!IsOpen()) return FALSE;
  return Execute(u"rollback transaction;");
}

CPointManage::Savepoint::Savepoint(CPointManage& file) : m_File(file) {
  // The guard is active only if the savepoint statement succeeds; outside a transaction, SQLite
  // starts one at the savepoint.
  m_bActive = file.IsOpen() && file.Execute(u"savepoint pointmanage_guard;");
}

// Unless Release succeeded, leaving scope undoes the work since the savepoint.
CPointManage::Savepoint::~Savepoint() { Rollback(); }

BOOL CPointManage::Savepoint::Release() {
  if (!m_bActive) return FALSE;
  if (!m_File.Execute(u"release savepoint pointmanage_guard;")) {
    // A release that fails is rolled back, so the guard never stays half open.
    Rollback();
    return FALSE;
  }
  m_bActive = FALSE;
  return TRUE;
}

BOOL CPointManage::Savepoint::Rollback() {
  if (!m_bActive) return FALSE;
  // The flag is cleared first, so the destructor's call does nothing after an explicit rollback.
  m_bActive = FALSE;
  // Rolling back to a savepoint keeps it open; releasing it then ends the
  // transaction it began.
  const BOOL undone = m_File.Execute(u"rollback transaction to savepoint pointmanage_guard;");
  m_File.Execute(u"release savepoint pointmanage_guard;");
  return undone;
}

int PointTypeFilterPar::FlagOf(int pointType) const {
  switch (pointType) {
    case POINTTYPE_ASSISTANT: return Assistant;
    case POINTTYPE_SURVEY: return Survey;
    case POINTTYPE_CONTROL: return Control;
    case POINTTYPE_INPUT: return Input;
    case POINTTYPE_CALCULATE: return Calculate;
    case POINTTYPE_STAKEOUT: return Stakeout;
    case POINTTYPE_SCREEN: return Screen;
    // POINTTYPE_ALL and any other value give 0.
    default: return 0;
  }
}
