/*
 * Holds the antenna-height rules listed in the header. The external model's fixed dimensions fill
 * an AntennaData. Height values pass through a display filter. CalcStaticAntennaHeight combines a
 * measured height with the model's R, H and HL1/HL2. The receiver-reported model is copied out of
 * the manager's parsed device info.
 */
#include "receiver/AntennaHeights.h"

#include <cmath>

#include "satwire/GPSManage.h"

const char16_t* const kNoExternalAntenna = u"不使用";
const char16_t* const kExternalAntennaModel = u"KT-RM8820";

void ApplyExternalAntenna(AntennaData& model, const CString& entry) {
  if (entry == kExternalAntennaModel) {
    model.Type = entry;
    model.R = 0.0735;
    model.HL1 = 0.05;
    model.HL2 = 0.054;
  } else {
    model.R = 0.0;
    model.HL1 = 0.0;
    model.HL2 = 0.0;
  }
  model.H = 0.0;
}

double ShownAntennaHeight(double height, bool upperBound) {
  const double size = std::fabs(height);
  // 0.0000005 shows as 0; 20000 shows as 0 only when upperBound is set.
  if (size < 1e-6 || (upperBound && size > 10000.0)) return 0.0;
  return height;
}

double CalcStaticAntennaHeight(AntennaData antenna, int measureMode, double v) {
  // With the external model, (0.05 + 0.054) / 2 gives 0.052.
  const double pco = (antenna.HL1 + antenna.HL2) / 2;
  switch (measureMode) {
    case 0:
      return v;
    case 1: {
      // Slant height to vertical: v 1.5 and R 0.0735 give q ≈ 2.2446, and sqrt(q) + 0.052 ≈
      // 1.5502.
      const double q = v * v - antenna.R * antenna.R;
      return q > 0.000001 ? std::sqrt(q) + pco : pco;
    }
    case 2:
      return v + pco;
    case 3: {
      // The same slant correction as mode 1, with a fixed 0.0144 in place of R².
      const double q = v * v - 0.0144;
      return q > 0.000001 ? antenna.H + std::sqrt(q) + pco : antenna.H + pco;
    }
    case 4:
      return antenna.H + pco + v;
    default:
      return 0.0;
  }
}

AntennaData ReceiverAntennaModel(const CGPSManage* manage) {
  AntennaData d;
  // Without a manager, the default AntennaData is returned.
  if (!manage) return d;
  const Device_Antenna& a = manage->m_ReplyParser.deviceInfo.antenna;
  d.Type = a.type;
  d.R = a.r;
  d.H = a.h;
  d.HL1 = a.hl1;
  d.HL2 = a.hl2;
  return d;
}
