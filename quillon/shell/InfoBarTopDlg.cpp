/*
 * Runs the top tool bar. A static table pairs each of the 18 button ids with its first icon. The
 * data exchange binds the controls in that table's order, so m_btnButtons[i] is always the button
 * of kButtons[i]. OnButton sends a tap to one of three places: the bar's own page, readout and
 * compensation handlers, a frame command, or a map-view code. m_Icons records the icon each button
 * shows, so IconOf answers even before the window exists. SetPage and SetCompensationIcon both set
 * the compensation button's enabled state from the receiver's tilt sensor.
 */
#include "shell/InfoBarTopDlg.h"

#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "res/InfoBarTopDialogs.h"
#include "shell/FrameBars.h"
#include "shell/FrameMessages.h"
#include "shell/InfoBarCommon.h"
#include "shell/MainFrame.h"

namespace {

// Which page shows a button: 1, 2, both or none.
enum Pages { kNone = 0, kPage1 = 1, kPage2 = 2, kBoth = 3 };

// One button: its control id, its starting icon and the pages it is listed for.
struct TopButton {
  UINT id;
  UINT icon;
  int pages;
};

// The order here fixes the index of each control in m_btnButtons and must match kButtonCount.
const TopButton kButtons[CInfoBarTopDlg::kButtonCount] = {
    {1004, 227, kPage1}, {1008, 221, kPage1}, {1007, 229, kPage1}, {1013, 166, kPage1}, {1018, 241, kPage1},
    {1020, 351, kPage1}, {1099, 201, kPage1}, {1019, 182, kBoth},  {1005, 167, kPage2}, {1009, 225, kPage2},
    {1010, 224, kPage2}, {1011, 223, kPage2}, {1012, 228, kPage2}, {1014, 208, kPage2}, {1015, 180, kNone},
    {1016, 163, kNone},  {1017, 162, kNone},  {1036, 298, kNone},
};

// This button's icon shows the tilt compensation type.
constexpr UINT kCompensationButton = 1020;
// This button's icon shows whether the coordinate readout is open and which form it uses.
constexpr UINT kReadoutButton = 1008;

// Linear search over the 18 entries; -1 when the id is not one of the bar's buttons.
int IndexOf(UINT id) {
  for (int i = 0; i < CInfoBarTopDlg::kButtonCount; ++i)
    if (kButtons[i].id == id) return i;
  return -1;
}

// FALSE while no frame exists; otherwise the device info the receiver reply parser holds.
BOOL TiltSensorPresent() {
  return g_pMainFrame && g_pMainFrame->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent ? TRUE : FALSE;
}

}  // namespace

IMPLEMENT_DYNAMIC(CInfoBarTopDlg, CDialogBar)

BEGIN_MESSAGE_MAP(CInfoBarTopDlg, CDialogBar)
ON_COMMAND_RANGE(1004, 1005, OnButton)
ON_COMMAND_RANGE(1007, 1020, OnButton)
ON_COMMAND_RANGE(1036, 1036, OnButton)
ON_COMMAND_RANGE(1099, 1099, OnButton)
END_MESSAGE_MAP()

CInfoBarTopDlg::CInfoBarTopDlg() {
  // Called before the window is created.
  RegisterInfoBarTopDialogs();
  // Seeds the icon record so IconOf works before OnInitDialog.
  for (const TopButton& b : kButtons) m_Icons[b.id] = b.icon;
}

void CInfoBarTopDlg::DoDataExchange(CDataExchange* dx) {
  CDialogBar::DoDataExchange(dx);
  // Binds the controls by kButtons order, so every index lookup through IndexOf reaches the right
  // control.
  for (int i = 0; i < kButtonCount; ++i) DDX_Control(dx, static_cast<int>(kButtons[i].id), m_btnButtons[i]);
}

// Order: the controls are bound, then icons are set, then the compensation icon is taken from the
// project, then page 1 is shown. The last step leaves the compensation button enabled whatever
// SetPage decided from the sensor.
BOOL CInfoBarTopDlg::OnInitDialog() {
  CDialogBar::OnInitDialog();
  UpdateData(FALSE);
  const CSize size = infobar::IconButtonSize();
  for (int i = 0; i < kButtonCount; ++i) infobar::SetupIconButton(m_btnButtons[i], kButtons[i].icon, size);
  // Button 1036 starts hidden, and no page list in SetPage shows it.
  if (CIconButton* b = Button(1036)) b->ShowWindow(SW_HIDE);
  SetCompensationIcon(g_pMainFrame ? g_pMainFrame->m_Project.GetWorkOption().CompensationType : 0);
  SetPage(1);
  // Runs after SetPage, so this enabling is the one that stays until the next SetPage or
  // SetCompensationIcon.
  if (CIconButton* b = Button(kCompensationButton)) b->EnableWindow(TRUE);
  return TRUE;
}

// Buttons whose handlers live in the bar stay enabled.
void CInfoBarTopDlg::OnUpdateCmdUI(CFrameWnd* target, BOOL) { CDialogBar::OnUpdateCmdUI(target, FALSE); }

// Returns a pointer into the fixed member array, so it stays valid for the bar's lifetime.
CIconButton* CInfoBarTopDlg::Button(UINT buttonId) {
  const int i = IndexOf(buttonId);
  return i < 0 ? nullptr : &m_btnButtons[i];
}

UINT CInfoBarTopDlg::IconOf(UINT buttonId) const {
  auto it = m_Icons.find(buttonId);
  return it == m_Icons.end() ? 0 : it->second;
}

// The record is updated even without a window, so a later IconOf reports the new icon. The control
// itself changes only once its window exists.
void CInfoBarTopDlg::SetButtonIcon(UINT buttonId, UINT icon) {
  m_Icons[buttonId] = icon;
  CIconButton* b = Button(buttonId);
  if (b && b->GetSafeHwnd()) infobar::ChangeIcon(*b, icon);
}

// Does nothing before the bar has a window, so a page set earlier is not remembered here.
void CInfoBarTopDlg::SetPage(int page) {
  if (!GetSafeHwnd()) return;
  auto show = [this](std::initializer_list<UINT> ids, BOOL visible) {
    for (UINT id : ids)
      if (CIconButton* b = Button(id); b && b->GetSafeHwnd()) b->ShowWindow(visible ? SW_SHOW : SW_HIDE);
  };
  // Buttons 1016 and 1017 are hidden on every call.
  show({1016, 1017}, FALSE);
  if (page == 1) {
    show({1004, 1008, 1007, 1013, 1018, 1020, 1099, 1019}, TRUE);
    show({1005, 1009, 1010, 1011, 1012, 1015, 1014}, FALSE);
  } else if (page == 2) {
    show({1004, 1008, 1007, 1013, 1018, 1099, 1020, 1015}, FALSE);
    show({1005, 1009, 1010, 1011, 1012, 1014, 1019}, TRUE);
  }
  // Whatever the page, the compensation button ends up enabled only while a tilt sensor is
  // reported.
  if (CIconButton* b = Button(kCompensationButton); b && b->GetSafeHwnd()) b->EnableWindow(TiltSensorPresent());
}

void CInfoBarTopDlg::SetCompensationIcon(int type) {
  m_nCompensationType = type;
  // Type 1 gives icon 352, type 2 gives 353, and any other value gives 351.
  SetButtonIcon(kCompensationButton, type == 1 ? 352u : type == 2 ? 353u : 351u);
  if (CIconButton* b = Button(kCompensationButton); b && b->GetSafeHwnd()) b->EnableWindow(TiltSensorPresent());
}

// The readout's visibility decides the branch. Starting hidden with the geodetic flag FALSE, a tap
// flips the flag to TRUE and shows the readout. The next tap hides it and sets icon 220, because
// the flag is now TRUE.
void CInfoBarTopDlg::ToggleCoordinateReadout() {
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return;
  CInfoBarCoordinateDlg& readout = frame->m_wndCoordinateBar;
  if (readout.IsVisible()) {
    frame->ShowControlBar(&readout, FALSE, FALSE);
    SetButtonIcon(kReadoutButton, frame->m_bShowGeodetic ? 220u : 221u);
    return;
  }
  frame->m_bShowGeodetic = frame->m_bShowGeodetic ? FALSE : TRUE;
  SetButtonIcon(kReadoutButton, 226);
  frame->ShowControlBar(&readout, TRUE, FALSE);
  // The current fix is pushed as soon as the readout opens, so it is filled without waiting for
  // the next receiver update.
  if (readout.GetSafeHwnd())
    readout.SendMessage(WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&frame->m_CurrentPosition), POSITION_NEW_FIX);
}

// Trace: type 0 becomes 1 with icon 352, type 1 becomes 2 with icon 353, and any other value
// becomes 0 with icon 351.
void CInfoBarTopDlg::CycleCompensation() {
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return;
  // Works on a copy of the options, which reaches the project only through SetWorkOption.
  WorkOption option = frame->m_Project.GetWorkOption();
  int next = 0;
  UINT icon = 351;
  if (option.CompensationType == 0) {
    next = 1;
    icon = 352;
  } else if (option.CompensationType == 1) {
    next = 2;
    icon = 353;
  }
  SetButtonIcon(kCompensationButton, icon);
  m_nCompensationType = next;
  option.CompensationType = next;
  frame->m_Project.SetWorkOption(option);
}

// 1004 and 1005 step m_nPage before SetPage runs, so the member holds the new page even when that
// page has no button list.
void CInfoBarTopDlg::OnButton(UINT id) {
  switch (id) {
    case 1004:
      SetPage(++m_nPage);
      break;
    case 1005:
      SetPage(--m_nPage);
      break;
    case 1008:
      ToggleCoordinateReadout();
      break;
    case 1007:
      infobar::RunFrameCommand(32860);  // receiver information
      break;
    // With no frame the type counts as 0.
    case 1013: {
      // Working mode for the program's own receivers, else the data link.
      const int type = g_pMainFrame ? g_pMainFrame->m_GPSConfig.GetGPSParameter().InstrumentType : 0;
      infobar::RunFrameCommand(type == 0 ? 32842u : 32800u);
      break;
    }
    case 1020:
      CycleCompensation();
      break;
    case 1015:
      infobar::RunFrameCommand(32816);  // layer configuration
      break;
    case 1016:
      infobar::RunFrameCommand(32838);  // coordinate point library
      break;
    case 1017:
      infobar::RunFrameCommand(32866);  // view data
      break;
    default: {
      // The map tools: the view's code of each button.
      static const std::pair<UINT, LPARAM> kViewCodes[] = {{1018, 13}, {1099, 10}, {1019, 11}, {1009, 8},
                                                           {1010, 6},  {1011, 7},  {1012, 9},  {1014, 12},
                                                           {1036, 71}};
      // An id not listed here does nothing.
      for (const auto& [button, code] : kViewCodes)
        if (button == id) infobar::SendViewCommand(code);
      break;
    }
  }
}
