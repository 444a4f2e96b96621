// Collection and selection of the samples of one calibration turn: the
// horizontal turn (magnetometer A moves in its x–y plane) and the vertical
// turn (x–z plane).
#pragma once

#include <memory>
#include <vector>

#include "platform/afx.h"
#include "satwire/PoseSensorData.h"

struct PoseSensorCenterParameter {
  int valid = 0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double radius = 0.0;
};

// A list of samples that still belong to the filter (non-owning).
using PoseSensorList = CArray<PoseSensorData*, PoseSensorData*>;
using PoseSensorListPtr = std::unique_ptr<PoseSensorList>;

// The work both filters share; the plane decides which reading component is
// in the plane and which is off it.
class CInclineSensor_FilterCommon {
 public:
  enum Plane { PlaneXY, PlaneXZ };

  virtual ~CInclineSensor_FilterCommon() = default;
  CInclineSensor_FilterCommon(const CInclineSensor_FilterCommon&) = delete;
  CInclineSensor_FilterCommon& operator=(const CInclineSensor_FilterCommon&) = delete;

  // Takes ownership of the sample; null is ignored.
  void Add(PoseSensorData* sample);
  void Add(std::unique_ptr<PoseSensorData> sample) { Add(sample.release()); }
  void Clear();
  PoseSensorCenterParameter GetCenterPar() const { return m_CenterPar; }
  PoseSensorListPtr Filter();
  PoseSensorListPtr Select(const PoseSensorList* list, int count) const;
  void Sort_ByAzimuth(PoseSensorList* list) const;
  int IsComplete(const PoseSensorList* list);
  int IsRecordOK() const;
  int GetRecordRate() const;
  int GetCount() const { return static_cast<int>(m_DataArray.GetSize()); }
  const PoseSensorList& GetData() const { return m_DataArray; }

  int Calculate_CenterPar(const PoseSensorList* list);
  int Calculate_Azimuth(const PoseSensorList* list);
  int Calculate_Azimuth_One(PoseSensorData* sample);
  PoseSensorListPtr Filter_ByTime(const PoseSensorList* list) const;
  PoseSensorListPtr Filter_ByDistance(const PoseSensorList* list) const;
  PoseSensorListPtr Filter_ByAzimuth(const PoseSensorList* list) const;

 protected:
  CInclineSensor_FilterCommon(Plane plane, double ringTolerance, double offPlaneTolerance, bool clearResetsCentre);

  double Second(const PoseSensorData& s) const { return m_Plane == PlaneXY ? s.MagneticY : s.MagneticZ; }
  double OffPlane(const PoseSensorData& s) const { return m_Plane == PlaneXY ? s.MagneticZ : s.MagneticY; }
  double CentreSecond() const { return m_Plane == PlaneXY ? m_CenterPar.y : m_CenterPar.z; }
  double CentreOffPlane() const { return m_Plane == PlaneXY ? m_CenterPar.z : m_CenterPar.y; }
  bool SectorCovered(int k, int w) const;

  PoseSensorCenterParameter m_CenterPar;
  PoseSensorData* m_LastData = nullptr;
  int m_SectorAngle = 5;
  PoseSensorList m_DataArray;

 private:
  Plane m_Plane;
  double m_RingTolerance;
  double m_OffPlaneTolerance;
  bool m_ClearResetsCentre;
  std::vector<std::unique_ptr<PoseSensorData>> m_Owned;
};

class CInclineSensor_Filter_XY : public CInclineSensor_FilterCommon {
 public:
  CInclineSensor_Filter_XY() : CInclineSensor_FilterCommon(PlaneXY, 200.0, 100.0, true) {}
};

class CInclineSensor_Filter_XZ : public CInclineSensor_FilterCommon {
 public:
  CInclineSensor_Filter_XZ() : CInclineSensor_FilterCommon(PlaneXZ, 500.0, 200.0, false) {}
};
