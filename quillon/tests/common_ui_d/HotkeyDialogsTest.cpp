// The hardware-key settings and stakeout shortcut-key dialogs on the
// frame's key table and Hotkey.cfg.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/UiHarness.h"
#include "common/WorkHotkeyOptionDlg.h"
#include "common/WorkHotkeyStakeoutOptionDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "shell/FrameServices.h"

using namespace uitest;
namespace fs = std::filesystem;

namespace {

// Control ids as the dialogs number them; SeveralUnusedActionsAreAllowed walks the first list.
const int kOptionCombos[6] = {1151, 1156, 1157, 1158, 1152, 1155};
const int kStakeoutCombos[6] = {1153, 1154, 1159, 1160, 1161, 1162};

// Each test starts and ends with no Hotkey.cfg, so a test that expects no file sees only its own
// writes.
class HotkeyDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    UseScreen(480, 640);
    fs::remove_all(CfgPath());
  }
  void TearDown() override { fs::remove_all(CfgPath()); }
  static fs::path CfgPath() { return DeviceRoot() / "Application Data" / "Hotkey.cfg"; }
  // Loads the frame's key table with one model's defaults, built on a separate CHotkeyConfig.
  static void UseModel(int model) {
    CHotkeyConfig t;
    t.SetDefault(model);
    FrameHotkeyConfig().SetData(t.GetData());
  }
  // Both helpers cast the dialog item to CComboBox, so the id must name a combo; ComboSel gives -1
  // when nothing is selected.
  static int ComboCount(CWnd* dlg, int id) { return static_cast<CComboBox*>(dlg->GetDlgItem(id))->GetCount(); }
  static int ComboSel(CWnd* dlg, int id) { return static_cast<CComboBox*>(dlg->GetDlgItem(id))->GetCurSel(); }
};

// The model combo 1150 selects the model in force for each of 0 to 5, and is disabled only for
// models 1, 2 and 3; model 4, for example, leaves it enabled with selection 4.
TEST_F(HotkeyDialogs, RecognisedControllersKeepTheirModel) {
  for (int model = 0; model <= 5; ++model) {
    UseModel(model);
    CWorkHotkeyOptionDlg dlg;
    bool enabled = true;
    int sel = -2;
    RunModal(dlg, [&] {
      enabled = dlg.GetDlgItem(1150)->IsWindowEnabled();
      sel = ComboSel(&dlg, 1150);
      Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(enabled, !(model >= 1 && model <= 3)) << "model " << model;
    EXPECT_EQ(sel, model);
  }
}

TEST_F(HotkeyDialogs, OkReplacesTheFrameTableAndWritesTheFile) {
  UseModel(4);
  CWorkHotkeyOptionDlg dlg;
  platform::testing::MessageBoxRecorder boxes;
  INT_PTR r = RunModal(dlg, [&] {
    // F4 (115) moves from continuous recording to the data view.
    ChooseCombo(&dlg, 1158, 0);
    // After OK, both the frame table and the file read back from disk must hold LookHotkey 115 and
    // keep SavelandformHotkey at 114.
    ChooseCombo(&dlg, 1152, 4);
    Click(&dlg, IDOK);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(FrameHotkeyConfig().GetData().LookHotkey, 115);
  EXPECT_EQ(FrameHotkeyConfig().GetData().PDAType, 4);
  // A new CHotkeyConfig reads Hotkey.cfg from disk, which shows that OK wrote the file and did not
  // only update the frame table.
  CHotkeyConfig reread;
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetData().LookHotkey, 115);
  EXPECT_EQ(reread.GetData().SavelandformHotkey, 114);
}

// There are two ways to clash: two option combos given the same key, or an option key equal to a
// stakeout key placed in the table beforehand. Either one shows a single message, keeps the dialog
// open, leaves the table as seeded and writes no file.
TEST_F(HotkeyDialogs, DuplicateKeysBlockOk) {
  struct Case {
    const char* name;
    int combo;      // option combo given F1 (index 1 on model 4)
    int stakeoutUp; // stakeout key put in the table beforehand
  };
  const Case cases[] = {
      {"F1 for landform and data view", 1152, 38},
      {"stakeout key equals a key chosen here", 0, 114},
  };
  for (const Case& c : cases) {
    UseModel(4);
    HotkeyConfigData before = FrameHotkeyConfig().GetData();
    HotkeyConfigData seeded = before;
    // The seeded key is set in the frame before the dialog opens, so the dialog starts from it.
    seeded.UpHotkey = c.stakeoutUp;
    FrameHotkeyConfig().SetData(seeded);
    CWorkHotkeyOptionDlg dlg;
    platform::testing::MessageBoxRecorder boxes;
    bool stayed = false;
    INT_PTR r = RunModal(dlg, [&] {
      // A combo of 0 changes nothing, so in that case the seeded stakeout key alone must clash
      // with a key the dialog already shows.
      if (c.combo) ChooseCombo(&dlg, c.combo, 1);
      Click(&dlg, IDOK);
      stayed = dlg.IsWindowVisible();
      Click(&dlg, IDCANCEL);
    });
    EXPECT_TRUE(stayed) << c.name;
    EXPECT_EQ(r, IDCANCEL) << c.name;
    ASSERT_EQ(boxes.Texts().size(), 1u) << c.name;
    EXPECT_EQ(boxes.Texts()[0], CString(u"快捷键不能重复设置.")) << c.name;
    EXPECT_EQ(FrameHotkeyConfig().GetData().LookHotkey, seeded.LookHotkey) << c.name;
    EXPECT_FALSE(fs::exists(CfgPath())) << c.name;
  }
}

// Key 0 stands for an unused action, so several zeros are not counted as a clash.
TEST_F(HotkeyDialogs, SeveralUnusedActionsAreAllowed) {
  UseModel(4);
  CWorkHotkeyOptionDlg dlg;
  platform::testing::MessageBoxRecorder boxes;
  INT_PTR r = RunModal(dlg, [&] {
    for (int id : kOptionCombos) ChooseCombo(&dlg, id, 0);
    Click(&dlg, IDOK);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_TRUE(boxes.Shown().empty());
  HotkeyConfigData d = FrameHotkeyConfig().GetData();
  EXPECT_EQ(d.SavelandformHotkey, 0);
  EXPECT_EQ(d.LookHotkey, 0);
  EXPECT_EQ(d.BoardHotkey, 0);
}

TEST_F(HotkeyDialogs, FailedSaveWarns) {
  UseModel(0);
  // A folder in the file's place: the write cannot replace it.
  fs::create_directories(CfgPath() / "busy");
  CWorkHotkeyOptionDlg dlg;
  platform::testing::MessageBoxRecorder boxes;
  INT_PTR r = RunModal(dlg, [&] {
    // A change is made so OK has something to store; 112 is what index 2 of combo 1151 gives on
    // model 0.
    ChooseCombo(&dlg, 1151, 2);
    Click(&dlg, IDOK);
  });
  // OK still closes the dialog when the write fails; only the message reports it.
  EXPECT_EQ(r, IDOK);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"快捷键设置保存失败!"));
  // The session keeps the new keys.
  EXPECT_EQ(FrameHotkeyConfig().GetData().SavelandformHotkey, 112);
}

// Choosing model 5 refills the key lists and loads model 5's defaults into m_HotkeyData, yet
// Cancel leaves the frame's model at 0.
TEST_F(HotkeyDialogs, ModelChangeOffersItsListAndDefaults) {
  UseModel(0);
  CWorkHotkeyOptionDlg dlg;
  int count = 0;
  CString first, last, landform;
  HotkeyConfigData data{};
  RunModal(dlg, [&] {
    ChooseCombo(&dlg, 1150, 5);
    count = ComboCount(&dlg, 1151);
    auto* c = static_cast<CComboBox*>(dlg.GetDlgItem(1151));
    c->GetLBText(1, first);
    // count - 1 indexes the last item.
    c->GetLBText(count - 1, last);
    landform = ComboText(&dlg, 1151);
    data = dlg.m_HotkeyData;
    Click(&dlg, IDCANCEL);
  });
  // "不使用", four arrows, A to Z.
  EXPECT_EQ(count, 31);
  EXPECT_EQ(first, CString(u"向上"));
  EXPECT_EQ(last, CString(u"Z"));
  EXPECT_EQ(landform, CString(u"A"));
  CHotkeyConfig psion;
  psion.SetDefault(5);
  EXPECT_EQ(data.UpHotkey, psion.GetData().UpHotkey);
  EXPECT_EQ(data.PDAType, 5);
  // Cancel stores nothing.
  EXPECT_EQ(FrameHotkeyConfig().GetData().PDAType, 0);
}

// A stored key that the model's list does not hold shows as the list's first entry, and after OK
// it is stored as 0.
TEST_F(HotkeyDialogs, KeyOutsideTheListShowsUnusedAndStoresZero) {
  UseModel(4);
  HotkeyConfigData d = FrameHotkeyConfig().GetData();
  d.SavequickHotkey = 54;  // a digit: not on model 4's list
  FrameHotkeyConfig().SetData(d);
  CWorkHotkeyOptionDlg dlg;
  CString shown;
  INT_PTR r = RunModal(dlg, [&] {
    shown = ComboText(&dlg, 1157);
    Click(&dlg, IDOK);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(shown, CString(u"不使用"));
  EXPECT_EQ(FrameHotkeyConfig().GetData().SavequickHotkey, 0);
}

// For a model number outside the combo's list, no model is selected (GetCurSel gives -1), the key
// combos fall back to list E, and OK stores -1 as the model.
TEST_F(HotkeyDialogs, ModelOutsideTheListStoresMinusOne) {
  UseModel(0);
  HotkeyConfigData d = FrameHotkeyConfig().GetData();
  d.PDAType = 9;
  FrameHotkeyConfig().SetData(d);
  CWorkHotkeyOptionDlg dlg;
  int modelSel = 0, count = 0;
  INT_PTR r = RunModal(dlg, [&] {
    modelSel = ComboSel(&dlg, 1150);
    count = ComboCount(&dlg, 1151);
    Click(&dlg, IDOK);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(modelSel, -1);
  EXPECT_EQ(count, 14);  // list E: 不使用, F1 to F4, 1 to 9
  EXPECT_EQ(FrameHotkeyConfig().GetData().PDAType, -1);
}

// The stakeout dialog's OK copies its keys into the option dialog's m_HotkeyData, yet a Cancel of
// the option dialog leaves both the frame table and the file untouched.
TEST_F(HotkeyDialogs, AdvancedThenCancelDiscardsStakeoutKeys) {
  UseModel(4);
  const HotkeyConfigData before = FrameHotkeyConfig().GetData();
  CWorkHotkeyOptionDlg dlg;
  platform::testing::MessageBoxRecorder boxes;
  HotkeyConfigData afterAdvanced{};
  INT_PTR r = RunModal(dlg, [&] {
    OnNextDialog<CWorkHotkeyStakeoutOptionDlg>([](CWorkHotkeyStakeoutOptionDlg& s) {
      ChooseCombo(&s, 1159, 0);  // ten back gives up 向左 (37)
      ChooseCombo(&s, 1161, 7);  // to the nearest point
      ChooseCombo(&s, 1162, 0);
      ChooseCombo(&s, 1153, 0);
      Click(&s, IDOK);
    });
    // 1013 opens the stakeout dialog; its handler was set up just before this click, since that
    // dialog runs from inside it.
    Click(&dlg, 1013);
    afterAdvanced = dlg.m_HotkeyData;
    Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(afterAdvanced.NearHotkey, 37);
  EXPECT_EQ(afterAdvanced.Up10Hotkey, 0);
  EXPECT_EQ(afterAdvanced.UpHotkey, 0);
  EXPECT_EQ(FrameHotkeyConfig().GetData().NearHotkey, before.NearHotkey);
  EXPECT_FALSE(fs::exists(CfgPath()));
}

// The stakeout dialog starts from the m_HotkeyData set before it opens; on model 1 only the up key
// has a value, shown as 6 and stored as 54.
TEST_F(HotkeyDialogs, StakeoutDialogOnJ4Defaults) {
  CHotkeyConfig j4;
  j4.SetDefault(1);
  CWorkHotkeyStakeoutOptionDlg dlg;
  dlg.m_HotkeyData = j4.GetData();
  CString up, down, up10, down10;
  INT_PTR r = RunModal(dlg, [&] {
    up = ComboText(&dlg, 1153);
    down = ComboText(&dlg, 1154);
    up10 = ComboText(&dlg, 1159);
    down10 = ComboText(&dlg, 1160);
    Click(&dlg, IDOK);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(up, CString(u"6"));
  EXPECT_EQ(down, CString(u"不使用"));
  EXPECT_EQ(up10, CString(u"不使用"));
  EXPECT_EQ(down10, CString(u"不使用"));
  EXPECT_EQ(dlg.m_HotkeyData.UpHotkey, 54);
  EXPECT_EQ(dlg.m_HotkeyData.DownHotkey, 0);
  EXPECT_EQ(dlg.m_HotkeyData.Up10Hotkey, 0);
  EXPECT_EQ(dlg.m_HotkeyData.Down10Hotkey, 0);
}

TEST_F(HotkeyDialogs, StakeoutDialogRefusesAKeyOfAnotherAction) {
  CHotkeyConfig tx;
  tx.SetDefault(4);
  CWorkHotkeyStakeoutOptionDlg dlg;
  dlg.m_HotkeyData = tx.GetData();
  platform::testing::MessageBoxRecorder boxes;
  bool stayed = false;
  INT_PTR r = RunModal(dlg, [&] {
    ChooseCombo(&dlg, 1161, 1);  // F1, the landform key
    Click(&dlg, IDOK);
    stayed = dlg.IsWindowVisible();
    Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(r, IDCANCEL);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"快捷键不能重复设置."));
  // A refused OK leaves NearHotkey at its default.
  EXPECT_EQ(dlg.m_HotkeyData.NearHotkey, tx.GetData().NearHotkey);
}

TEST_F(HotkeyDialogs, Screenshots) {
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    UseScreen(w, h);
    // The model is set again for each size, and the stakeout dialog takes its data from the
    // frame's table.
    UseModel(4);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    CWorkHotkeyOptionDlg option;
    std::string p1, p2;
    RunModal(option, [&] {
      p1 = SaveScreenshot(&option, "hotkey_option_" + size);
      Click(&option, IDCANCEL);
    });
    CWorkHotkeyStakeoutOptionDlg stakeout;
    stakeout.m_HotkeyData = FrameHotkeyConfig().GetData();
    RunModal(stakeout, [&] {
      p2 = SaveScreenshot(&stakeout, "hotkey_stakeout_" + size);
      Click(&stakeout, IDCANCEL);
    });
    EXPECT_TRUE(fs::exists(p1)) << p1;
    EXPECT_TRUE(fs::exists(p2)) << p2;
    std::printf("screenshot %s\nscreenshot %s\n", p1.c_str(), p2.c_str());
  }
  UseScreen(480, 640);
}

}  // namespace
