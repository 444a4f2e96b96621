// The shared dialogs in the pen's walk.
#include "KeyWalk.h"
#include "common/SelectFileDlg.h"
#include "common/ViewSettingDlg.h"

namespace {

const keywalk::Registrar kCommonDialogs{
    {"选择文件",
     {362},
     [](keywalk::Walk& w) {
       // The name box is there to type into when a file is saved.
       for (BOOL save : {FALSE, TRUE}) {
         CSelectFileDlg dlg;
         dlg.SetSaveMode(save);
         keywalk::WalkModal(dlg, save ? "选择文件 (保存)" : "选择文件", w);
       }
     }},
    {"显示设置",
     {30258},
     [](keywalk::Walk& w) {
       CViewSettingDlg dlg;
       // 显示包含指定编码 enables the code, 显示最后 the count.
       keywalk::WalkModal(
           dlg, "显示设置", w,
           {[](CDialog& d) { keywalk::TapControl(d, 1090); }, [](CDialog& d) { keywalk::TapControl(d, 1062); }});
     }},
};

const keywalk::LeaveOut kCommonLeftOut{
    {30343, "the keyboard itself: its boxes take what its own keys type"},
};

}  // namespace
