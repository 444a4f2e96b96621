// The ".DC" job-file import: any bytes as a job file, its projects root a
// temporary folder (an imported vertical adjustment keeps a copy there).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "coordsys/CoordinateSystemSetDlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  const std::string path = fuzz::WriteTemp("job.DC", data, size);
  const std::string root = path.substr(0, path.rfind('/'));
  CoordinateSystem_Parameter par;
  CCoordinateSystemSetDlg::ParseJobFile(fuzz::PathText(path), par, fuzz::PathText(root));
  return 0;
}
