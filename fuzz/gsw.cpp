// The project file ".GSW": opened (the project's folders made beside it),
// its options read back and the file written again and reopened.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "project/Project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  // The project is opened by its device path, as the program does: the
  // device root is the harness's temporary folder, where the project's
  // folders are made.
  const std::string path = fuzz::WriteTemp("Survey.GSW", data, size);
  static const bool rooted = [&] {
    setenv("SUITE_DEVICE_ROOT", path.substr(0, path.rfind('/')).c_str(), 1);
    return true;
  }();
  (void)rooted;
  CProject project;
  if (!project.Open(u"\\Survey.GSW")) return 0;
  const ProjectInfo info = project.GetWorkInfo();
  const WholeSecondTime t = RoundToWholeSecond(info.Year, info.Month, info.Day, info.Hour, info.Minute, info.Second);
  (void)t;
  // Each setter rewrites the file that was opened.
  if (!project.SetDataOption(project.GetDataOption())) return 0;
  CProject again;
  if (!again.Open(u"\\Survey.GSW")) std::abort();  // a file we wrote must open
  return 0;
}
