// The project family's templates.
#include "res/ProjectDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Used for editable text rows; the read-only style below drops WS_TABSTOP.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
// Single-selection report lists with the selection kept visible, used by the project list and the
// range list.
constexpr DWORD kReport = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
// Marks the first radio of a group, so it starts the group and takes the tab stop.
constexpr DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;

DlgTemplate ManageTemplate() {
  DlgTemplate t{IDD_PROJECT_MANAGE, u"工程管理", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The path button takes the full width above the project list.
  c.push_back(PushButton(u"项目路径", 1000, 2, 2, 134, 18));
  c.push_back(Control(u"", 1002, DlgClass::ListView, kReport, 2, 22, 134, 86));
  // The four buttons are 32 wide and 40 tall in steps of 34, filling x 2 to 136 below the list.
  c.push_back(PushButton(u"打开", 1003, 2, 111, 32, 40));
  c.push_back(PushButton(u"新建", 1044, 36, 111, 32, 40));
  c.push_back(PushButton(u"删除", 1045, 70, 111, 32, 40));
  c.push_back(PushButton(u"关闭", IDCANCEL, 104, 111, 32, 40));
  return t;
}

DlgTemplate NewTemplate() {
  DlgTemplate t{IDD_PROJECT_NEW, u"新建工程", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  const struct {
    const char16_t* label;
    int id;
    DWORD style;
  } rows[] = {{u"工程名称:", 1006, kEdit}, {u"操作人员:", 1047, kEdit},     {u"仪器说明:", 1046, kEdit},
              {u"工程说明:", 1012, kEdit}, {u"创建日期:", 1013, kReadOnly}, {u"磁盘容量:", 1014, kReadOnly}};
  int y = 6;
  // Rows step by 19 from y 6, giving 6, 25, 44, 63, 82 and 101. The last edit ends at 114, above
  // the buttons at 128.
  for (const auto& r : rows) {
    c.push_back(LText(r.label, IDC_STATIC, 4, y + 2, 40, 10));
    c.push_back(EditText(r.id, 44, y, 90, 13, r.style));
    y += 19;
  }
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

DlgTemplate QuestionTemplate() {
  DlgTemplate t{IDD_PROJECT_QUESTION, u"提示", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Icon(222, IDC_STATIC, 8, 12, 16, 16));
  // The message label with id 1098 starts empty and spans 104 by 90 beside the icon.
  c.push_back(LText(u"", 1098, 30, 14, 104, 90));
  // The yes and no buttons send IDOK and IDCANCEL.
  c.push_back(DefPushButton(u"是", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"否", IDCANCEL, 72, 128, 58, 22));
  return t;
}

DlgTemplate RecordFileNewTemplate() {
  DlgTemplate t{IDD_RECORD_FILE_NEW, u"新建数据文件", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"请输入文件名:", IDC_STATIC, 4, 4, 100, 10));
  c.push_back(EditText(1062, 4, 16, 130, 13, kEdit));
  // Only the first radio carries WS_GROUP, so the three file kinds form one arrow-key group.
  c.push_back(RadioButton(u"工程测量", 1026, 8, 34, 120, 12, kFirstRadio));
  c.push_back(RadioButton(u"电力勘测", 1055, 8, 48, 120, 12));
  c.push_back(RadioButton(u"属性采集", 1027, 8, 62, 120, 12));
  // The dictionary label has its own id 1028, unlike the other labels, so code can reach it.
  c.push_back(LText(u"数据字典文件:", 1028, 4, 79, 100, 10));
  c.push_back(EditText(1019, 4, 91, 130, 13, kReadOnly));
  c.push_back(PushButton(u"指定数据字典文件", 1013, 4, 107, 130, 16));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  c.push_back(PushButton(u"确定", 1014, 8, 128, 122, 22));
  return t;
}

DlgTemplate RecordFileOpenTemplate() {
  DlgTemplate t{IDD_RECORD_FILE_OPEN, u"打开数据文件", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"请选择数据文件名:", IDC_STATIC, 4, 4, 100, 10));
  // The file list fills y 16 to 122 between the prompt and the buttons.
  c.push_back(ListBox(1092, 4, 16, 130, 106));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

DlgTemplate WorkOptionTemplate() {
  DlgTemplate t{IDD_WORK_OPTION, u"工程设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"时区设置", IDC_STATIC, 4, 2, 130, 26));
  c.push_back(LText(u"当前时区:", IDC_STATIC, 10, 14, 40, 10));
  // This is the only combo box here with CBS_DROPDOWN, so its time zone can be typed as well as
  // picked.
  c.push_back(ComboBox(1048, 52, 12, 76, 100, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP));
  c.push_back(GroupBox(u"解算设置", IDC_STATIC, 4, 30, 130, 26));
  c.push_back(LText(u"解算模式:", IDC_STATIC, 10, 42, 40, 10));
  c.push_back(ComboBox(1049, 52, 40, 76, 60));
  c.push_back(GroupBox(u"放样提示", IDC_STATIC, 4, 58, 130, 26));
  c.push_back(LText(u"语音提示:", IDC_STATIC, 10, 70, 40, 10));
  c.push_back(ComboBox(1077, 52, 68, 76, 60));
  c.push_back(GroupBox(u"倾斜测量", IDC_STATIC, 4, 86, 130, 38));
  // The three tilt modes form one group, starting with 禁用.
  c.push_back(RadioButton(u"禁用", 1133, 8, 98, 34, 12, kFirstRadio));
  c.push_back(RadioButton(u"电子气泡", 1134, 44, 98, 48, 12));
  c.push_back(RadioButton(u"倾斜改正", 1053, 8, 110, 60, 12));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  // Assigning the list replaces any earlier entries. Time zones run from +12 at index 0 down to
  // -12 at index 24, so index 12 is "0".
  t.comboItems = {
      {1048, {u"+12", u"+11", u"+10", u"+9", u"+8", u"+7", u"+6", u"+5", u"+4", u"+3", u"+2", u"+1", u"0",
              u"-1", u"-2", u"-3", u"-4", u"-5", u"-6", u"-7", u"-8", u"-9", u"-10", u"-11", u"-12"}},
      {1049, {u"正常模式", u"严格模式"}},
      {1077, {u"禁用", u"启用"}},
  };
  return t;
}

DlgTemplate WorkRangeTemplate() {
  DlgTemplate t{IDD_WORK_RANGE, u"记录查看", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The record list fills the top of the dialog, and the four edit buttons sit below it at y 105.
  c.push_back(Control(u"", 1059, DlgClass::ListView, kReport, 2, 2, 134, 100));
  c.push_back(PushButton(u"导入", 1063, 2, 105, 32, 18));
  c.push_back(PushButton(u"增加", 1062, 36, 105, 32, 18));
  c.push_back(PushButton(u"编辑", 1031, 70, 105, 32, 18));
  c.push_back(PushButton(u"删除", 1045, 104, 105, 32, 18));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

}  // namespace

void RegisterProjectDialogs() {
  // The once-guarded static means the seven templates are registered only on the first call.
  static const bool done = [] {
    RegisterDialogTemplates({ManageTemplate(), NewTemplate(), QuestionTemplate(), RecordFileNewTemplate(),
                             RecordFileOpenTemplate(), WorkOptionTemplate(), WorkRangeTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kProjectDialogsTables(RegisterProjectDialogs);
