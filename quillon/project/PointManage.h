// CPointManage: the data-file manager of a project's survey database (".PD",
// ".GD"): schema and upgrade, row operations, the feature dictionary copy,
// backup-script replay, export options and the point writers.
//
// Statements are built as text (the row writers hand the exact text back: it
// becomes the receiver's ".RTK" backup line) and reach SQLite as ANSI
// code-page bytes; text values are quoted with their single quotes doubled,
// so any name is stored unchanged and the returned line stays valid SQL.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/CppSQLite3.h"
#include "platform/afx.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "gis/DefineFileFormat.h"
#include "gis/Entity.h"
#include "project/PointData.h"
#include "satwire/GPSPositionData.h"

class CEntityDictionary;
class OGRSpatialReference;

// The database version this program writes and reads.
#define POINTMANAGE_DATABASE_VERSION u"20141205"

class CPointManage {
 public:
  CPointManage();
  virtual ~CPointManage();
  CPointManage(const CPointManage&) = delete;
  CPointManage& operator=(const CPointManage&) = delete;

  // File life cycle
  BOOL Create(CString path, CEntityDictionary* dictionary);
  BOOL Open(CString path);
  void Close();
  BOOL IsOpen() const;
  CString GetFilePath() const { return m_FilePath; }
  CEntityDictionary* GetDictionary() const { return m_pDictionary; }
  BOOL CreateTables(CEntityDictionary* dictionary);
  // Errors are reported as FALSE (a locked file must not end the program).
  BOOL BeginTransaction();
  BOOL CommitTransaction();
  BOOL RollbackTransaction();
  // A savepoint held for the guard's life (it opens a transaction when none
  // is open): Release keeps what was done since, and leaving the scope
  // without Release undoes it, so a failed import leaves no half of itself.
  class Savepoint {
   public:
    explicit Savepoint(CPointManage& file);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    BOOL IsActive() const { return m_bActive; }
    BOOL Release();
    BOOL Rollback();

   private:
    CPointManage& m_File;
    BOOL m_bActive = FALSE;
  };

  // Points
  BOOL InsertPoint(PointData& point, CString& statement);
  BOOL AddPoint(PointData& point);
  BOOL UpdatePoint(PointData point);
  BOOL UpdatePointPlane(int id, xyhCoord plane);
  BOOL UpdatePointGeodetic(int id, BLHCoord geodetic);
  BOOL DeletePoint(int id);
  PointGPSData* LoadPoint(int id);
  PointData* FindPointByGPSID(CString gpsId);
  BOOL GetLastPoint(PointData& out, int pointType);
  int GetPointCount();
  int GetBasePointCount();

  // GPS rows and their companions
  BOOL FormatGPSCoordinateRow(CString table, GPSCoordinateData data, CString& statement);
  BOOL AddGPSCoordinate(GPSCoordinateData data, CString& statement);
  BOOL AddGPSBackup(GPSCoordinateData data, CString& statement);
  GPSCoordinateData* LoadGPSCoordinate(CString id);
  BOOL UpdateAntennaHeight(CString id, Config_Antenna antenna);
  BOOL UpdateCorrection(CString id, xyhCoord correction);
  BOOL UpdateBaseChangeCorrect(CString id, double dLatitude, double dLongitude, double dAltitude, double dx,
                               double dy, double dh);
  BOOL GetAntenna(CString id, AntennaData& out);
  BOOL SetAntenna(CString id, AntennaData antenna);
  BOOL AddCovariance(CString id, PositionCovariance covariance, CString& statement);
  BOOL LoadCovariance(CString id, PositionCovariance& out);
  BOOL AddStakeout(StakeoutData data, CString& statement);
  BOOL LoadStakeout(CString gpsId, StakeoutData& out);
  BOOL AddElectricDataDH(ElectricDataDH data, CString& statement);
  BOOL AddElectricDataSW(ElectricDataSW data, CString& statement);
  BOOL AddElectricDataTG(ElectricDataTG data, CString& statement);

  // Versions, dictionary, features, script
  BOOL AddVersion(VersionData version);
  BOOL GetVersion(VersionData& out);
  // FALSE, after telling the user, when the file was written by a newer
  // program (its database version is greater than ours).
  BOOL CheckDatabaseVersion();
  BOOL SaveDictionary(CEntityDictionary* dictionary);
  CEntityDictionary* LoadDictionary();
  BOOL DeleteEntity(CString entityName, long entityId);
  // Rebuilds a new data file from a receiver's backup script: only inserts
  // into the program's own tables run; FALSE when the file already exists.
  BOOL ImportScript(CString scriptPath, CString dataPath);
  // One backup-script line that may run: a single INSERT into the program's
  // own tables (the receiver mirror writes nothing else).
  static BOOL IsScriptInsert(const CString& statement);

  // Features: a new one written in one piece (index row, attribute row,
  // vertices with their fixes), a changed one rewritten; each is undone
  // whole on any database error. The loaders give a new feature of the
  // dictionary's type (the caller deletes it) or null.
  BOOL AddEntity(CEntity* feature);
  BOOL UpdateEntity(CEntity* feature);
  CEntity* LoadEntityAttributes(CString typeName, long entityID);
  CEntity* ReadEntity(CString typeName, CString sql);
  CEntity* LoadEntity(long entityId);
  // Attribute kinds that have a column in a feature table (a separator and
  // unknown kinds have none).
  static BOOL HasValueColumn(int attributeType);
  // Vertex names of a stored feature: "L_", "S_" or "P_", the prefix
  // (label 1, else label 2, else the type name) and the 1-based position.
  static CString VertexName(const EntityIndexData& head, int index);
  // The stored features of one type, each as LoadEntityAttributes builds it
  // but without the vertices' fixes, read with one query per table (an
  // export walks thousands): in index-list order, null where a row builds
  // nothing. LoadEntityIndex must have run.
  BOOL LoadEntitiesOfType(const CString& typeName, std::vector<std::unique_ptr<CEntity>>& out);

  // Feature exports: one Shapefile per feature type (useGrid 1 grid, 0
  // geodetic coordinates) and 1 only when every layer was written; the two
  // DXF drawings; the features of one type as user-format text.
  int ExportEntitiesShp(CString folder, CoordinateSystem_Parameter parameter, int useGrid);
  int ExportLayerShp(CString basePath, CEntity* featureType, CoordinateSystem_Parameter parameter, int useGrid);
  int ExportEntitiesDxfPolyline(CString path, int labelFlags);
  int ExportEntitiesDxf(CString path);
  BOOL ExportEntitiesUserFormat(CString path, ExportFileFormat format);
  // A Shapefile field name: at most 10 bytes in the ANSI code page, cut at a
  // character boundary, and unlike every name already in taken.
  static CString ShpFieldName(const CString& name, const std::vector<CString>& taken);

  // Point lists: each loader empties its list, then fills it from the file.
  // FALSE when no file is open or the database failed (the rows read before
  // the failure stay).
  BOOL LoadPoints(int pointType);  // 99: every type
  // The points whose fix was measured from the base: each of latitude,
  // longitude and height within 1e-8 of the given base.
  BOOL LoadPointsByBase(BaseStationBlock base);
  BOOL LoadEntityPoints(long entityID);  // 0: the vertices of every feature
  BOOL LoadEntityIndex();
  BOOL LoadElectricDataSW();
  BOOL LoadElectricDataDH();

  // Export options
  PointTypeFilterPar GetPointTypeFilter() const { return m_PointTypeFilter; }
  BOOL SetPointTypeFilter(PointTypeFilterPar filter);
  Point_Export_TransectPar GetTransectPar() const { return m_TransectPar; }
  BOOL SetTransectPar(Point_Export_TransectPar par);
  void InitExportOptions();
  void SetConfigPath(CString folder);
  BOOL SaveExportConfig();
  BOOL LoadExportConfig();
  BOOL IsPointExported(PointData point) const;
  static CString FormatDxfXYZ(double x, double y, double z);
  static BOOL SplitAttributeValue(CString value, CString& part1, CString& part2, CString& part3, CString& part4,
                                  CString& part5);

  // Point writers: 1 when the file was written to the end, else 0.
  int ExportNameXYHCode(CString path);
  int ExportNameCodeYXH(CString path);
  int ExportNameBLHCode(CString path);
  int ExportPointsDxf(CString path, int variant);
  int ExportPowerLineSwd(CString path);
  int ExportRawCsv(CString path);
  int ExportNameXYHMileage(CString path);
  static int BuildSpatialReference(OGRSpatialReference* reference, CoordinateSystem_Parameter parameter);
  // The survey points with a fix as one GPX track (creator "gnss"); each
  // point written sends its progress (2135) to the window when one is given.
  BOOL ExportGPX(CString path, HWND progressWindow = nullptr);
  // The filtered points as KML placemarks.
  BOOL ExportKML(CString path);

  // User-defined formats: the items of a format text (with a separator each
  // ends before the next one, without one after the next "]"; at most
  // 1,000), the title numbers they name, and the export itself.
  static std::vector<CString> SplitFormatItems(const CString& text, const CString& separator);
  std::vector<int> FormatColumns(const CString& text, const CString& separator) const;
  BOOL ExportUserFormat(CString path, ExportFileFormat format);
  // Tilt and projection angles (degrees) of a pole from pitch and roll.
  static void TiltAngles(double pitch, double roll, double& tilt, double& projection);

  // Cross-sections: the survey points with a cross-section stakeout row,
  // written in the layout of m_TransectPar.FileType. 1 when written; a failed
  // export leaves none of its files behind.
  int ExportTransect(CString path);
  int WriteTransectHeightDiff(CString path);
  int WriteTransectElevation(CString path);
  int WriteTransectCass(CString path);

  // Statement text helpers, shared with the feature operations.
  static CString Quote(const CString& text);           // ' doubled
  // "[name]", or "name" in double quotes when the name holds a "]".
  static CString QuoteIdentifier(const CString& name);
  static CString GPSRowID(const DateData& date, const TimeData& time);

  CppSQLite3DB m_DB;
  CEntityDictionary* m_pDictionary = nullptr;
  CArray<PointData, const PointData&> m_PointList;
  CArray<PointData, const PointData&> m_BasePointList;
  CArray<ElectricDataSW, const ElectricDataSW&> m_ElectricSWList;
  CArray<ElectricDataDH, const ElectricDataDH&> m_ElectricDHList;
  CArray<TransectPointData, const TransectPointData&> m_TransectList;
  // The 35 column titles of the raw export, also the columns of the user
  // formats.
  CStringArray m_ExportTitles;
  CArray<EntityIndexData, const EntityIndexData&> m_EntityIndexList;
  CArray<PointData, const PointData&> m_EntityPointList;
  CString m_FilePath;
  CString m_ConfigPath;
  PointTypeFilterPar m_PointTypeFilter;
  Point_Export_TransectPar m_TransectPar;

 protected:
  // Runs a statement given as UTF-16 text, as ANSI code-page bytes.
  int Exec(const CString& sql);
  CppSQLite3Query Query(const CString& sql);
  int ColumnCount(const char* table);
  BOOL Upgrade();
  BOOL PrefillAttributes();
  BOOL Execute(const CString& sql);  // FALSE on a database error
  // Inserts a row given as the values of "insert into <table> values(...);"
  // and hands that statement text back; FALSE on a database error.
  BOOL InsertRow(const char16_t* table, const CString& values, CString& statement);
  // The row through a statement prepared once per table and value count,
  // the values bound as they stand in the text. false, with nothing run,
  // where the text holds other than quoted text, plain numbers and NULL.
  bool InsertBound(const char16_t* table, const CString& values);
  void ReadPoint(CppSQLite3Query& q, PointData& p, int lastColumn);
  // A new feature of the type with the attribute values of a table row
  // (EntityID in column 1, the values from column 2).
  CEntity* FeatureFromRow(const CEntity& type, const std::vector<CString>& row) const;
  CEntity* FindEntityType(const CString& name) const;
  // The feature's vertices as Point rows named by VertexName, with their
  // fixes; FALSE at the first database error.
  BOOL InsertVertices(CEntity* feature);
  // The DXF drawing of both variants (xy: north in group 10).
  int WriteEntitiesDxf(CString path, bool xy, int labelFlags);
  // Reads a GPS row whose columns start at 'first'.
  void ReadGPSRow(CppSQLite3Query& q, GPSCoordinateData& g, int first = 0);
  // Writes each line of a point query through a line builder.
  template <typename Row>
  int WriteLines(CString path, const char* query, Row row, const CString& head, const CString& tail);
  // Survey points with their receiver fix in one pass (a lookup per point
  // would scan the unindexed GPS table once per point).
  static const char* const kSurveyPointsWithFix;
  static const char* const kPointsWithFix;

 private:
  std::map<std::pair<std::u16string, size_t>, CppSQLite3Statement> m_Inserts;
};

// Field access by position, as the rows are read: text in the ANSI code page,
// numbers parsed with the old runtime's rules, NULL as empty or 0.
namespace pointmanage {
CString Text(CppSQLite3Query& q, int column);
int Int(CppSQLite3Query& q, int column);
double Real(CppSQLite3Query& q, int column);
}  // namespace pointmanage
