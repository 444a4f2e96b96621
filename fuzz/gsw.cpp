// The project file ".GSW": opened (the project's folders made beside it),
// its options read back and the file written again and reopened.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "project/Project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteTemp("Survey.GSW", data, size);
  CProject project;
  if (!project.Open(fuzz::PathText(path))) return 0;
  const ProjectInfo info = project.GetWorkInfo();
  const WholeSecondTime t = RoundToWholeSecond(info.Year, info.Month, info.Day, info.Hour, info.Minute, info.Second);
  (void)t;
  // Each setter rewrites the file that was opened.
  if (!project.SetDataOption(project.GetDataOption())) return 0;
  CProject again;
  if (!again.Open(fuzz::PathText(path))) std::abort();  // a file we wrote must open
  return 0;
}
