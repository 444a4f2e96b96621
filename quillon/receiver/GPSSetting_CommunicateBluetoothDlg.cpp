/*
 * Lists the paired Bluetooth devices with their bound ports and returns the chosen row's name and
 * port number. OnInitDialog fills the list once. It then installs a Qt event filter on the page
 * widget and on the children it has at that moment. Every paint they see calls OnPaintPassed,
 * which re-reads the devices and refills the list only when something changed. Pairings made in
 * the system manager therefore show up at the next repaint. OnDestroy removes the filter from the
 * same widget tree before the page goes.
 */
#include "receiver/GPSSetting_CommunicateBluetoothDlg.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include "receiver/GPSSetting_CommunicateSerialPortDlg.h"
#include "res/ReceiverDialogs.h"
#include "shell/FrameServices.h"

namespace {

// Watches the page's widgets for paints, the moments the page is shown anew
// (after the system's manager, after a keyboard or a message box).
class PaintFilter : public QObject {
 public:
  // page_ is not owned. The filter itself lives in the page's paintFilter_.
  explicit PaintFilter(CGPSSetting_CommunicateBluetoothDlg* page) : page_(page) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) page_->OnPaintPassed();
    // The event is never consumed, so the paint still goes ahead.
    return QObject::eventFilter(watched, event);
  }

 private:
  CGPSSetting_CommunicateBluetoothDlg* page_;
};

// The comparison is by position, so the same devices in another order count as a change.
// m_DeviceKeys is not compared.
bool SameDevices(const CBluetoothDeviceList& a, const CBluetoothDeviceList& b) {
  if (a.m_Devices.GetSize() != b.m_Devices.GetSize()) return false;
  for (int i = 0; i < a.m_Devices.GetSize(); ++i) {
    const BluetoothDevice& x = a.m_Devices[i];
    const BluetoothDevice& y = b.m_Devices[i];
    if (x.Name != y.Name || x.Port != y.Port || x.Key != y.Key) return false;
  }
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGPSSetting_CommunicateBluetoothDlg, CDialog)
ON_BN_CLICKED(1061, OnConfigureDevices)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CGPSSetting_CommunicateBluetoothDlg::CGPSSetting_CommunicateBluetoothDlg(CWnd* parent)
    : CDialog(IDD_GPS_SETTING_BLUETOOTH, parent) {
  RegisterReceiverDialogs();
}

CGPSSetting_CommunicateBluetoothDlg::~CGPSSetting_CommunicateBluetoothDlg() = default;

void CGPSSetting_CommunicateBluetoothDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1060, m_list);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CGPSSetting_CommunicateBluetoothDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  m_list.InsertColumn(0, _T("设备名称"), LVCFMT_CENTER, 150 * g_ScreenMetrics[1]);
  m_list.InsertColumn(1, _T("端口"), LVCFMT_LEFT, 80 * g_ScreenMetrics[1]);
  m_DeviceList.Refresh();
  FillList();
  paintFilter_ = std::make_unique<PaintFilter>(this);
  if (QWidget* w = GetWidget()) {
    w->installEventFilter(paintFilter_.get());
    // Only children that exist now get the filter. Widgets created later send no paints here.
    for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(paintFilter_.get());
  }
  return TRUE;
}

void CGPSSetting_CommunicateBluetoothDlg::OnDestroy() {
  if (QWidget* w = GetWidget()) {
    w->removeEventFilter(paintFilter_.get());
    for (QWidget* child : w->findChildren<QWidget*>()) child->removeEventFilter(paintFilter_.get());
  }
  CDialog::OnDestroy();
}

void CGPSSetting_CommunicateBluetoothDlg::FillList() {
  // The count includes the first fill from OnInitDialog.
  ++m_nFills;
  m_list.DeleteAllItems();
  for (int i = 0; i < m_DeviceList.m_Devices.GetSize(); ++i) {
    const BluetoothDevice& d = m_DeviceList.m_Devices[i];
    m_list.InsertItem(i, d.Name);
    m_list.SetItemText(i, 1, d.Port);
  }
}

void CGPSSetting_CommunicateBluetoothDlg::OnPaintPassed() {
  // Refilling the list paints again: one check at a time.
  if (inPaintCheck_) return;
  inPaintCheck_ = true;
  CBluetoothDeviceList before;
  // The copy is taken before Refresh, because Refresh rewrites m_DeviceList in place.
  before.m_DeviceKeys.Copy(m_DeviceList.m_DeviceKeys);
  before.m_Devices.Copy(m_DeviceList.m_Devices);
  m_DeviceList.Refresh();
  if (!SameDevices(before, m_DeviceList)) FillList();
  inPaintCheck_ = false;
}

void CGPSSetting_CommunicateBluetoothDlg::OnConfigureDevices() { m_DeviceList.OpenBluetoothManager(); }

void CGPSSetting_CommunicateBluetoothDlg::OnOK() {
  // Gives the first selected row, or -1 when no row is selected.
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    ::MessageBox(GetSafeHwnd(), _T("没有选择蓝牙设备，请重新选择!"), _T("Warning"), MB_OK | MB_ICONWARNING);
    return;
  }
  m_strName = m_list.GetItemText(row, 0);
  // The port text goes through PortNumberOfText: "COM7" gives 7.
  m_nPort = PortNumberOfText(m_list.GetItemText(row, 1));
  CDialog::OnOK();
}
