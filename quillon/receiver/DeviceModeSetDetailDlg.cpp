/*
 * Shows a stored working mode as a two-column list of settings and values. Rows builds the pairs
 * in this order: the mode name; then static rows, or base rows with options, or options alone for
 * any other mode; then data-link rows chosen by the link type and the network connection mode; and
 * last the four satellite-system flags. Small formatters turn numbers, flags, sample rates, format
 * types and host/port pairs into text. OnInitDialog needs m_pConfig set by the owner and closes
 * the dialog without it.
 */
#include "receiver/DeviceModeSetDetailDlg.h"

#include "common/AngleText.h"
#include "receiver/GPSConfig.h"
#include "res/ShareDialogs.h"
#include "shell/FrameServices.h"

namespace {

using Rows = std::vector<CDeviceModeSetDetailDlg::Row>;

// Any nonzero value reads as yes.
CString YesNo(int v) { return v ? _T("是") : _T("否"); }

CString Text(LPCTSTR format, int v) {
  CString s;
  s.Format(format, v);
  return s;
}

CString Real(LPCTSTR format, double v) {
  CString s;
  s.Format(format, v);
  return s;
}

CString ModeName(int mode) {
  // Any mode other than 0 and 1 is named rover, which matches the branch taken in Rows.
  if (mode == 0) return _T("静态");
  if (mode == 1) return _T("基站");
  return _T("移动站");
}

// For example, 2000 ms gives 2s, 1000 ms gives 1Hz, 200 ms gives 5Hz and 0 gives NO. Values from 1
// to 49 and negative values give empty text.
CString SampleRateText(int ms) {
  if (ms > 1000) return Text(_T("%ds"), ms / 1000);
  // Integer division, so 300 ms gives 3Hz.
  if (ms >= 50) return Text(_T("%dHz"), 1000 / ms);
  if (ms == 0) return _T("NO");
  return CString();
}

CString DifferentialName(int type) {
  static const char16_t* const kNames[] = {u"RTCMV3", u"CMR",      u"RTCM(RTK)", u"RTCM(RTD)", u"RTCA", u"NOVATELX",
                                           u"RTCMV3.2", u"SBAS", u"ROX",       u"sCMRx",     u"NONE"};
  // Keeps the table in step with the 0 to 10 range checked below.
  static_assert(sizeof kNames / sizeof kNames[0] == 11);
  // Types 0 to 10 index the table; any other type shows as empty text.
  return type >= 0 && type <= 10 ? CString(kNames[type]) : CString();
}

CString HostPort(const NtripParameter& n) {
  CString s;
  s.Format(_T("%s:%d"), n.TCPPar.Address.GetString(), n.TCPPar.Port);
  return s;
}

void StaticRows(Rows& r, const Config_WorkingMode_Static& s) {
  r.push_back({_T("点名"), s.PointName});
  r.push_back({_T("PDOP限制"), Real(_T("%.2f"), s.PDOPThreshold)});
  r.push_back({_T("高度截止角"), Text(_T("%d"), s.CutAngle)});
  r.push_back({_T("采集间隔"), SampleRateText(s.SampleRate)});
  r.push_back({_T("自动记录"), YesNo(s.AutoRecord)});
  r.push_back({_T("天线高度"), Real(_T("%.2fm"), s.Antenna.AntennaHeight)});
}

void BaseRows(Rows& r, const Config_WorkingMode_Base& b) {
  r.push_back({_T("启动模式"), b.StartupType ? _T("指定基站坐标") : _T("单点启动")});
  // Coordinates are listed only when StartupType is nonzero, that is, when the base starts from
  // given coordinates.
  if (b.StartupType) {
    r.push_back({_T("基站坐标B"), AngleToString(b.BLHCor.B, ANGLE_FORMAT_PACKED_DMS, 6)});
    r.push_back({_T("基站坐标L"), AngleToString(b.BLHCor.L, ANGLE_FORMAT_PACKED_DMS, 6)});
    r.push_back({_T("基站坐标H"), Real(_T("%.2f"), b.BLHCor.H)});
  }
  r.push_back({_T("基站ID"), b.BaseSiteID});
  r.push_back({_T("PDOP限制"), Real(_T("%.2f"), b.PDOPThreshold)});
  r.push_back({_T("延时启动"), Text(_T("%ds"), b.DelayStartup)});
  r.push_back({_T("开机自动启动"), YesNo(b.AutoStartup)});
}

void OptionRows(Rows& r, const Config_WorkingMode_Option& o) {
  r.push_back({_T("差分格式"), DifferentialName(o.DifferentialType)});
  r.push_back({_T("高度截止角"), Text(_T("%d"), o.ElevationMask)});
  r.push_back({_T("记录原始数据"), YesNo(o.RecordRaw)});
}

// The receiver modem's rows; dual: the form of the radio-and-modem link.
void NetworkRows(Rows& r, const Config_DataLink_Network& n, bool dual) {
  const NtripParameter& c = n.Ntrip;
  // Only the dual form lists the APN password.
  auto apn = [&](bool password) {
    r.push_back({_T("APN 域名"), n.APN.Name});
    r.push_back({_T("APN 帐号"), n.APN.User});
    if (password) r.push_back({_T("APN 密码"), n.APN.Password});
  };
  auto ntrip = [&] {
    r.push_back({_T("Ntrip 地址"), HostPort(c)});
    r.push_back({_T("Ntrip 接入点"), c.MountPoint});
    r.push_back({_T("Ntrip 用户"), c.AccountPar.User});
    r.push_back({_T("Ntrip 密码"), c.AccountPar.Password});
  };
  // Connection modes outside 1 to 4 add no rows, not even the connection-mode row.
  switch (n.ConnectionMode) {
    case 1:
      r.push_back({_T("连接模式"), _T("GSM")});
      r.push_back({_T("GSM 基站号码"), n.GSM_BaseNumber});
      break;
    case 2:
      r.push_back({_T("连接模式"), _T("PPP")});
      apn(dual);
      r.push_back({_T("PPP 地址"), HostPort(c)});
      break;
    case 3:
      r.push_back({_T("连接模式"), _T("CORS")});
      apn(dual);
      // The dual form lists the Ntrip rows, password included; the single form lists server, mount
      // point and user without a password.
      if (dual) {
        ntrip();
      } else {
        r.push_back({_T("CORS 服务器"), HostPort(c)});
        r.push_back({_T("CORS 接入点"), c.MountPoint});
        r.push_back({_T("CORS 用户"), c.AccountPar.User});
      }
      break;
    case 4:
      r.push_back({_T("连接模式"), _T("Custom")});
      apn(dual);
      if (dual) {
        ntrip();
      } else {
        r.push_back({_T("Custom 地址"), HostPort(c)});
        r.push_back({_T("Custom 基站ID"), c.MountPoint});
        r.push_back({_T("Custom 用户"), c.AccountPar.User});
      }
      break;
    default:
      break;
  }
}

// 0 shows as not uploaded; 5 shows as 5s.
CString GgaInterval(int seconds) { return seconds == 0 ? CString(_T("不上传")) : Text(_T("%ds"), seconds); }

void DataLinkRows(Rows& r, const Config_DataLink& d) {
  // Link types outside 0 to 5 add no data-link rows.
  switch (d.Type) {
    case 0:
      r.push_back({_T("数据链模块"), _T("无")});
      break;
    case 1:
      r.push_back({_T("数据链模块"), _T("网络")});
      NetworkRows(r, d.Network, false);
      r.push_back({_T("GGA上传间隔"), GgaInterval(d.Network.UploadGGAInterval)});
      break;
    case 2:
      r.push_back({_T("数据链模块"), _T("UHF")});
      r.push_back({_T("UHF ID"), d.UHF.Name});
      r.push_back({_T("UHF 通道号"), Text(_T("%d"), d.UHF.ChannelNumber)});
      r.push_back({_T("功率模式"), d.UHF.PowerMode == 1 ? _T("高") : _T("低")});
      break;
    case 3:
      r.push_back({_T("数据链模块"), _T("扩展串口")});
      r.push_back({_T("扩展串口波特率"), Text(_T("%d"), d.External.Baud)});
      break;
    case 4: {
      const NtripParameter& c = d.ExtendSource.NtripPar;
      r.push_back({_T("数据链模块"), _T("蓝牙")});
      r.push_back({_T("CORS 服务器"), HostPort(c)});
      r.push_back({_T("CORS 接入点"), c.MountPoint});
      r.push_back({_T("CORS 用户"), c.AccountPar.User});
      r.push_back({_T("CORS 密码"), c.AccountPar.Password});
      break;
    }
    case 5:
      r.push_back({_T("数据链模块"), _T("双发")});
      // Section rows with empty values separate the network part of the dual link from its serial
      // part.
      r.push_back({_T("网络"), CString()});
      NetworkRows(r, d.Network, true);
      r.push_back({_T("GGA上传间隔"), GgaInterval(d.Network.UploadGGAInterval)});
      r.push_back({_T("扩展串口"), CString()});
      r.push_back({_T("扩展串口波特率"), Text(_T("%d"), d.External.Baud)});
      break;
    default:
      break;
  }
}

}  // namespace

CDeviceModeSetDetailDlg::CDeviceModeSetDetailDlg(CWnd* parent) : CDialog(IDD_DEVICE_MODESET_DETAIL, parent) {
  RegisterShareDialogs();
}

void CDeviceModeSetDetailDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1051, m_list);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

std::vector<CDeviceModeSetDetailDlg::Row> CDeviceModeSetDetailDlg::Rows(const Config_WorkingMode& m) {
  std::vector<Row> r;
  r.push_back({_T("工作模式"), ModeName(m.Mode)});
  // Static mode lists no option rows, base lists base rows and then options, and every other mode
  // lists options only.
  if (m.Mode == 0) {
    StaticRows(r, m.Static);
  } else if (m.Mode == 1) {
    BaseRows(r, m.Base);
    OptionRows(r, m.Option);
  } else {
    OptionRows(r, m.Option);
  }
  // Data-link and satellite rows follow for every mode.
  DataLinkRows(r, m.DataLink);
  const Config_SatelliteSystem& s = m.SatelliteSystem;
  r.push_back({_T("使用GPS"), YesNo(s.UseGPS)});
  r.push_back({_T("使用Glonass"), YesNo(s.UseGlonass)});
  r.push_back({_T("使用SBAS"), YesNo(s.UseSBAS)});
  r.push_back({_T("使用BeiDou"), YesNo(s.UseBeiDou)});
  return r;
}

BOOL CDeviceModeSetDetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_HEADERDRAGDROP |
                          LVS_EX_FULLROWSELECT);
  m_list.InsertColumn(0, _T("配置"), LVCFMT_LEFT, 90 * g_ScreenMetrics[1]);
  m_list.InsertColumn(1, _T("内容"), LVCFMT_LEFT, 120 * g_ScreenMetrics[1]);
  // The columns already exist when a missing configuration ends the dialog with IDCANCEL.
  if (!m_pConfig) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  for (const Row& row : Rows(m_pConfig->GetWorkingMode())) {
    // Inserts at the end so the rows keep the order built by Rows.
    const int i = m_list.InsertItem(m_list.GetItemCount(), row.first);
    m_list.SetItemText(i, 1, row.second);
  }
  return TRUE;
}
