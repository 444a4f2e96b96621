/*
 * Edits the capture object's picture values through combo boxes. OnInitDialog copies the current
 * values in as combo indexes. OnOK sends each changed value to the driver as a video or
 * camera-control property, then stores the flash choice. Without a capture object the dialog ends
 * at once with IDCANCEL. The picture-text options are only carried through for the caller.
 */
#include "record/Camera_SettingDlg.h"

#include "record/CameraCapture.h"
#include "res/CameraDialogs.h"
#include "shell/FrameServices.h"

namespace {
// Passed as each property's flags; in the table only white balance uses kAutomatic.
constexpr long kAutomatic = 1;
constexpr long kManual = 2;
}  // namespace

CCamera_SettingDlg::CCamera_SettingDlg(CCameraCapture* capture, CWnd* parent)
    : CDialog(IDD_CAMERA_SETTING, parent), m_pCapture(capture) {
  RegisterCameraDialogs();
}

void CCamera_SettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  // Each value travels as a combo index, so a capture value is the position of its item in the
  // list.
  DDX_CBIndex(dx, 1030, m_nWhiteBalance);
  DDX_CBIndex(dx, 1019, m_nSaturation);
  DDX_CBIndex(dx, 1003, m_nBrightness);
  DDX_CBIndex(dx, 1004, m_nContrast);
  DDX_CBIndex(dx, 1005, m_nExposure);
  DDX_CBIndex(dx, 1006, m_nSharpness);
  DDX_CBIndex(dx, 1007, m_nFlash);
}

BOOL CCamera_SettingDlg::OnInitDialog() {
  // Ending here means OnOK, which needs the pointer, is never reached.
  if (!m_pCapture) {
    CDialog::OnInitDialog();
    EndDialog(IDCANCEL);
    return TRUE;
  }
  const CCameraCapture& c = *m_pCapture;
  m_nWhiteBalance = c.WhiteBalance;
  m_nSaturation = c.Saturation;
  m_nBrightness = c.Brightness;
  m_nContrast = c.Contrast;
  m_nExposure = c.Exposure;
  m_nSharpness = c.Sharpness;
  // The mapping is inverted: a nonzero Flash selects item 0, zero selects item 1.
  m_nFlash = c.Flash ? 0 : 1;  // "开" is item 0
  // The base call runs after the fields are set, so its data exchange puts them into the combos.
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

void CCamera_SettingDlg::OnOK() {
  // Pulls the combo selections back into the fields before they are compared.
  UpdateData(TRUE);
  CCameraCapture& c = *m_pCapture;
  struct Value {
    int chosen;
    int CCameraCapture::*held;
    bool camera;  // a camera-control property, else a video property
    int property;
    long flags;
    const TCHAR* failure;
  };
  const Value values[] = {
      {m_nWhiteBalance, &CCameraCapture::WhiteBalance, false, 7, kAutomatic, _T("白平衡设置失败！")},
      {m_nSaturation, &CCameraCapture::Saturation, false, 3, kManual, _T("饱和度设置失败！")},
      {m_nBrightness, &CCameraCapture::Brightness, false, 0, kManual, _T("亮度设置失败！")},
      {m_nContrast, &CCameraCapture::Contrast, false, 1, kManual, _T("对比度设置失败！")},
      {m_nExposure, &CCameraCapture::Exposure, true, 4, kManual, _T("曝光度设置失败！")},
      {m_nSharpness, &CCameraCapture::Sharpness, false, 4, kManual, _T("锐利度设置失败！")},
  };
  for (const Value& v : values) {
    // Unchanged values are skipped, so an untouched dialog sends nothing to the driver.
    if (v.chosen == c.*v.held) continue;
    // A refused value is kept all the same: the next picture applies it again.
    c.*v.held = v.chosen;
    const BOOL ok = v.camera ? c.Set_CameraControl(v.property, v.chosen, v.flags)
                             : c.Set_VideoProcAmp(v.property, v.chosen, v.flags);
    if (!ok) ::MessageBox(GetSafeHwnd(), v.failure, _T("Warning"), MB_OK | MB_ICONWARNING);
  }
  // The flash is only stored on the capture object; no property call is made for it here.
  c.Flash = m_nFlash == 0 ? 1 : 0;
  EndDialog(IDOK);
}
