// CKMLFile: a streaming KML 2.2 writer for survey points, lines, areas and
// photos. Every piece is written as UTF-8 with CR LF as soon as it is asked
// for (gathered in a buffer that is flushed at 64 KiB and at Close). Names are escaped as markup requires; descriptions, which carry
// "<br />" line breaks, are written as character data sections.
#pragma once

#include <string>

#include "platform/afx.h"
#include "cartwell/CoordinateRecord.h"

struct KmlPlacemark {
  CString name;
  int type = 0;  // 0 points, 1 line, 2 area, 3 photo
  // x = latitude, y = longitude (degrees), h = height (m)
  CArray<xyhCoord, const xyhCoord&> coordinates;
  CString description;
  int colour = 0;  // COLORREF 0x00BBGGRR
};

class CKMLFile {
 public:
  CKMLFile() = default;
  ~CKMLFile();
  CKMLFile(const CKMLFile&) = delete;
  CKMLFile& operator=(const CKMLFile&) = delete;

  int Open(CString path, int labelOption);
  int Close();
  int WriteDocumentHeader(CString name, int labelOption);
  int WriteDocumentEnd();
  int BeginFolder(CString name);
  int EndFolder();
  int BeginPlacemark();
  int EndPlacemark();
  int WriteName(CString name);
  int WriteDescription(CString text);
  int WriteLineStyle(int colour, int width);
  int WritePolyStyle(int fillColour, int lineColour);
  int BeginLineString();
  int EndLineString();
  int BeginPolygon();
  int EndPolygon();
  int BeginPoint(int colour);
  int BeginIconPoint(CString iconUrl);
  int WriteCoordinate(double longitude, double latitude, double height);
  int EndPoint();
  void WritePlacemark(KmlPlacemark* placemark);
  static double TurnAngle(xyhCoord previous, xyhCoord current, xyhCoord next);
  BOOL IsOpen() const { return m_File.IsOpen(); }

 private:
  int Write(const CString& text);
  int Flush();
  void WriteVertexFolder(KmlPlacemark* p, bool closed);

  CFile m_File;
  std::string m_Buffer;
  bool m_Failed = false;  // a write or flush failed: Close reports it
};
