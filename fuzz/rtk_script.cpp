// The receiver's ".RTK" backup script: any bytes as the script, replayed into
// a new data file, whose rows are then read back as the point list reads
// them. A line SQLite would have to evaluate, one that never ends among
// them, is refused rather than run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "MapFuzzSupport.h"
#include "project/PointManage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  fuzz::MapHarnessSetUp();
  const std::string script = fuzz::WriteTemp("backup.RTK", data, size);
  const std::string folder = script.substr(0, script.rfind('/'));
  const std::string path = folder + "/Replay.PD";
  std::filesystem::remove(path);
  CPointManage m;
  if (m.ImportScript(fuzz::PathText(script), fuzz::PathText(path))) {
    m.GetPointCount();
    if (m.LoadPoints(99)) {
      for (INT_PTR i = 0; i < m.m_PointList.GetSize() && i < 8; ++i) {
        PointGPSData* p = m.LoadPoint(m.m_PointList[i].ID);
        if (!p) continue;
        StakeoutData stakeout;
        m.LoadStakeout(p->GPSID, stakeout);
        PositionCovariance covariance;
        m.LoadCovariance(p->GPSID, covariance);
        delete p->pGPSCoordinate;
        delete p;
      }
    }
  }
  m.Close();
  return 0;
}
