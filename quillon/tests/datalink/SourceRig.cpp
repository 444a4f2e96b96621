/*
 * Builds a correction-source fixture: the relay window passes source data to the manager first and
 * then to any dialog window registered in slot, and the destructor stops the manager's source if
 * one exists. A non-empty folder gets a fresh Program directory, which becomes the context's
 * program folder; an empty folder ends setup before that.
 */
#include "SourceRig.h"

#include <cstdlib>

#include "platform/DevicePath.h"
#include "satwire/GPSExtendSource.h"
#include "shell/FrameMessages.h"

SourceRig::SourceRig(const std::string& folder)
    : relay([this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m != WM_EXTEND_SOURCE_DATA) return 0;
        manage.Process_RevData_ExtendSource(w, l);
        if (slot) ::SendMessage(slot, m, w, l);
        return 0;
      }) {
  setenv("SUITE_DEFAULT_ROUTE", "0", 1);  // no cellular pause on the test host
  context.manage = &manage;
  context.sourceWindow = &slot;
  manage.SetExtendSourceMessagePar(relay, WM_EXTEND_SOURCE_DATA);
  if (folder.empty()) return;
  const CString program = CString(u"\\") + CString::FromUtf8(folder) + u"\\Program";
  programHost = platform::MapDevicePath(program.str());
  // Removing first gives each rig an empty Program directory.
  std::filesystem::remove_all(programHost);
  std::filesystem::create_directories(programHost);
  context.programFolder = program;
}

SourceRig::~SourceRig() {
  if (CGPSExtendSource* s = manage.GetGPSExtendSource()) s->Stop();
  unsetenv("SUITE_DEFAULT_ROUTE");
}
