// The vertical curve library's dialogs: the profile list (30352), one
// profile (30353), a grade-change point (30354), the check (30355) and the
// preview (30356).
#include "res/VerCurveDialogs.h"

#include "platform/Resource.h"
#include "res/CurveDialogs.h"

namespace {

using namespace platform;

// Modal frame, caption and system menu are shared by every template built below.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kList = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

// Four small buttons sit in one row at y 105, each 32 wide and stepping 34 (x 2, 36, 70, 104), so
// the row ends at 136 of the 138-unit width. The two tall buttons sit below at y 123.
DlgTemplate ListTemplate() {
  DlgTemplate t{IDD_INPUT_VERCURVE, u"竖曲线库", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1233, DlgClass::ListView, kList, 2, 2, 134, 100));
  c.push_back(PushButton(u"新建", 1044, 2, 105, 32, 16));
  c.push_back(PushButton(u"修改", 1031, 36, 105, 32, 16));
  c.push_back(PushButton(u"删除", 1045, 70, 105, 32, 16));
  c.push_back(PushButton(u"导入", 1063, 104, 105, 32, 16));
  c.push_back(DefPushButton(u"放样", 1013, 36, 123, 48, 28));
  c.push_back(PushButton(u"关闭", IDCANCEL, 88, 123, 48, 28));
  return t;
}

// Ids 1031 and 1045 repeat the list dialog's edit and delete ids. Each template gets its own
// window, so the repeats do not clash.
DlgTemplate ProfileTemplate() {
  DlgTemplate t{IDD_INPUT_VERCURVE_NEW, u"竖曲线库", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"线路名称:", IDC_STATIC, 2, 4, 40, 10));
  c.push_back(EditText(1140, 42, 2, 94, 13, kEdit));
  c.push_back(Control(u"", 1128, DlgClass::ListView, kList, 2, 17, 134, 86));
  c.push_back(PushButton(u"增加", 1062, 2, 105, 32, 16));
  c.push_back(PushButton(u"编辑", 1031, 36, 105, 32, 16));
  c.push_back(PushButton(u"删除", 1045, 70, 105, 32, 16));
  c.push_back(PushButton(u"地图", 1118, 104, 105, 32, 16));
  c.push_back(PushButton(u"导出", 1024, 2, 123, 32, 16));
  c.push_back(PushButton(u"验算", 1139, 36, 123, 32, 16));
  c.push_back(DefPushButton(u"确定", IDOK, 70, 123, 32, 28));
  c.push_back(PushButton(u"取消", IDCANCEL, 104, 123, 32, 28));
  return t;
}

// Each label/edit pair takes 15 units, starting at y 20. The seventh pair sits at 20 + 6 × 15 =
// 110 and ends at 123, clear of the buttons at 128. Each label is shifted down 2 to line up with
// its 13-high edit.
DlgTemplate AddTemplate() {
  DlgTemplate t{IDD_INPUT_VERCURVE_NEW_ADD, u"竖曲线增加", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"曲线类型：", IDC_STATIC, 4, 5, 50, 10));
  c.push_back(ComboBox(1131, 56, 3, 78, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
  const struct {
    const char16_t* label;
    int id;
  } rows[] = {{u"变坡点里程:", 1136}, {u"变坡点高程:", 1074}, {u"半径:", 1010},  {u"入坡比(%):", 1020},
              {u"出坡比(%):", 1137},  {u"入长度:", 1019},     {u"出长度:", 1144}};
  int y = 20;
  for (const auto& r : rows) {
    c.push_back(LText(r.label, IDC_STATIC, 4, y + 2, 50, 10));
    c.push_back(EditText(r.id, 56, y, 78, 13, kEdit));
    y += 15;
  }
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  // The combo's entries are keyed by its control id 1131. The order of the list sets the index
  // each curve type gets.
  t.comboItems = {{1131, {u"圆曲线", u"抛物线", u"非对称抛物线"}}};
  return t;
}

// Ids 1019 and 1074 are also used by the point-entry template for other fields; they are separate
// dialogs.
DlgTemplate CheckTemplate() {
  DlgTemplate t{IDD_INPUT_VERCURVE_NEW_CHECK, u"验算", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"验算里程：", IDC_STATIC, 6, 22, 44, 10));
  c.push_back(EditText(1019, 52, 20, 80, 13, kEdit));
  c.push_back(LText(u"高程：", IDC_STATIC, 6, 46, 44, 10));
  // Without WS_TABSTOP and with ES_READONLY, the elevation box only shows the computed result and
  // is skipped by Tab.
  c.push_back(EditText(1074, 52, 44, 80, 13, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
  c.push_back(DefPushButton(u"计算", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

}  // namespace

// The function-local static runs the lambda once, so the five templates are registered a single
// time however often this is called.
void RegisterVerCurveDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({ListTemplate(), ProfileTemplate(), AddTemplate(), CheckTemplate(),
                             DesignMapTemplate(IDD_INPUT_VERCURVE_MAP, u"竖曲线预览")});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kVerCurveDialogsTables(RegisterVerCurveDialogs);
