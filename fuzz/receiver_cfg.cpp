// The receiver settings files: the settings store "GPS.cfg" (and its device
// copy "GPSD.cfg"), the last receiver "LastGPS.cfg", the range finder's
// "LaserRanger.cfg", the receiver model list "InstrumentList.xml" and the
// terminal's command presets ("Gpscmd_*.txt"). The input is each of them in
// turn; each settings file that reads is written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "receiver/GPSTestDlg.h"
#include "receiver/GPSConfig.h"
#include "receiver/LastGPSConfig.h"
#include "record/LaserRangerConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  const std::string gps = fuzz::WriteTemp("GPS.cfg", data, size);
  fuzz::WriteTemp("GPSD.cfg", data, size);
  fuzz::WriteTemp("LastGPS.cfg", data, size);
  fuzz::WriteTemp("LaserRanger.cfg", data, size);
  fuzz::WriteTemp("InstrumentList.xml", data, size);
  const CString folder = fuzz::PathText(gps.substr(0, gps.rfind('/')));
  {
    CGPSConfig config;
    config.SetFolder(folder);
    config.SetDefaultFolder(folder);
    if (config.Load() && config.LoadDefault()) {
      const CString copy = folder + u"\\GPS.out.cfg";
      if (config.Write(copy)) {
        CGPSConfig again;
        if (!again.Read(copy)) std::abort();  // a file we wrote must read
      }
    }
  }
  {
    CLastGPSConfig last;
    last.SetFolder(folder);
    if (last.Load()) {
      const CString copy = folder + u"\\LastGPS.out.cfg";
      if (last.Write(copy)) {
        CLastGPSConfig again;
        if (!again.Read(copy)) std::abort();
      }
    }
  }
  {
    CLaserRangerConfig ranger;
    ranger.SetFolder(folder);
    if (ranger.Load()) ranger.Save();  // rewrites the same file
  }
  (void)CGPSSetting_CommunicateDlg::LoadModels(folder);
  CStringArray commands, labels;
  CGPSTestDlg::ParsePresets(std::string(reinterpret_cast<const char*>(data), size), commands, labels);
  if (commands.GetSize() != labels.GetSize()) std::abort();
  return 0;
}
