// The NTRIP source's mount point by pen, at both screens, the program's own
// keyboard on: a tap on the edit part of 接入点 opens the keyboard and what is
// typed there is the mount point the dialog gives back; a tap on its arrow
// opens the list and a tap on a row picks that mount point, the keyboard
// never opening. The list comes from a cache of a recorded caster's table.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "FileBytes.h"
#include "SourceRig.h"
#include "common/InputDlg.h"
#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"
#include "platform/EditWalk.h"
#include "platform/InputPanel.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::MessageBoxRecorder;

QPoint ScreenCentre(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// What the keyboard's box shows.
CString KeyboardBox(CInputDlg& kb) {
  CString text;
  kb.textEdit.GetWindowText(text);
  return text;
}

// The visible key labelled with the character, 0 when none is.
int KeyLabelled(CInputDlg& kb, char16_t ch) {
  for (int id = 1012; id <= 1134; ++id) {
    CWnd* key = kb.GetDlgItem(id);
    if (!key || !key->IsWindowVisible()) continue;
    CString label;
    key->GetWindowText(label);
    if (label.GetLength() == 1 && label[0] == ch) return id;
  }
  return 0;
}

// Clears the keyboard's text, types the text key by key, switching between
// letters and digits as a user does, and confirms.
void TypeOnKeys(CInputDlg& kb, const std::u16string& text) {
  constexpr int kClear = 1130, kDigits = 1112, kLetters = 1114;
  uitest::Click(&kb, kClear);
  for (char16_t ch : text) {
    int id = KeyLabelled(kb, ch);
    if (!id) {
      uitest::Click(&kb, ch >= u'0' && ch <= u'9' ? kDigits : kLetters);
      id = KeyLabelled(kb, ch);
    }
    ASSERT_NE(id, 0) << "no key for " << static_cast<int>(ch);
    uitest::Click(&kb, id);
  }
  EXPECT_EQ(KeyboardBox(kb), CString(text.c_str()));
  uitest::Click(&kb, IDOK);
}

class MountPointPen : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    ownBefore = platform::HasOwnKeyboard();
    // As the program runs: its keyboard, the shell's input panel off.
    platform::SetOwnKeyboard(true);
  }
  void TearDown() override {
    platform::SetOwnKeyboard(ownBefore);
    uitest::UseScreen(480, 640);
  }
  bool ownBefore = false;
  std::string Screen() const { return std::to_string(GetParam().first); }
};

TEST_P(MountPointPen, TheEditPartTakesTypingAndTheArrowPicksARow) {
  SourceRig rig("MountPointPen" + Screen());
  const fs::path table = platform::testing::SharedData() / "gpsd" / "ntrip_sourcetable.log";
  REQUIRE_DATA(table);
  // The cache an earlier fetch leaves: the caster's reply from its status line.
  std::string bytes = Slurp(table);
  bytes = bytes.substr(bytes.find("SOURCETABLE 200 OK"));
  std::ofstream(rig.programHost / "sourcetable.dat", std::ios::binary) << bytes;
  MessageBoxRecorder boxes;
  NtripParameter caster;
  caster.TCPPar.Address = u"127.0.0.1";
  caster.TCPPar.Port = 2101;
  caster.AccountPar.User = u"user";
  caster.AccountPar.Password = u"pass";

  // The arrow: the list opens, a tap on its third row picks it.
  {
    int keyboards = 0;
    uitest::KeyboardWatch watch([&](CInputDlg* kb) {
      ++keyboards;
      kb->EndDialog(IDCANCEL);
    });
    CDeviceDataLinkExtendSourceNtripDlg dlg(rig.context, nullptr);
    dlg.m_NtripPar = caster;
    CString picked;
    uitest::RunModal(dlg, [&] {
      ASSERT_GT(dlg.m_comboMountPoint.GetCount(), 3);
      dlg.m_comboMountPoint.GetLBText(2, picked);
      auto* face = qobject_cast<QComboBox*>(dlg.m_comboMountPoint.GetWidget());
      ASSERT_NE(face, nullptr);
      const QPoint arrow = face->mapToGlobal(QPoint(face->width() - 4, face->height() / 2));
      ASSERT_TRUE(platform::testing::TapAt(arrow.x(), arrow.y()));
      ASSERT_TRUE(uitest::PumpUntil([&] {
        return dlg.m_comboMountPoint.GetDroppedState() && face->view()->isVisible();
      })) << "a tap on the arrow opened no list";
      QAbstractItemView* view = face->view();
      const QRect row = view->visualRect(view->model()->index(2, 0));
      QWidget* popup = view->window();
      QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        view->viewport()->mapTo(popup, row.center()));
      ASSERT_TRUE(uitest::PumpUntil([&] { return !dlg.m_comboMountPoint.GetDroppedState(); }))
          << "a tap on a row left the list open";
      CString shown;
      dlg.GetDlgItemText(1023, shown);
      EXPECT_EQ(shown, picked);
      EXPECT_EQ(dlg.m_comboMountPoint.GetCurSel(), 2);
      uitest::SaveScreenshot(&dlg, "mount_point_picked_" + Screen());
      uitest::Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(keyboards, 0) << "the arrow opened the keyboard";
    const int slash = picked.Find(u'/');
    EXPECT_EQ(dlg.m_NtripPar.MountPoint, slash < 0 ? picked : picked.Left(slash));
    EXPECT_EQ(dlg.m_NtripPar.TCPPar.Address, caster.TCPPar.Address);
    EXPECT_EQ(dlg.m_NtripPar.TCPPar.Port, caster.TCPPar.Port);
    EXPECT_EQ(dlg.m_NtripPar.AccountPar.User, caster.AccountPar.User);
    EXPECT_EQ(dlg.m_NtripPar.AccountPar.Password, caster.AccountPar.Password);
  }

  // The edit part: the keyboard opens over "更新接入点"; the typed mount
  // point is no row of the list (a start connects to it) and goes back on
  // 关闭.
  {
    int keyboards = 0;
    CString offered;
    uitest::KeyboardWatch watch([&](CInputDlg* kb) {
      ++keyboards;
      offered = KeyboardBox(*kb);
      TypeOnKeys(*kb, u"rtcm3");
    });
    CDeviceDataLinkExtendSourceNtripDlg dlg(rig.context, nullptr);
    dlg.m_NtripPar = caster;
    uitest::RunModal(dlg, [&] {
      EXPECT_EQ(dlg.m_comboMountPoint.GetCurSel(), 0);
      auto* face = qobject_cast<QComboBox*>(dlg.m_comboMountPoint.GetWidget());
      ASSERT_NE(face, nullptr);
      ASSERT_NE(face->lineEdit(), nullptr);
      const QPoint edit = ScreenCentre(face->lineEdit());
      ASSERT_TRUE(platform::testing::TapAt(edit.x(), edit.y()));
      ASSERT_TRUE(uitest::PumpUntil([&] { return keyboards == 1 && !uitest::ActiveKeyboard(); }))
          << "a tap on the mount point opened no keyboard";
      ASSERT_TRUE(uitest::PumpUntil([&] {
        CString shown;
        dlg.GetDlgItemText(1023, shown);
        return shown == CString(u"rtcm3");
      }));
      EXPECT_FALSE(dlg.m_comboMountPoint.GetDroppedState());
      EXPECT_EQ(dlg.m_comboMountPoint.GetCurSel(), CB_ERR) << "a typed mount point selects no row";
      uitest::SaveScreenshot(&dlg, "mount_point_typed_" + Screen());
      uitest::Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(offered, CString(u"更新接入点"));
    EXPECT_EQ(keyboards, 1);
    EXPECT_EQ(dlg.m_NtripPar.MountPoint, CString(u"rtcm3"));
    EXPECT_EQ(dlg.m_NtripPar.TCPPar.Address, caster.TCPPar.Address);
    EXPECT_EQ(dlg.m_NtripPar.TCPPar.Port, caster.TCPPar.Port);
    EXPECT_EQ(dlg.m_NtripPar.AccountPar.User, caster.AccountPar.User);
    EXPECT_EQ(dlg.m_NtripPar.AccountPar.Password, caster.AccountPar.Password);
  }
  EXPECT_TRUE(boxes.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, MountPointPen, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
