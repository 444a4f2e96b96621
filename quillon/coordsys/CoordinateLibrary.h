// CCoordinateLibrary: the coordinate point library, the known points of the
// open survey data file that pass a point-type filter. The points live in the
// data file (the main frame's CPointManage); "CoordinateLibrary.cfg" in the
// project's configuration folder keeps only the filters and the import and
// export settings. One object per opening of the library screen.
//
// The importers take text point lists, another data file's points and the
// control pairs of a localisation file into the open data file.
#pragma once

#include "platform/afx.h"
#include "project/PointData.h"
#include "shell/FrameRecords.h"

// Seven flags by point type 0-6, 1 meaning the type is taken.
struct CoordinateLibrary_TypeFilter {
  int Assistant = 1;
  int Survey = 1;
  int Control = 1;
  int Input = 1;
  int Calculate = 1;
  int Stakeout = 1;
  int Screen = 1;
  // The flag of a point type 0-6; 0 for any other.
  int FlagOf(int pointType) const;
  // Sets the flag of a point type 0-6; others are ignored.
  void SetFlag(int pointType, int value);
  bool operator==(const CoordinateLibrary_TypeFilter&) const = default;
};

// The settings of the last file import.
struct CoordinateLibrary_ImportParameter {
  // 0 user-defined text, 1-5 fixed text layouts, 11 survey data file,
  // 13 control-point file.
  int FileFormat = 1;
  CString DefineFormat;  // field numbers, each followed by a comma
  CString ListSeparator = u",";
  int AngleFormat = 0;  // latitude and longitude of text layouts
  // Every import sets it before use; 0 until then.
  int PropertyType = 0;
};

// Kept in the settings file only.
struct CoordinateLibrary_ExportParameter {
  CoordinateLibrary_TypeFilter Filter;
  int FileFormat = 1;
  CString DefineFormat;
  CString ListSeparator = u",";
  int AngleFormat = 0;
  CString ExtendName = u"dat";
};

// The import file formats besides the text layouts 0-5.
enum {
  COORDINATELIBRARY_FORMAT_SHARE = 5,
  COORDINATELIBRARY_FORMAT_DATAFILE = 11,
  COORDINATELIBRARY_FORMAT_CONTROLFILE = 13,
};

class CCoordinateLibrary {
 public:
  // Reads "CoordinateLibrary.cfg" over the defaults.
  CCoordinateLibrary();

  BOOL LoadConfig();
  BOOL SaveConfig();
  CString ConfigFilePath() const;

  void SetBaseFilter(int mode, BaseStationInfo base);
  // Not deleted, and its type taken by the active filter.
  BOOL IsPointShown(PointData point) const;
  // Rebuilds Points from the data file, in file order.
  BOOL LoadPoints();
  // Searches the list only, not the data file.
  BOOL FindPoint(int id, PointData& out) const;
  // Completes the other coordinate side, stores the point (its ID filled in)
  // and lists it when the filter takes it.
  BOOL AddPoint(PointData& point);
  BOOL UpdatePoint(PointData point);
  BOOL DeletePoint(PointData point);
  // FALSE when a mark failed; those points stay listed.
  BOOL DeleteAllPoints();

  // Text layouts (FileFormat 0-5) and dispatch to the two below.
  BOOL ImportFile(CString path, CoordinateLibrary_TypeFilter types, int propertyType);
  // Another survey data file (".PD", ".GD").
  BOOL ImportDataFile(CString path, CoordinateLibrary_TypeFilter types, int propertyType);
  // A localisation control-point file: two points per pair.
  BOOL ImportControlFile(CString path, CoordinateLibrary_TypeFilter types, int propertyType);

  // Fills the geodetic side from the plane one (CoordinateType 0) or the
  // plane side from the geodetic one (1) with the frame's converter; other
  // types stay as they are.
  static void CompleteOtherSide(PointData& point);

  // The field numbers of a text layout (0-8); empty for an unknown layout.
  static CArray<int, int> LayoutFields(int fileFormat, const CString& defineFormat);
  // The field numbers 0-8 of a user-defined layout's text, split at commas
  // into at most maxPieces pieces; empty pieces and other numbers dropped.
  static CArray<int, int> DefineFields(const CString& defineFormat, int maxPieces);

  int UseStakeoutFilter = 0;
  CoordinateLibrary_ImportParameter ImportParameter;
  CoordinateLibrary_TypeFilter ImportTypes;
  int ImportDataFile_xyh = 0;
  int ImportDataFile_BLH = 0;
  CoordinateLibrary_ExportParameter ExportParameter;
  CArray<PointData, const PointData&> ImportedPoints;
  CArray<PointData, const PointData&> Points;
  CoordinateLibrary_TypeFilter Filter_General;
  CoordinateLibrary_TypeFilter Filter_Stakeout;
  int BaseFilterMode = 0;  // 0 all; 1 measured from BaseStation; 2 not
  BaseStationInfo BaseStation;

 private:
  // Lists an imported point when the filter takes it.
  void ListImported(const PointData& point);
};
