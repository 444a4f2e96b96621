// The design libraries' dialogs in the pen's walk.
#include "KeyWalk.h"
#include "design/InputGeologyLibraryNewDlg.h"
#include "design/InputLineLibraryNewDlg.h"
#include "design/InputVerCurveLibraryNewAddDlg.h"
#include "design/InputVerCurveLibraryNewCheckDlg.h"
#include "platform/DialogDriver.h"

namespace {

using keywalk::Walk;

const keywalk::Registrar kDesignDialogs{
    {"竖曲线增加", {30354},
     [](Walk& w) {
       CInputVerCurveLibraryNewAddDlg dlg;
       // 非对称抛物线 enables the two lengths.
       keywalk::WalkModal(dlg, "竖曲线增加", w,
                          {[](CDialog& d) { platform::testing::ChooseCombo(&d, 1131, 2); }});
     }},
    {"验算", {30355},
     [](Walk& w) {
       CInputVerCurveLibraryNewCheckDlg dlg;
       keywalk::WalkModal(dlg, "验算", w);
     }},
    {"增加线段", {30077},
     [](Walk& w) {
       CInputLineLibraryNewDlg dlg;
       keywalk::WalkModal(dlg, "增加线段", w);
     }},
    {"物探线增加", {30347},
     [](Walk& w) {
       CInputGeologyLibraryNewDlg dlg;
       keywalk::WalkModal(dlg, "物探线增加", w);
     }},
};

}  // namespace
