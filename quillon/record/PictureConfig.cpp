/*
 * Builds the path of "Picture.cfg" in a folder and reads or writes the five picture-text options
 * as integers in group PictureTextPar of element Picture_Config.
 */
#include "record/PictureConfig.h"

#include "common/SettingsFile.h"

namespace {
const TCHAR* const kElement = _T("Picture_Config");
const TCHAR* const kGroup = _T("PictureTextPar");
}  // namespace

CString PictureConfigPath(const CString& folder) {
  CString path;
  path.Format(_T("%s\\Picture.cfg"), folder.GetString());
  return path;
}

BOOL ReadPictureConfig(const CString& path, PictureTextPar& par) {
  CSettingsReader r;
  // Fails before any option is read, so par keeps all its values when the file, element or group
  // is missing.
  if (!r.Open(path, kElement) || !r.EnterGroup(kGroup)) return FALSE;
  r.ReadInt(_T("CorBLH"), par.CorBLH);
  r.ReadInt(_T("CorXYH"), par.CorXYH);
  r.ReadInt(_T("Date"), par.Date);
  r.ReadInt(_T("Time"), par.Time);
  r.ReadInt(_T("Position"), par.Position);
  r.LeaveGroup();
  return TRUE;
}

BOOL WritePictureConfig(const CString& path, const PictureTextPar& par) {
  CSettingsWriter w(kElement);
  w.BeginGroup(kGroup);
  w.WriteInt(_T("CorBLH"), par.CorBLH);
  w.WriteInt(_T("CorXYH"), par.CorXYH);
  w.WriteInt(_T("Date"), par.Date);
  w.WriteInt(_T("Time"), par.Time);
  w.WriteInt(_T("Position"), par.Position);
  w.EndGroup();
  return w.Save(path);
}
