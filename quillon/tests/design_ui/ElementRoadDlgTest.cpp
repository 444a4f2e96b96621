// The element road dialog driven as a user does: the start point through the
// point entry, further elements from the add menu, filed as ".RE" and
// computed on OK; the sequence checks, the list modes and the failures that
// keep the dialog open.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "common/AngleText.h"
#include "common/HelpDlg.h"
#include "common/InputDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "design/InputRoadLibraryDlg.h"
#include "design/InputRoadLibraryNewElementAddDlg.h"
#include "design/InputRoadLibraryNewElementDlg.h"
#include "platform/Menu.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "res/RoadDialogs.h"

namespace {

using platform::testing::MessageBoxRecorder;
namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

void ElementRoadDlgSelect(CListCtrl& list, int row) {
  for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
  list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The element dialogs as the user fills them.
void AnswerLine(const char16_t* azimuth, const char16_t* length) {
  dui::OnNextDialog<CInputRoadLibraryNewElementAddLineDlg>([=](CInputRoadLibraryNewElementAddLineDlg& d) {
    dui::Type(&d, 1126, azimuth);
    dui::Type(&d, 1125, length);
    dui::Click(&d, IDOK);
  });
}
void AnswerCurve(const char16_t* radius, const char16_t* length) {
  dui::OnNextDialog<CInputRoadLibraryNewElementAddCurveDlg>([=](CInputRoadLibraryNewElementAddCurveDlg& d) {
    dui::Type(&d, 1010, radius);
    dui::Type(&d, 1125, length);
    dui::Click(&d, IDOK);
  });
}
void AnswerSpiral(const char16_t* length) {
  dui::OnNextDialog<CInputRoadLibraryNewElementAddSpiralDlg>([=](CInputRoadLibraryNewElementAddSpiralDlg& d) {
    dui::Type(&d, 1125, length);
    dui::Click(&d, IDOK);
  });
}

// The add menu answers with `command` and records where it opened.
struct MenuAnswer {
  explicit MenuAnswer(UINT command) {
    platform::SetPopupMenuRunner([this, command](CMenu& menu, POINT p, UINT flags, CWnd*) -> UINT {
      at = p;
      items = menu.GetMenuItemCount();
      bottomAligned = (flags & TPM_BOTTOMALIGN) != 0;
      return command;
    });
  }
  ~MenuAnswer() { platform::SetPopupMenuRunner(nullptr); }
  POINT at{};
  int items = 0;
  bool bottomAligned = false;
};

class ElementRoadDlg : public dui::SizedRoadTest {
 protected:
  ElementRoadDlg() : SizedRoadTest("ElementRoads") {}

  // A start point and a line, then `rest` through the add menu; the road is
  // entered in dlg, which must be running.
  static void EnterRoad(CInputRoadLibraryNewElementDlg& dlg) {
    dui::AnswerPoint(u"A", 3400000.0, 500000.0, 12.0);
    dui::Click(&dlg, 1062);
    struct Step {
      UINT command;
      std::function<void()> answer;
    };
    const Step steps[] = {{ID_ROAD_ADD_LINE, [] { AnswerLine(u"90", u"100"); }},
                          {ID_ROAD_ADD_SPIRAL, [] { AnswerSpiral(u"40"); }},
                          {ID_ROAD_ADD_CURVE, [] { AnswerCurve(u"-300", u"60"); }},
                          {ID_ROAD_ADD_SPIRAL, [] { AnswerSpiral(u"40"); }},
                          {ID_ROAD_ADD_LINE, [] { AnswerLine(u"0", u"100"); }}};
    for (const Step& s : steps) {
      MenuAnswer menu(s.command);
      s.answer();
      const int rows = dlg.m_List.GetItemCount();
      dui::Click(&dlg, 1062);
      // The chosen command arrives posted, as from a real menu.
      ASSERT_TRUE(dui::PumpUntil([&] { return dlg.m_List.GetItemCount() == rows + 1; }));
    }
  }
};

TEST_P(ElementRoadDlg, NewRoadIsFiledComputedAndFollowsItsElements) {
  MessageBoxRecorder boxes;
  const CString name = Name("E");
  CInputRoadLibraryNewElementDlg dlg;
  dlg.SetDataPath(u"\\ElementRoads");
  CRect add;
  POINT menuAt{};
  int menuItems = 0;
  bool bottom = false;
  const INT_PTR r = dui::RunModal(dlg, [&] {
    EnterRoad(dlg);
    ASSERT_EQ(6, dlg.m_List.GetItemCount());
    // Input rows: the point's coordinates, the line's azimuth as d.mmss text.
    EXPECT_EQ(CString(u"3400000.0000"), dlg.m_List.GetItemText(0, 1));
    EXPECT_EQ(CString(u"90.0000000000"), dlg.m_List.GetItemText(1, 3));
    EXPECT_EQ(CString(u"-300.0000"), dlg.m_List.GetItemText(3, 5));
    EXPECT_EQ(CString(u"40.0000"), dlg.m_List.GetItemText(4, 4));
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 0;
    dlg.m_List.GetItem(&item);
    EXPECT_EQ(3, item.iImage);  // the point
    item.iItem = 3;
    dlg.m_List.GetItem(&item);
    EXPECT_EQ(1, item.iImage);  // the curve
    {
      MenuAnswer menu(0);
      dlg.m_btnAdd.GetWindowRect(&add);
      dui::Click(&dlg, 1062);
      menuAt = menu.at;
      menuItems = menu.items;
      bottom = menu.bottomAligned;
    }
    dui::SaveScreenshot(&dlg, "30198_elements_" + Size());
    dui::Type(&dlg, 1007, u"1000");
    dui::Click(&dlg, IDOK);  // no name yet
    dui::Type(&dlg, 1006, name);
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  EXPECT_EQ(std::vector<CString>({u"线名不能为空，请重新输入！"}), boxes.Texts());
  EXPECT_EQ(add.left - 6, menuAt.x);
  EXPECT_EQ(add.bottom + 10, menuAt.y);
  EXPECT_EQ(3, menuItems);
  EXPECT_TRUE(bottom);
  const RoadLibraryItem saved = dlg.GetRoadItem();
  EXPECT_EQ(CString(u"\\ElementRoads\\") + name + u".RE", saved.FilePath);
  EXPECT_EQ(name, saved.Name);
  EXPECT_DOUBLE_EQ(1000.0, saved.StartMileage);
  EXPECT_NEAR(340.0, saved.Length, 1e-6);

  // Cartwell reloads the computed road: the elements in order with their
  // lengths, the first line due east, the spiral-curve-spiral turning left by
  // L1/2R + Lc/R + L2/2R.
  CRoadDesign road;
  ASSERT_EQ(1, road.LoadTDFEFile(saved.FilePath + u".TDFE"));
  const int types[] = {1, 2, 4, 3, 4, 2};
  const double lengths[] = {0.0, 100.0, 40.0, 60.0, 40.0, 100.0};
  ASSERT_EQ(6, road.Elements.GetSize());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(types[i], road.Elements[i].Type) << i;
    if (i > 0) {
      EXPECT_NEAR(lengths[i], road.Elements[i].Length, 1e-6) << i;
    }
  }
  EXPECT_NEAR(3400000.0, road.Elements[1].EndX, 1e-6);
  EXPECT_NEAR(500100.0, road.Elements[1].EndY, 1e-6);
  EXPECT_NEAR(kPi / 2 - (40.0 / 600 + 60.0 / 300 + 40.0 / 600), road.Elements[5].EndAngle, 1e-9);
  EXPECT_NEAR(1340.0, road.Elements[5].EndMileage, 1e-6);
}

TEST_P(ElementRoadDlg, ComputedRowsListModesAndInsertion) {
  MessageBoxRecorder boxes;
  CInputRoadLibraryNewElementDlg dlg;
  dlg.SetDataPath(u"\\ElementRoads");
  dui::RunModal(dlg, [&] {
    EnterRoad(dlg);
    dui::Type(&dlg, 1006, Name("M"));
    dui::Type(&dlg, 1007, u"500");
    // The key-point list: the export beside the road file read back.
    dui::ChooseRadio(&dlg, 1211, 1212, 1212);
    ASSERT_GT(dlg.m_List.GetItemCount(), 4);
    EXPECT_EQ(CString(u"500.000"), dlg.m_List.GetItemText(0, 2).Left(7));
    // Editing is refused while points are listed.
    struct Refusal {
      int button;
      const char16_t* text;
    } const refusals[] = {
        {1062, u"在线路方式下增加数据"}, {1031, u"在线路方式下编辑数据"}, {1045, u"在线路方式下删除数据"}};
    for (int mode : {1212, 1213}) {
      static_cast<CButton*>(dlg.GetDlgItem(1211))->SetCheck(BST_UNCHECKED);
      static_cast<CButton*>(dlg.GetDlgItem(1212))->SetCheck(mode == 1212 ? BST_CHECKED : BST_UNCHECKED);
      static_cast<CButton*>(dlg.GetDlgItem(1213))->SetCheck(mode == 1213 ? BST_CHECKED : BST_UNCHECKED);
      dui::Click(&dlg, mode);
      ElementRoadDlgSelect(dlg.m_List, 0);
      for (const Refusal& f : refusals) {
        boxes.Clear();
        dui::Click(&dlg, f.button);
        EXPECT_EQ(std::vector<CString>({f.text}), boxes.Texts()) << mode;
      }
    }
    static_cast<CButton*>(dlg.GetDlgItem(1213))->SetCheck(BST_UNCHECKED);
    dui::ChooseRadio(&dlg, 1211, 1212, 1211);
    ASSERT_EQ(6, dlg.m_List.GetItemCount());
    // A save that succeeds shows the computed rows: stations and turn.
    {
      MenuAnswer menu(ID_ROAD_ADD_LINE);
      ElementRoadDlgSelect(dlg.m_List, 0);
      AnswerLine(u"45.3000", u"0");
      dui::Click(&dlg, 1062);
      ASSERT_TRUE(dui::PumpUntil([&] { return dlg.m_List.GetItemCount() == 7; }));
    }
    EXPECT_EQ(CString(u"7"), dlg.m_List.GetItemText(1, 0));  // numbered by the count
    EXPECT_EQ(CString(u"2"), dlg.m_List.GetItemText(2, 0));
    EXPECT_EQ(CString(u"45.3000000000"), dlg.m_List.GetItemText(1, 3));
    ElementRoadDlgSelect(dlg.m_List, 1);
    dui::Click(&dlg, 1045);
    ASSERT_EQ(6, dlg.m_List.GetItemCount());
    boxes.Clear();
    dui::ChooseRadio(&dlg, 1211, 1212, 1211);
    EXPECT_EQ(CString(u"3"), dlg.m_List.GetItemText(2, 0));
    // 帮助 shows the method's text.
    dui::OnNextDialog<CHelpDlg>([](CHelpDlg& h) {
      EXPECT_EQ(0, h.m_strHelpText.Find(u"元素法：\r\n    点: 第一个元素必须是点"));
      h.EndDialog(IDOK);
    });
    dui::Click(&dlg, 1019);
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_P(ElementRoadDlg, EditedLineAzimuthIsFiledAsDecimalDegrees) {
  MessageBoxRecorder boxes;
  // The refused length takes the focus back, and the number box then opens
  // its keyboard; the user closes it.
  int keyboardsOnLength = 0;
  uitest::KeyboardWatch keyboards([&](CInputDlg* k) {
    ++keyboardsOnLength;
    k->EndDialog(IDCANCEL);
  });
  CInputRoadLibraryNewElementDlg dlg;
  dlg.SetDataPath(u"\\ElementRoads");
  dui::RunModal(dlg, [&] {
    EnterRoad(dlg);
    ElementRoadDlgSelect(dlg.m_List, 1);
    dui::OnNextDialog<CInputRoadLibraryNewElementAddLineDlg>([](CInputRoadLibraryNewElementAddLineDlg& d) {
      EXPECT_EQ(CString(u"90.0000000000"), dui::Text(&d, 1126));
      dui::Type(&d, 1126, u"45.3000");
      dui::Click(&d, IDOK);
    });
    dui::Click(&dlg, 1031);
    EXPECT_EQ(CString(u"45.3000000000"), dlg.m_List.GetItemText(1, 3));
    // A curve or spiral shorter than 0.0001 m is refused in its dialog.
    ElementRoadDlgSelect(dlg.m_List, 3);
    dui::OnNextDialog<CInputRoadLibraryNewElementAddCurveDlg>([&](CInputRoadLibraryNewElementAddCurveDlg& d) {
      dui::Type(&d, 1125, u"0.00005");
      dui::Click(&d, IDOK);
      EXPECT_TRUE(d.IsWindowVisible());
      EXPECT_TRUE(dui::PumpUntil([&] { return keyboardsOnLength == 1; }));
      dui::Click(&d, IDCANCEL);
    });
    dui::Click(&dlg, 1031);
    // The start point is edited in the point entry, preset with its values.
    ElementRoadDlgSelect(dlg.m_List, 0);
    dui::OnNextDialog<CInputCoordinateDlg>([](CInputCoordinateDlg& d) {
      EXPECT_EQ(CString(u"A"), dui::Text(&d, 1006));
      dui::Type(&d, 1006, u"B");
      dui::Type(&d, 1117, u"3400010");
      dui::Click(&d, IDOK);
    });
    dui::Click(&dlg, 1031);
    EXPECT_EQ(CString(u"3400010.0000"), dlg.m_List.GetItemText(0, 1));
    dui::Type(&dlg, 1006, Name("Z"));
    dui::Click(&dlg, IDOK);
  });
  ASSERT_EQ(1, dlg.m_Design.Elements[0].Type);
  EXPECT_EQ(CString(u"B"), dlg.m_Design.Elements[0].Point.Name);
  EXPECT_EQ(CString(u"B"), dlg.m_Design.Elements[0].Point.Code);
  EXPECT_DOUBLE_EQ(3400010.0, dlg.m_Design.Elements[0].Point.Coord.x);
  EXPECT_DOUBLE_EQ(12.0, dlg.m_Design.Elements[0].Point.Coord.h);
  EXPECT_EQ(std::vector<CString>({u"长度不能小于0，请重新输入！"}), boxes.Texts());
  std::ifstream in(dir_ / ("Z" + Size() + ".RE"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find("45.500000000000")) << text;
}

// Designs the checks refuse, each saved with OK:
// the message, the dialog still open, the road file written before the checks.
TEST_P(ElementRoadDlg, SequenceChecksRefuseInTheirOrder) {
  auto el = [](int type, double length = 0.0, double radius = 0.0, double azimuth = 0.0) {
    Road_Element e;
    e.Type = type;
    e.Length = length;
    e.Radius = radius;
    e.Azimuth = azimuth;
    e.Point.Coord = {3400000.0, 500000.0, 0.0};
    e.Point.Name = u"A";
    return e;
  };
  const struct {
    const char* stem;
    std::vector<Road_Element> elements;
    const char16_t* message;
  } cases[] = {
      {"S1", {el(1)}, u"线路元素不能小于2个，请检查！"},
      {"S2", {el(2, 10, 0, 90), el(2, 10, 0, 90)}, u"第一元素必须为点，请检查！"},
      {"S3", {el(1), el(3, 10, 100), el(2, 10)}, u"第二元素必须为直线，请检查！"},
      {"S4", {el(1), el(2, 10, 0, 90), el(4, 10)}, u"最后元素必须为直线，请检查！"},
      {"S5", {el(1), el(2, 10, 0, 90), el(3, 30, 0), el(2, 10)}, u"线路计算错误，请检查！"},
  };
  for (const auto& c : cases) {
    const std::string file = std::string(c.stem) + Size() + ".RE";
    fs::remove(dir_ / file);
    MessageBoxRecorder boxes;
    // The road as the user left it in the dialog, saved once before (its
    // entry names the file and an earlier length).
    CInputRoadLibraryNewElementDlg dlg;
    dlg.SetDataPath(u"\\ElementRoads");
    dlg.m_Design.RoadName = Name(c.stem);
    for (const Road_Element& e : c.elements) dlg.m_Design.Elements.Add(e);
    dlg.m_RoadItem.FilePath = CString(u"\\ElementRoads\\") + CString(std::u16string(file.begin(), file.end()));
    dlg.m_RoadItem.Length = 77.0;
    const INT_PTR r = dui::RunModal(dlg, [&] {
      dui::Click(&dlg, IDOK);
      EXPECT_TRUE(dlg.IsWindowVisible()) << c.stem;
      dui::Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, r) << c.stem;
    EXPECT_EQ(std::vector<CString>({c.message}), boxes.Texts()) << c.stem;
    EXPECT_TRUE(fs::exists(dir_ / file)) << c.stem;
    EXPECT_FALSE(fs::exists(dir_ / (file + ".TDFE"))) << c.stem;
    EXPECT_DOUBLE_EQ(77.0, dlg.GetRoadItem().Length) << c.stem;
  }
}

TEST_P(ElementRoadDlg, FailedWriteKeepsTheEdits) {
  MessageBoxRecorder boxes;
  const CString name = Name("W");
  fs::create_directories(dir_ / ("W" + Size() + ".RE"));  // cannot be a file
  CInputRoadLibraryNewElementDlg dlg;
  dlg.SetDataPath(u"\\ElementRoads");
  dui::RunModal(dlg, [&] {
    EnterRoad(dlg);
    dui::Type(&dlg, 1006, name);
    dui::Click(&dlg, IDOK);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(6, dlg.m_List.GetItemCount());
    EXPECT_EQ(name, dui::Text(&dlg, 1006));
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(std::vector<CString>({u"线路文件保存失败！"}), boxes.Texts());
  EXPECT_TRUE(dlg.GetRoadItem().FilePath.IsEmpty());
  EXPECT_EQ(6, dlg.m_Design.Elements.GetSize());
}

// The computed rows write each line's azimuth as packed degrees rounded once
// to the six decimals of seconds shown: 117°59′59.99995″ is no 118°, and a
// rounded 60″ carries. The text reads back as the azimuth.
TEST_P(ElementRoadDlg, ComputedAzimuthsAreRoundedToTheirDigitsAndReadBack) {
  MessageBoxRecorder boxes;
  struct Case {
    const char16_t* typed;
    const char16_t* shown;
  } const cases[] = {{u"117.5959999950", u"117.5959999950"},
                     {u"12.000099991", u"12.0000999910"},
                     {u"45.59599999997", u"46.0000000000"},
                     {u"359.58", u"359.5800000000"}};
  CInputRoadLibraryNewElementDlg dlg;
  dlg.SetDataPath(u"\\ElementRoads");
  dui::RunModal(dlg, [&] {
    dui::AnswerPoint(u"A", 3400000.0, 500000.0, 12.0);
    dui::Click(&dlg, 1062);
    for (const Case& c : cases) {
      MenuAnswer menu(ID_ROAD_ADD_LINE);
      AnswerLine(c.typed, u"100");
      const int rows = dlg.m_List.GetItemCount();
      dui::Click(&dlg, 1062);
      ASSERT_TRUE(dui::PumpUntil([&] { return dlg.m_List.GetItemCount() == rows + 1; }));
    }
    dui::Type(&dlg, 1006, Name("Z"));
    ASSERT_TRUE(dlg.SaveAndCompute());
    ASSERT_EQ(5, dlg.m_List.GetItemCount());
    for (int i = 0; i < 4; ++i) {
      const CString shown = dlg.m_List.GetItemText(i + 1, 3);
      EXPECT_EQ(CString(cases[i].shown), shown) << i;
      // Within half the last digit shown of what was typed.
      EXPECT_NEAR(StringToAngle(shown, ANGLE_FORMAT_PACKED_DMS), StringToAngle(cases[i].typed, ANGLE_FORMAT_PACKED_DMS),
                  0.5e-6 / 3600)
          << i;
    }
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(boxes.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ElementRoadDlg, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
