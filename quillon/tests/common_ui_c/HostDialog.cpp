/*
 * Builds the dialog template that every host dialog in these tests is created from, and binds the
 * dialog's controls to CHostDlg's members. RegisterHostDialog puts every kind of box, combo and
 * button into one template; CHostDlg's constructor calls it, so a dialog can be opened modal with
 * DoModal or modeless with Create. Once the window exists, DoDataExchange attaches each member to
 * the control with the same id. OnInitDialog then gives the buttons their icons and parks the
 * focus on OK.
 */
#include "HostDialog.h"

#include "shell/FrameServices.h"

namespace uitest {

void RegisterHostDialog() {
  using namespace platform;
  // The static initialiser runs the lambda once per process. Later calls, one from each CHostDlg
  // constructed, register nothing again.
  static bool once = [] {
    // Labels take -1 as their id because nothing looks them up. Every other control uses an id
    // from HostId, or IDOK or IDCANCEL, matching the members bound in DoDataExchange.
    DlgTemplate t{kHostDialog,
                  u"Boxes",
                  120,
                  160,
                  u"System",
                  9,
                  DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                  {
                      LText(u"Name", -1, 2, 4, 30, 10),
                      EditText(kCharEdit, 34, 2, 84, 12),
                      LText(u"Height", -1, 2, 18, 30, 10),
                      EditText(kNumberEdit, 34, 16, 84, 12),
                      LText(u"Password", -1, 2, 32, 30, 10),
                      EditText(kPasswordEdit, 34, 30, 40, 12, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                      EditText(kNumberPasswordEdit, 78, 30, 40, 12,
                               ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                      EditText(kReadOnlyEdit, 34, 44, 84, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                      LText(u"Code", -1, 2, 60, 30, 10),
                      ComboBox(kCharCombo, 34, 58, 84, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
                      LText(u"Port", -1, 2, 74, 30, 10),
                      ComboBox(kNumberCombo, 34, 72, 84, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
                      ComboBox(kDropListCombo, 34, 86, 84, 60),
                      PushButton(u"Map", kBigButton, 2, 100, 40, 40),
                      PushButton(u"Layer", kExButton, 44, 100, 36, 12),
                      DefPushButton(u"Bar", kExDefaultButton, 82, 100, 36, 12),
                      PushButton(u"Tool", kToolButton, 44, 114, 36, 12),
                      PushButton(u"abc", kTextButton, 82, 114, 36, 12),
                      DefPushButton(u"OK", IDOK, 2, 144, 56, 14),
                      PushButton(u"Back", IDCANCEL, 62, 144, 56, 14),
                  }};
    // Only the drop-list and char combos get starting items. The number combo starts empty, which
    // the history checks rely on.
    t.comboItems = {{kDropListCombo, {u"one", u"two"}}, {kCharCombo, {u"alpha", u"beta"}}};
    RegisterDialogTemplate(t);
    return true;
  }();
  (void)once;
}

void CHostDlg::DoDataExchange(CDataExchange* dx) {
  // The base exchange runs first. Each DDX_Control then attaches a member to the control with that
  // id, so the id must exist in the template.
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kCharEdit, charEdit);
  DDX_Control(dx, kNumberEdit, numberEdit);
  DDX_Control(dx, kPasswordEdit, passwordEdit);
  DDX_Control(dx, kNumberPasswordEdit, numberPasswordEdit);
  DDX_Control(dx, kReadOnlyEdit, readOnlyEdit);
  DDX_Control(dx, kCharCombo, charCombo);
  DDX_Control(dx, kNumberCombo, numberCombo);
  DDX_Control(dx, kDropListCombo, dropListCombo);
  DDX_Control(dx, kBigButton, bigButton);
  DDX_Control(dx, kExButton, exButton);
  DDX_Control(dx, kExDefaultButton, exDefaultButton);
  DDX_Control(dx, kToolButton, toolButton);
  DDX_Control(dx, kTextButton, textButton);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, IDCANCEL, cancelButton);
}

BOOL CHostDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The OK and Back icons take their sizes from entries of g_ScreenMetrics, the big button takes
  // half of two other entries, and the tool button gets a fixed 20 by 20.
  okButton.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  cancelButton.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  toolButton.SetIcon(211, 20, 20);
  bigButton.SetIcon(211, g_ScreenMetrics[3] / 2, g_ScreenMetrics[4] / 2);
  // No box takes the focus at opening: each test taps the one it needs.
  okButton.SetFocus();
  // FALSE keeps the focus where it was set. With TRUE, the dialog manager would give it to the
  // first box in tab order, and a box taking the focus opens its keyboard.
  return FALSE;
}

}  // namespace uitest
