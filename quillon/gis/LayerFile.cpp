/*
 * Shared steps for an overlay's data file: use the caller's point manager or create one, open a
 * path only when it isn't already open, and close and free only a manager the layer created.
 */
#include "gis/LayerFile.h"

#include "gis/EntityDictionary.h"
#include "project/PointManage.h"

namespace gis {

CPointManage* UseLayerFile(CPointManage* given, std::unique_ptr<CPointManage>& owned) {
  if (given) return given;
  owned = std::make_unique<CPointManage>();
  return owned.get();
}

BOOL OpenLayerFile(CPointManage& manage, const CString& path) {
  if (manage.IsOpen() && manage.GetFilePath() == path) return TRUE;
  return manage.Open(path);
}

void CloseOwnedFile(std::unique_ptr<CPointManage>& owned) {
  if (!owned) return;
  delete owned->GetDictionary();
  owned->m_pDictionary = nullptr;
  owned->Close();
  owned.reset();
}

CString LayerFileName(const CString& path) {
  // Only backslashes split: "C:\\a\\b.dat" gives "b.dat".
  const int slash = path.ReverseFind(u'\\');
  return slash >= 0 ? path.Mid(slash + 1) : path;
}

}  // namespace gis
