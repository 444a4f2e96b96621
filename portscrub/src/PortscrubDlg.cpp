#include "PortscrubDlg.h"

#include <cstdio>
#include <vector>

#include "platform/HalReboot.h"
#include "platform/Registry.h"
#include "platform/SystemMessage.h"
#include "res/PortscrubDialogs.h"

namespace {
const char16_t kPortsKey[] = u"SOFTWARE\\Microsoft\\Bluetooth\\Serial\\Ports\\";
// Query value, set value, enumerate subkeys.
constexpr REGSAM kAccess = 11;
constexpr DWORD kMaxKeyName = 255;
}  // namespace

BEGIN_MESSAGE_MAP(CPortscrubDlg, CDialog)
ON_BN_CLICKED(1000, OnClearBindings)
ON_BN_CLICKED(1001, OnExit)
ON_WM_SIZE()
END_MESSAGE_MAP()

CPortscrubDlg::CPortscrubDlg(CWnd* parent) : CDialog(IDD_PORTSCRUB_DIALOG, parent) {
  RegisterPortscrubDialogs();
  m_hIcon = LoadIconResource(128, 0, 0);
}

CPortscrubDlg::~CPortscrubDlg() {
  if (m_hIcon) DestroyIcon(m_hIcon);
}

BOOL CPortscrubDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  return TRUE;
}

void CPortscrubDlg::OnClearBindings() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kPortsKey, 0, kAccess, &key) != ERROR_SUCCESS) {
    // A file set aside while the program ran: the bindings are not found
    // because the registry was replaced by an empty one, so the user learns
    // why, and where the file was kept (one set aside at the start was told
    // as the dialog came up).
    platform::ReportRegistrySetAside(m_hWnd);
    MessageBox(u"无法进行清除操作！", u"警告！", MB_OK);
    return;
  }
  LONG result = -1;
  DWORD subKeys = 0;
  if (RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr) == ERROR_SUCCESS &&
      subKeys > 0) {
    std::printf("\nNumber of subkeys: %d\n", static_cast<int>(subKeys));
    std::vector<CString> names;
    for (DWORD i = 0; i < subKeys; ++i) {
      char16_t name[kMaxKeyName + 1] = {};
      DWORD length = kMaxKeyName + 1;
      if (RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        names.emplace_back(name);
    }
    for (size_t i = 0; i < names.size(); ++i) {
      std::printf("(%d) %s\n", static_cast<int>(i + 1), names[i].ToUtf8().c_str());
      result = RegDeleteKey(key, names[i].GetString());
      if (result != ERROR_SUCCESS) break;
    }
    std::fflush(stdout);
  }
  RegCloseKey(key);
  // No binding, or none whose name could be read: there was nothing to do,
  // which the system has no text for.
  if (result == -1) {
    MessageBox(u"没有需要清除的蓝牙串口。", u"提示", MB_OK);
    return;
  }
  if (result != ERROR_SUCCESS) {
    char16_t* text = nullptr;
    FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                  static_cast<DWORD>(result), 0, reinterpret_cast<char16_t*>(&text), 0, nullptr);
    MessageBox(text ? text : u"", nullptr, MB_OK);
    LocalFree(text);
    return;
  }
  if (MessageBox(u"清除蓝牙关联串口成功，重启系统后才会生效，是否重启？", u"提示", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
    RebootDevice();
}

void CPortscrubDlg::OnExit() { EndDialog(IDCANCEL); }

// The platform has no relayout between the portrait and landscape templates,
// and the landscape one holds none of the controls: the dialog keeps its
// portrait layout at every size.
void CPortscrubDlg::OnSize(UINT type, int cx, int cy) { CDialog::OnSize(type, cx, cy); }

// The device restarts and the program with it; here the program ends as the
// device would end it.
void CPortscrubDlg::RebootDevice() {
  KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr);
  EndDialog(IDOK);
}
