/*
 * Works on magnetometer samples recorded while a sensor turns in the XY plane or in the X–Z plane.
 * It estimates the centre and mean radius of the ring the samples trace. It gives each sample an
 * azimuth around that centre and a TurnFlag that says whether the azimuth advanced. It then thins
 * the recording by time gap, distance from the ring and steady turning. Add keeps these values
 * current as samples arrive, Filter reruns the whole chain, and IsRecordOK and GetRecordRate
 * report how many azimuth sectors are covered.
 */
#include "tiltwise/InclineSensor_Filter.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kEps = 1e-6;

PoseSensorListPtr NullIfEmpty(PoseSensorListPtr list) {
  if (!list || list->GetSize() == 0) return nullptr;
  return list;
}
}  // namespace

CInclineSensor_FilterCommon::CInclineSensor_FilterCommon(Plane plane, double ringTolerance, double offPlaneTolerance,
                                                         bool clearResetsCentre)
    : m_Plane(plane),
      m_RingTolerance(ringTolerance),
      m_OffPlaneTolerance(offPlaneTolerance),
      m_ClearResetsCentre(clearResetsCentre) {}

// The sample goes into m_Owned and its pointer into m_DataArray, and Clear empties both. Every
// tenth sample refits the centre and redoes all azimuths. Other samples get only their own
// azimuth, which does nothing until a centre exists.
void CInclineSensor_FilterCommon::Add(PoseSensorData* sample) {
  if (!sample) return;
  m_Owned.emplace_back(sample);
  m_DataArray.Add(sample);
  if (m_DataArray.GetSize() % 10 == 0) {
    if (Calculate_CenterPar(&m_DataArray)) Calculate_Azimuth(&m_DataArray);
  } else {
    Calculate_Azimuth_One(sample);
  }
}

void CInclineSensor_FilterCommon::Clear() {
  m_DataArray.RemoveAll();
  m_Owned.clear();
  m_LastData = nullptr;
  // The centre survives Clear unless m_ClearResetsCentre is set.
  if (m_ClearResetsCentre) m_CenterPar.valid = 0;
}

// In the XY plane the centre's x and y are the midpoints of the sample ranges, so X spanning
// −100..300 gives x = 100, and z is the mean. In the other plane x and z come from the extremes,
// and y is the mean y of the four extreme samples. The radius is the mean in-plane distance to the
// centre.
int CInclineSensor_FilterCommon::Calculate_CenterPar(const PoseSensorList* list) {
  if (!list) return 0;
  std::vector<const PoseSensorData*> s;
  for (auto* p : *list)
    if (p) s.push_back(p);
  // No sample: the centre stays as it is.
  if (s.empty()) return 0;
  PoseSensorCenterParameter c = m_CenterPar;
  if (m_Plane == PlaneXY) {
    double zs = 0, minX = s[0]->MagneticX, maxX = minX, minY = s[0]->MagneticY, maxY = minY;
    for (auto* p : s) {
      zs += p->MagneticZ;
      minX = std::min(minX, p->MagneticX);
      maxX = std::max(maxX, p->MagneticX);
      minY = std::min(minY, p->MagneticY);
      maxY = std::max(maxY, p->MagneticY);
    }
    c.z = zs / static_cast<double>(s.size());
    c.x = (minX + maxX) / 2;
    c.y = (minY + maxY) / 2;
  } else {
    const PoseSensorData *minX = s[0], *maxX = s[0], *minZ = s[0], *maxZ = s[0];
    for (auto* p : s) {
      if (p->MagneticX < minX->MagneticX) minX = p;
      if (p->MagneticX > maxX->MagneticX) maxX = p;
      if (p->MagneticZ < minZ->MagneticZ) minZ = p;
      if (p->MagneticZ > maxZ->MagneticZ) maxZ = p;
    }
    c.x = (minX->MagneticX + maxX->MagneticX) / 2;
    c.z = (minZ->MagneticZ + maxZ->MagneticZ) / 2;
    c.y = (minX->MagneticY + maxX->MagneticY + minZ->MagneticY + maxZ->MagneticY) / 4;
  }
  c.valid = 1;
  double r = 0;
  for (auto* p : s) {
    double dv = (m_Plane == PlaneXY ? p->MagneticY - c.y : p->MagneticZ - c.z);
    r += std::sqrt((p->MagneticX - c.x) * (p->MagneticX - c.x) + dv * dv);
  }
  c.radius = r / static_cast<double>(s.size());
  m_CenterPar = c;
  return 1;
}

// The azimuth turns from the positive second axis toward positive X. Offsets dx = 1, dv = 1 give
// 45; dx = 1, dv = −1 give 135; both −1 give 225; and dx = −1, dv = 1 give 315.
int CInclineSensor_FilterCommon::Calculate_Azimuth_One(PoseSensorData* s) {
  if (!s || !m_CenterPar.valid) return 0;
  double dx = s->MagneticX - m_CenterPar.x;
  double dv = Second(*s) - CentreSecond();
  double az;
  if (std::fabs(dx) < kEps) {
    az = (std::fabs(dv) < kEps || dv > kEps) ? 0.0 : 180.0;
  } else if (std::fabs(dv) < kEps) {
    az = dx > kEps ? 90.0 : 270.0;
  } else {
    double t = std::atan(std::fabs(dx / dv)) * 180.0 / kPi;
    if (dx > kEps && dv > kEps)
      az = t;
    else if (dx > kEps)
      az = 180.0 - t;
    else if (dv < 0)
      az = 180.0 + t;
    else
      az = 360.0 - t;
  }
  // A result of 0 is stored as 360, so azimuths lie in (0, 360].
  if (az < kEps) az += 360.0;
  s->SampleAzimuth = az;
  // m_LastData carries over between calls, so the comparison may use a sample from an earlier
  // pass. The first sample after Clear keeps its old TurnFlag.
  if (m_LastData) s->TurnFlag = (az - m_LastData->SampleAzimuth >= kEps) ? 1 : 0;
  m_LastData = s;
  return 1;
}

int CInclineSensor_FilterCommon::Calculate_Azimuth(const PoseSensorList* list) {
  if (!m_CenterPar.valid || !list) return 0;
  for (auto* p : *list)
    if (p) Calculate_Azimuth_One(p);
  return 1;
}

// After the exchange sort, TurnFlag 0 marks a sample whose azimuth equals its predecessor's within
// 1e-6.
void CInclineSensor_FilterCommon::Sort_ByAzimuth(PoseSensorList* list) const {
  if (!list) return;
  auto& v = list->vec();
  for (size_t i = 0; i + 1 < v.size(); ++i)
    for (size_t j = i + 1; j < v.size(); ++j)
      if (v[i] && v[j] && v[j]->SampleAzimuth < v[i]->SampleAzimuth) std::swap(v[i], v[j]);
  for (size_t i = 1; i < v.size(); ++i)
    if (v[i] && v[i - 1]) v[i]->TurnFlag = (v[i]->SampleAzimuth - v[i - 1]->SampleAzimuth >= kEps) ? 1 : 0;
}

// The first sample is kept. A later one is kept only if it lies at least 30 units in the plane
// from the last kept sample, or at least 3 seconds after it. With the last kept sample at
// 10:00:00, a sample at 10:00:02 that moved 10 is dropped, and one at 10:00:03 is kept.
PoseSensorListPtr CInclineSensor_FilterCommon::Filter_ByTime(const PoseSensorList* list) const {
  if (!list) return nullptr;
  auto out = std::make_unique<PoseSensorList>();
  const PoseSensorData* last = nullptr;
  auto seconds = [](const PoseSensorData& s) { return s.Hour * 3600 + s.Minute * 60 + s.Second; };
  for (auto* p : *list) {
    if (!p) continue;
    if (!last) {
      out->Add(p);
      last = p;
      continue;
    }
    double dx = p->MagneticX - last->MagneticX, dv = Second(*p) - Second(*last);
    double d = std::sqrt(dx * dx + dv * dv);
    int s = seconds(*p) - seconds(*last);
    // A recording across midnight keeps counting forward.
    if (s < 0) s += 86400;
    if (d >= 30.0 || s >= 3) {
      out->Add(p);
      last = p;
    }
  }
  return NullIfEmpty(std::move(out));
}

// The centre is used as stored, and Filter calls this only when the centre is valid.
PoseSensorListPtr CInclineSensor_FilterCommon::Filter_ByDistance(const PoseSensorList* list) const {
  if (!list) return nullptr;
  auto out = std::make_unique<PoseSensorList>();
  for (auto* p : *list) {
    if (!p) continue;
    double dx = p->MagneticX - m_CenterPar.x, dv = Second(*p) - CentreSecond();
    double rho = std::sqrt(dx * dx + dv * dv);
    if (std::fabs(rho - m_CenterPar.radius) < m_RingTolerance &&
        std::fabs(OffPlane(*p) - CentreOffPlane()) < m_OffPlaneTolerance)
      out->Add(p);
  }
  return NullIfEmpty(std::move(out));
}

// Each window holds up to ten non-null samples from start i. If more than 20 % have TurnFlag 0 (2
// of 10 passes, 3 of 10 does not), the start moves on by one. Otherwise the samples before the
// window's last one are copied, and that last one starts the next window. If no window closes, the
// scan ends.
PoseSensorListPtr CInclineSensor_FilterCommon::Filter_ByAzimuth(const PoseSensorList* list) const {
  if (!list) return nullptr;
  auto out = std::make_unique<PoseSensorList>();
  const INT_PTR size = list->GetSize();
  if (size == 0) return nullptr;
  const INT_PTR lastIndex = size - 1;
  INT_PTR i = 0;
  int count = 0, n = 0;
  while (i != lastIndex && i < size) {
    bool closed = false;
    for (INT_PTR j = i; j <= lastIndex; ++j) {
      const PoseSensorData* s = (*list)[j];
      if (!s) continue;
      count += 1;
      if (s->TurnFlag == 0) n += 1;
      if (count >= 10 || j == lastIndex) {
        if (static_cast<double>(n) / count > 0.2) {
          i += 1;
          count = 1;
          n = 0;
        } else {
          for (INT_PTR k = i; k < j; ++k)
            if ((*list)[k]) out->Add((*list)[k]);
          i = j;
          count = 1;
          n = s->TurnFlag == 0 ? 1 : 0;
        }
        closed = true;
        break;
      }
    }
    if (!closed) break;
  }
  return NullIfEmpty(std::move(out));
}

// Azimuths need the centre, the time filter needs recording order, and the azimuth filter needs
// the TurnFlags set by sorting. Any stage that keeps nothing makes the result null.
PoseSensorListPtr CInclineSensor_FilterCommon::Filter() {
  Calculate_CenterPar(&m_DataArray);
  Calculate_Azimuth(&m_DataArray);
  PoseSensorListPtr t = Filter_ByTime(&m_DataArray);
  if (!t) return nullptr;
  Sort_ByAzimuth(t.get());
  if (m_CenterPar.valid) {
    PoseSensorListPtr d = Filter_ByDistance(t.get());
    if (!d) return nullptr;
    return Filter_ByAzimuth(d.get());
  }
  return Filter_ByAzimuth(t.get());
}

// The samples at the extremes of X and of the second axis are always kept, on top of about every
// step-th sample. So 100 samples with count 20 give step 5, and the result can hold more than
// count.
PoseSensorListPtr CInclineSensor_FilterCommon::Select(const PoseSensorList* list, int count) const {
  if (!list || count <= 0) return nullptr;
  auto out = std::make_unique<PoseSensorList>();
  if (list->GetSize() < count) {
    for (auto* p : *list)
      if (p) out->Add(p);
    return out;
  }
  const PoseSensorData *maxX = nullptr, *minX = nullptr, *minV = nullptr, *maxV = nullptr;
  for (auto* p : *list) {
    if (!p) continue;
    if (!maxX || p->MagneticX > maxX->MagneticX) maxX = p;
    if (!minX || p->MagneticX < minX->MagneticX) minX = p;
    if (!minV || Second(*p) < Second(*minV)) minV = p;
    if (!maxV || Second(*p) > Second(*maxV)) maxV = p;
  }
  const INT_PTR step = list->GetSize() / count;
  INT_PTR k = 0;
  for (auto* p : *list) {
    if (!p) continue;
    k += 1;
    if (p == maxX || p == minX || p == minV || p == maxV || k >= step) {
      out->Add(p);
      k = 0;
    }
  }
  return out;
}

// This replaces m_CenterPar and m_LastData with values computed from the given list.
int CInclineSensor_FilterCommon::IsComplete(const PoseSensorList* list) {
  if (!list) return 0;
  Calculate_CenterPar(list);
  Calculate_Azimuth(list);
  const PoseSensorData* prev = nullptr;
  for (auto* p : *list) {
    if (!p) continue;
    if (prev && std::fabs(p->SampleAzimuth - prev->SampleAzimuth) > 60.0) return 0;
    prev = p;
  }
  return 1;
}

// Sector k is the open interval (k·w, (k+1)·w). With w = 30, an azimuth of exactly 30 counts for
// neither sector 0 nor sector 1, and 360 never counts.
bool CInclineSensor_FilterCommon::SectorCovered(int k, int w) const {
  double lo = static_cast<double>(k) * w, hi = static_cast<double>(k + 1) * w;
  for (auto* p : m_DataArray)
    if (p && p->SampleAzimuth > lo && p->SampleAzimuth < hi) return true;
  return false;
}

int CInclineSensor_FilterCommon::IsRecordOK() const {
  const int w = m_SectorAngle;
  if (w < 1) return 0;
  const int sectors = 360 / w;
  if (m_DataArray.GetSize() < sectors) return 0;
  for (int k = 0; k < sectors; ++k)
    if (!SectorCovered(k, w)) return 0;
  return 1;
}

int CInclineSensor_FilterCommon::GetRecordRate() const {
  const int w = m_SectorAngle;
  if (w < 1) return 0;
  const int sectors = 360 / w;
  int covered = 0;
  for (int k = 0; k < sectors; ++k)
    if (SectorCovered(k, w)) ++covered;
  // Example: w = 30 with 10 of 12 sectors covered gives 83.33 + 0.5, stored as 83.
  return static_cast<int>(covered * w * 100.0 / 360.0 + 0.5);
}
