// The shared dialogs in the pen's walk.
#include "KeyWalk.h"
#include "common/SelectFileDlg.h"
#include "common/ViewSettingDlg.h"

namespace {

const keywalk::LeaveOut kCommonLeftOut{
    {30343, "the keyboard itself: its boxes take what its own keys type"},
};

}  // namespace
