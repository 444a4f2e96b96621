#include "record/Camera_SettingDlg.h"

#include "record/CameraCapture.h"
#include "res/CameraDialogs.h"
#include "shell/FrameServices.h"

namespace {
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
  DDX_CBIndex(dx, 1030, m_nWhiteBalance);
  DDX_CBIndex(dx, 1019, m_nSaturation);
  DDX_CBIndex(dx, 1003, m_nBrightness);
  DDX_CBIndex(dx, 1004, m_nContrast);
  DDX_CBIndex(dx, 1005, m_nExposure);
  DDX_CBIndex(dx, 1006, m_nSharpness);
  DDX_CBIndex(dx, 1007, m_nFlash);
}

BOOL CCamera_SettingDlg::OnInitDialog() {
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
  m_nFlash = c.Flash ? 0 : 1;  // "开" is item 0
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

void CCamera_SettingDlg::OnOK() {
  UpdateData(TRUE);
  CCameraCapture& c = *m_pCapture;
  // A refused value is kept all the same: the next picture applies it again.
  const auto tell = [this](BOOL ok, const TCHAR* failure) {
    if (!ok) ::MessageBox(GetSafeHwnd(), failure, _T("Warning"), MB_OK | MB_ICONWARNING);
  };
  if (m_nWhiteBalance != c.WhiteBalance) {
    c.WhiteBalance = m_nWhiteBalance;
    tell(c.Set_VideoProcAmp(7, c.WhiteBalance, kAutomatic), _T("白平衡设置失败！"));
  }
  if (m_nSaturation != c.Saturation) {
    c.Saturation = m_nSaturation;
    tell(c.Set_VideoProcAmp(3, c.Saturation, kManual), _T("饱和度设置失败！"));
  }
  if (m_nBrightness != c.Brightness) {
    c.Brightness = m_nBrightness;
    tell(c.Set_VideoProcAmp(0, c.Brightness, kManual), _T("亮度设置失败！"));
  }
  if (m_nContrast != c.Contrast) {
    c.Contrast = m_nContrast;
    tell(c.Set_VideoProcAmp(1, c.Contrast, kManual), _T("对比度设置失败！"));
  }
  if (m_nExposure != c.Exposure) {
    c.Exposure = m_nExposure;
    tell(c.Set_CameraControl(4, c.Exposure, kManual), _T("曝光度设置失败！"));
  }
  if (m_nSharpness != c.Sharpness) {
    c.Sharpness = m_nSharpness;
    tell(c.Set_VideoProcAmp(4, c.Sharpness, kManual), _T("锐利度设置失败！"));
  }
  c.Flash = m_nFlash == 0 ? 1 : 0;
  EndDialog(IDOK);
}
