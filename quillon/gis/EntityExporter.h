// CEntityExporter: every stored feature of a feature data file as a KML
// document, one folder per feature type, or as a KMZ archive that carries
// the document and the features' photos.
#pragma once

#include "platform/afx.h"
#include "project/KMLFile.h"

class CEntity;
class CEntityAttribute;
class CPointManage;
struct EntityIndexData;

class CEntityExporter : public CObject {
 public:
  CEntityExporter() = default;
  virtual ~CEntityExporter() = default;
  CEntityExporter(const CEntityExporter&) = delete;
  CEntityExporter& operator=(const CEntityExporter&) = delete;

  // A KMZ when the path ends in ".kmz" (any case), else KML. FALSE when
  // nothing was written: no data file, index, feature or dictionary, a
  // declined overwrite (WasDeclined then tells it apart), or a file or
  // archive that could not be written. Line option 0 gives one placemark per
  // line; the label option goes to the KML writer.
  BOOL ExportKml(CString path, HWND progress = nullptr, int lineOption = 0, int labelOption = 1);
  BOOL WasDeclined() const { return m_bDeclined; }

  CPointManage* m_pPointManage = nullptr;  // not owned
  CString m_strFolder;                     // receives "Image"
  CKMLFile m_KmlFile;
  int m_nKmzMode = 0;

 private:
  BOOL WriteFeatures(const CEntity& type);
  CString Describe(const CEntity& feature, const EntityIndexData& row, int photoVertex);
  BOOL m_bDeclined = FALSE;
};

// The survey database's way to the feature export: 1 when the exporter
// reported success. declined, when given, is set when the user kept an
// existing file (nothing failed then).
int ExportEntitiesKml(CPointManage* file, CString path, BOOL* declined = nullptr);
