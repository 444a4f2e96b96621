/*
 * Shows m_DeviceInfo as a two-column colour list, with a heading row per group followed by title
 * and value rows in a fixed order. The opener fills m_DeviceInfo before DoModal, and OnInitDialog
 * reads it only once, so later changes to the record are not shown. AddGroup and AddValue each
 * append one row at the end and colour it.
 */
#include "receiver/InstrumentInfoDlg.h"

#include "res/ReceiverDialogs.h"
#include "shell/FrameServices.h"

CInstrumentInfoDlg::CInstrumentInfoDlg(CWnd* parent) : CDialog(IDD_INSTRUMENT_INFO, parent) {
  RegisterReceiverDialogs();
}

void CInstrumentInfoDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1029, m_list);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

void CInstrumentInfoDlg::AddGroup(LPCTSTR title) {
  // Inserting at the current item count appends the row. The returned index is used to set the
  // second column and the colour.
  const int row = m_list.InsertItem(m_list.GetItemCount(), title);
  // Heading rows leave the value column blank, and only their colour sets them apart.
  m_list.SetItemText(row, 1, _T(""));
  m_list.SetItemBkColor(row, kGroupColour);
}

void CInstrumentInfoDlg::AddValue(LPCTSTR title, const CString& value) {
  const int row = m_list.InsertItem(m_list.GetItemCount(), title);
  m_list.SetItemText(row, 1, value);
  m_list.SetItemBkColor(row, kValueColour);
}

BOOL CInstrumentInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP |
                          LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  m_list.InsertColumn(0, _T("标题"), LVCFMT_LEFT, 100 * g_ScreenMetrics[1]);
  m_list.InsertColumn(1, _T("内容"), LVCFMT_LEFT, 200 * g_ScreenMetrics[1]);

  const Device_Info& d = m_DeviceInfo;
  // Antenna sizes show four decimals, so 1.5 appears as 1.5000.
  auto number = [](double v) {
    CString s;
    s.Format(_T("%.4f"), v);
    return s;
  };
  AddGroup(_T("设备信息"));
  AddValue(_T("设备串号"), d.serial);
  AddValue(_T("设备类型"), d.model);
  AddValue(_T("硬件版本"), d.hardwareVersion);
  AddValue(_T("BIOS版本"), d.biosVersion);
  AddValue(_T("固件版本"), d.firmwareVersion);
  AddValue(_T("生产日期"), d.manufactureDate);
  AddValue(_T("系统模式"), d.sysMode);
  AddValue(_T("当前数据链"), d.curDataLink);
  AddValue(_T("当前电源"), d.powerSource);
  AddValue(_T("剩余电量"), d.powerLevel);
  AddValue(_T("电池串号"), d.batteryId);
  AddGroup(_T("天线模块"));
  AddValue(_T("天线类型"), d.antenna.type);
  AddValue(_T("Antenna R"), number(d.antenna.r));
  AddValue(_T("Antenna H"), number(d.antenna.h));
  AddValue(_T("Antenna HL1"), number(d.antenna.hl1));
  AddValue(_T("Antenna HL2"), number(d.antenna.hl2));
  AddGroup(_T("电台模块"));
  AddValue(_T("模块串号"), d.radio.serial);
  AddValue(_T("模块型号"), d.radio.model);
  AddValue(_T("硬件版本"), d.radio.hardwareVersion);
  AddValue(_T("BIOS版本"), d.radio.biosVersion);
  AddValue(_T("固件版本"), d.radio.firmwareVersion);
  AddValue(_T("生产日期"), d.radio.manufactureDate);
  AddGroup(_T("网络模块"));
  AddValue(_T("模块串号"), d.network.serial);
  AddValue(_T("模块型号"), d.network.model);
  AddValue(_T("硬件版本"), d.network.hardwareVersion);
  AddValue(_T("BIOS版本"), d.network.biosVersion);
  AddValue(_T("固件版本"), d.network.firmwareVersion);
  AddValue(_T("生产日期"), d.network.manufactureDate);
  AddValue(_T("IMEI串号"), d.network.imei);
  AddGroup(_T("蓝牙模块"));
  AddValue(_T("模块型号"), d.bluetoothModel);
  AddGroup(_T("传感器"));
  // A sensorPresent of 1 shows SENSOR; any other value shows NONE.
  AddValue(_T("使用模式"), d.sensorPresent == 1 ? _T("SENSOR") : _T("NONE"));
  AddValue(_T("硬件版本"), d.sensorHardwareVersion);
  AddValue(_T("固件版本"), d.sensorFirmwareVersion);
  return TRUE;
}
