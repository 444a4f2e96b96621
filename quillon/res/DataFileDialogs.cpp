// The data-file export family's templates.
#include "res/DataFileDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// kDropList lets the user only pick from the list, while kDropDown also takes typed text. kList's
// LBS_NOTIFY makes the list box tell its dialog about clicks and selection changes.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kDropDown = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

DlgTemplate ExportTemplate() {
  // Wide enough for the longest file type on the list's face at both screens.
  DlgTemplate t{IDD_RECORD_FILE_EXPORT, u"数据输出", 158, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // As usual in dialog templates, each combo's height (100 and 120) is the height of its dropped
  // list, not of the closed box.
  c.push_back(LText(u"请选择数据文件:", IDC_STATIC, 4, 2, 100, 10));
  c.push_back(ComboBox(1093, 4, 12, 150, 100, kDropList));
  c.push_back(LText(u"请选择文件类型:", IDC_STATIC, 4, 28, 100, 10));
  c.push_back(ComboBox(1215, 4, 38, 150, 120, kDropList));
  c.push_back(ListBox(1029, 4, 54, 150, 42, kList));
  // The four buttons are 36 wide, set every 38 units (4, 42, 80, 118). The last ends at 154, the
  // same right edge as the 150-wide combos and list.
  c.push_back(PushButton(u"导入", 1056, 4, 98, 36, 14));
  c.push_back(PushButton(u"新建", 1057, 42, 98, 36, 14));
  c.push_back(PushButton(u"编辑", 1058, 80, 98, 36, 14));
  c.push_back(PushButton(u"删除", 1059, 118, 98, 36, 14));
  c.push_back(PushButton(u"输出选项", 1005, 4, 113, 150, 13));
  // Export spans 16 to 74 and Close 84 to 142, leaving 16 units on each side of the 158-wide
  // dialog.
  c.push_back(DefPushButton(u"导出", IDOK, 16, 128, 58, 22));
  c.push_back(PushButton(u"关闭", IDCANCEL, 84, 128, 58, 22));
  return t;
}

DlgTemplate FormatDefineTemplate() {
  DlgTemplate t{IDD_RECORD_FILE_FORMAT_DEFINE, u"Dialog", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"格式描述:", IDC_STATIC, 4, 2, 60, 9));
  // A read-only multiline box with its own scroll bar, for text longer than its 24-unit height.
  c.push_back(EditText(1043, 4, 11, 130, 24, ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL));
  c.push_back(ListBox(1027, 4, 37, 84, 36, kList));
  c.push_back(PushButton(u"添加", 1054, 92, 37, 42, 16));
  c.push_back(PushButton(u"删除", 1130, 92, 56, 42, 16));
  // One option a row, so that each label shows whole beside its box.
  const struct {
    const char16_t* label;
    int id;
    DWORD style;
  } rows[] = {{u"分隔符号:", 1094, kDropDown},
              {u"扩展名称:", 1042, kDropDown},
              {u"角度格式:", 1217, kDropList},
              {u"写文件头:", 1096, kDropList}};
  // The rows start at y 75, just under the list, which ends at 73, and step 13: 75, 88, 101, 114.
  // Each label sits 2 lower than its combo, and every combo spans x 46 to 134.
  int y = 75;
  for (const auto& r : rows) {
    c.push_back(LText(r.label, IDC_STATIC, 4, y + 2, 40, 10));
    c.push_back(ComboBox(r.id, 46, y, 88, 60, r.style));
    y += 13;
  }
  c.push_back(DefPushButton(u"确定", IDOK, 8, 129, 58, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 129, 58, 20));
  // Combo strings are paired by control id, so their order here need not follow the rows:
  // separator, angle format, extension, then write-header no or yes.
  t.comboItems = {
      {1094, {u",", u"@", u"Space"}},
      {1217, {u"度.分秒", u"度:分:秒", u"度°分′秒″", u"度", u"秒"}},
      {1042, {u"csv", u"dat", u"txt"}},
      {1096, {u"否", u"是"}},
  };
  return t;
}

DlgTemplate ExportOptionTemplate() {
  DlgTemplate t{IDD_RECORD_FILE_EXPORT_OPTION, u"导入测量坐标文件", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"过滤类型", IDC_STATIC, 4, 2, 130, 100));
  const struct {
    const char16_t* text;
    int id;
  } boxes[] = {{u"辅助点", 1025}, {u"测量点", 1214}, {u"控制点", 1215}, {u"输入点", 1222},
               {u"计算点", 1224}, {u"放样点", 1219}, {u"屏幕点", 1065}};
  // Index i picks the column by i % 2 (x 12 or 74) and the row by i / 2, 20 units apart from y 16.
  // For example i 5 goes to x 74, y 56, and i 6 to x 12, y 76, inside the group box that ends at y
  // 102.
  int i = 0;
  for (const auto& b : boxes) {
    c.push_back(CheckBox(b.text, b.id, 12 + (i % 2) * 62, 16 + (i / 2) * 20, 56, 12));
    ++i;
  }
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

DlgTemplate TransectTemplate() {
  DlgTemplate t{IDD_RECORD_FILE_EXPORT_TRANSECT, u"横断面输出", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  const struct {
    const char16_t* label;
    int id;
  } rows[] = {{u"数据文件:", 1093}, {u"文件格式:", 1215}, {u"排序方式:", 1073}, {u"高差方式:", 1075}};
  // The rows sit at y 4, 24, 44 and 64. After the loop y is 84, which places the offset row below
  // them.
  int y = 4;
  for (const auto& r : rows) {
    c.push_back(LText(r.label, IDC_STATIC, 4, y + 2, 40, 10));
    c.push_back(ComboBox(r.id, 44, y, 90, 80, kDropList));
    y += 20;
  }
  // The two labels around edit 1074 carry ids 1076 and 1078 instead of IDC_STATIC, so they can be
  // addressed. The row reads as offset less than the entered metres counts as the centre stake.
  c.push_back(LText(u"偏距小于", 1076, 4, y + 2, 36, 10));
  c.push_back(EditText(1074, 40, y, 40, 13));
  c.push_back(LText(u"米为中桩点", 1078, 82, y + 2, 50, 10));
  c.push_back(DefPushButton(u"导出", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"关闭", IDCANCEL, 72, 128, 58, 22));
  // Only the format, sort and height-difference combos get strings here. Combo 1093, the data
  // file, gets none.
  t.comboItems = {
      {1215, {u"纬地软件格式(高差)", u"天正软件格式(高程)", u"南方CASS断面格式"}},
      {1073, {u"排序", u"不排序"}},
      {1075, {u"相对于前一点", u"相对于中桩"}},
  };
  return t;
}

}  // namespace

void RegisterDataFileDialogs() {
  static const bool done = [] {
    // The same once-only registration as in the other resource files, covering four templates.
    RegisterDialogTemplates({ExportTemplate(), FormatDefineTemplate(), ExportOptionTemplate(), TransectTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kDataFileDialogsTables(RegisterDataFileDialogs);
