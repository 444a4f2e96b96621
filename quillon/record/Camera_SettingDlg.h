// The camera settings (30318): six picture values and the flash, told to
// the driver at once for each value changed.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"
#include "record/PictureConfig.h"

class CCameraCapture;

class CCamera_SettingDlg : public CDialog {
 public:
  explicit CCamera_SettingDlg(CCameraCapture* capture, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  // The picture-text options, passed through unchanged.
  PictureTextPar m_PictureTextPar;
  int m_nWhiteBalance = 0;
  int m_nSaturation = 0;
  int m_nBrightness = 0;
  int m_nContrast = 0;
  int m_nExposure = 0;
  int m_nSharpness = 0;
  int m_nFlash = 0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  CCameraCapture* m_pCapture;
};
