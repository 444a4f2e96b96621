// The coordinate point library's dialogs: the library (30164), a name filter
// over the points' table and its buttons; the point editor (30171), a name,
// three coordinates and a code over the coordinate and point type lists; the
// point-type filter (587) and the survey-file types (30244), seven check
// boxes; the data menu (366); the import kind (30162), four buttons; and
// the text layout (30167), the field sequence with its separator, angle
// notation and import type.
#include "res/CoordinateLibraryDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

DlgTemplate InputCoordinateLibNewTemplate() {
  // Rows 15 units apart, so that OK and Cancel stay on the small screen's
  // work area below the dialog's caption bar.
  DlgTemplate t{IDD_INPUT_COORDINATE_LIB_NEW, u"坐标输入", 138, 160, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"输入坐标", IDC_STATIC, 4, 2, 130, 88));
  c.push_back(LText(u"点名:", IDC_STATIC, 8, 14, 36, 10));
  c.push_back(EditText(1006, 46, 12, 84, 14));
  c.push_back(LText(u"北/纬度:", 1059, 8, 29, 36, 10));
  c.push_back(EditText(1117, 46, 27, 66, 14));
  c.push_back(PushButton(u"...", 1013, 114, 27, 16, 14));
  c.push_back(LText(u"东/经度:", 1060, 8, 44, 36, 10));
  c.push_back(EditText(1210, 46, 42, 66, 14));
  c.push_back(PushButton(u"...", 1014, 114, 42, 16, 14));
  c.push_back(LText(u"高/高程:", 1061, 8, 59, 36, 10));
  c.push_back(EditText(1036, 46, 57, 84, 14));
  c.push_back(LText(u"编码:", IDC_STATIC, 8, 74, 36, 10));
  c.push_back(EditText(1156, 46, 72, 84, 14));
  c.push_back(GroupBox(u"类型设置", IDC_STATIC, 4, 92, 130, 44));
  c.push_back(LText(u"坐标类型:", IDC_STATIC, 8, 104, 36, 10));
  c.push_back(ComboBox(1057, 46, 102, 84, 60));
  c.push_back(LText(u"属性类型:", IDC_STATIC, 8, 120, 36, 10));
  c.push_back(ComboBox(1058, 46, 118, 84, 60));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 139, 58, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 139, 58, 20));
  t.comboItems = {{1058, {u"辅助点", u"控制点", u"输入点", u"放样点"}}};
  return t;
}

DlgTemplate InputCoordinateLibTemplate() {
  DlgTemplate t{IDD_INPUT_COORDINATE_LIB, u"坐标点库", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(LText(u"点名:", IDC_STATIC, 4, 5, 24, 10));
  c.push_back(EditText(1208, 30, 3, 104, 13));
  c.push_back(Control(u"", 1206, DlgClass::ListView, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 4, 19,
                      130, 90));
  c.push_back(PushButton(u"增加 ", 1062, 4, 112, 31, 16));
  c.push_back(PushButton(u"编辑", 1031, 37, 112, 31, 16));
  c.push_back(PushButton(u"详细", 1002, 70, 112, 31, 16));
  c.push_back(PushButton(u"删除", 1045, 103, 112, 31, 16));
  c.push_back(PushButton(u"数据", 1063, 4, 131, 31, 18));
  c.push_back(PushButton(u"选项", 1005, 37, 131, 31, 18));
  c.push_back(DefPushButton(u"选择", IDOK, 70, 131, 31, 18));
  c.push_back(PushButton(u"关闭", IDCANCEL, 103, 131, 31, 18));
  return t;
}

// The point-type filter (587) and the survey-file types (30244) share their boxes.
DlgTemplate TypeBoxesTemplate(UINT id, const char16_t* caption) {
  DlgTemplate t{id, caption, 138, 153, u"System", 10, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"过滤类型", IDC_STATIC, 4, 4, 130, 100));
  c.push_back(CheckBox(u"辅助点", 1025, 12, 18, 56, 12));
  c.push_back(CheckBox(u"测量点", 1214, 72, 18, 56, 12));
  c.push_back(CheckBox(u"控制点", 1215, 12, 38, 56, 12));
  c.push_back(CheckBox(u"输入点", 1222, 72, 38, 56, 12));
  c.push_back(CheckBox(u"计算点", 1224, 12, 58, 56, 12));
  c.push_back(CheckBox(u"放样点", 1219, 72, 58, 56, 12));
  c.push_back(CheckBox(u"屏幕点", 1042, 12, 78, 56, 12));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 126, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 126, 58, 22));
  return t;
}

DlgTemplate InputCoordinateLibImportTemplate() {
  DlgTemplate t{IDD_INPUT_COORDINATE_LIB_IMPORT, u"导入坐标文件", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(PushButton(u"测量数据文件", 1019, 14, 12, 110, 24));
  c.push_back(PushButton(u"转换参数文件", 1013, 14, 42, 110, 24));
  c.push_back(PushButton(u"自定义格式文件", 1003, 14, 72, 110, 24));
  c.push_back(PushButton(u"关闭", IDCANCEL, 40, 116, 58, 22));
  return t;
}

DlgTemplate InputCoordinateLibImportDefineTemplate() {
  // Rows 16 units apart, so that OK and Cancel stay on the small screen's work area.
  DlgTemplate t{IDD_INPUT_COORDINATE_LIB_IMPORT_DEFINE, u"导入坐标文件", 138, 162, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  // The formats' list takes the whole row below its label, so that a
  // format's fields show whole beside its arrow; the description below it
  // gives up the row.
  c.push_back(LText(u"文件格式:", IDC_STATIC, 4, 2, 40, 10));
  c.push_back(ComboBox(1215, 4, 12, 130, 80));
  c.push_back(EditText(1003, 4, 27, 130, 18, ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL));
  c.push_back(ListBox(1027, 4, 48, 82, 36));
  c.push_back(PushButton(u"增加", 1054, 90, 48, 44, 16));
  c.push_back(PushButton(u"删除", 1130, 90, 68, 44, 16));
  c.push_back(LText(u"分隔符号:", IDC_STATIC, 4, 90, 40, 10));
  c.push_back(EditText(1035, 46, 88, 88, 13));
  c.push_back(LText(u"角度格式:", IDC_STATIC, 4, 106, 40, 10));
  c.push_back(ComboBox(1217, 46, 104, 88, 70));
  c.push_back(LText(u"导入类型:", 1041, 4, 122, 40, 10));
  c.push_back(ComboBox(1110, 46, 120, 88, 40));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 138, 58, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 138, 58, 20));
  t.comboItems = {{1215,
                   {u"自定义", u"点名,坐标x,坐标y,坐标h,编码", u"点名,坐标y,坐标x,坐标h,编码",
                    u"点名,纬度B,经度L,高程H,编码", u"点名,经度L,纬度B,高程H,编码"}},
                  {1217, {u"度.分秒", u"度:分:秒", u"度°分′秒″", u"度", u"秒"}},
                  {1110, {u"控制点", u"放样点"}}};
  return t;
}

}  // namespace

void RegisterCoordinateLibraryDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({InputCoordinateLibTemplate(), InputCoordinateLibNewTemplate(),
                             TypeBoxesTemplate(IDD_INPUT_COORDINATE_LIB_OPTION, u"坐标类型过滤"),
                             TypeBoxesTemplate(IDD_INPUT_COORDINATE_LIB_IMPORT_OPTION, u"导入测量坐标文件"),
                             InputCoordinateLibImportTemplate(), InputCoordinateLibImportDefineTemplate()});
    RegisterMenuTemplate({IDR_MENU_COORDINATE_LIB_DATA,
                          {{u"导入点",
                            0,
                            {{u"导入本地数据", ID_COORDINATE_LIB_IMPORT_LOCAL},
                             {u"下载共享数据", ID_COORDINATE_LIB_DOWNLOAD_SHARE},
                             {u"共享点数据", ID_COORDINATE_LIB_SHARE_POINTS}}}}});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kCoordinateLibraryDialogsTables(RegisterCoordinateLibraryDialogs);
