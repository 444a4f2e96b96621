// The picture-text options of the camera, kept in "Picture.cfg" in the
// program folder: HEAD / Picture_Config / { Ver, PictureTextPar / { CorBLH,
// CorXYH, Date, Time, Position } }.
#pragma once

#include "platform/afx.h"

struct PictureTextPar {
  int CorBLH = 0;  // geodetic coordinates
  int CorXYH = 0;  // grid coordinates
  int Date = 0;
  int Time = 0;
  int Position = 0;
};

// The file in a folder (device path without the closing backslash).
CString PictureConfigPath(const CString& folder);
// Missing file or element: the options keep their values; FALSE.
BOOL ReadPictureConfig(const CString& path, PictureTextPar& par);
BOOL WritePictureConfig(const CString& path, const PictureTextPar& par);
