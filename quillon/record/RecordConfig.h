// The store conditions of every point kind and the point-name step, kept in
// "Record.cfg" in the program folder. Every setter writes the file at once.
#pragma once

#include "platform/afx.h"

// When an epoch is good enough to become a stored point, and how the epochs
// of one point are collected. Copied by value everywhere.
struct StoreCondition {
  int PosState = 4;          // required solution: 1 single, 2 differential, 5 float, 4 fixed
  double HRMS = 0.05;        // m
  double VRMS = 0.1;         // m
  int AgeOfDiff = 5;         // whole seconds
  double LimitPlane = 0.05;  // control points: plane tolerance to the set mean, m
  double LimitHight = 0.1;   // control points: height tolerance, m
  int SmoothNumber = 1;      // epochs averaged into one point
  int AutoMode = 0;          // 0 by time, 1 by distance (GIS: 2 manual)
  double StepLength = 5.0;   // s or m of automatic recording
  int SmoothCount = 10;      // control points: epochs per observation set
  int SmoothInterval = 2;    // control points: seconds between two epochs of a set
  int RepeatCount = 2;       // control points: observation sets
  int FixedDeleay = 15;      // control points: seconds waited after a fixed solution
};

class CRecordConfig : public CObject {
 public:
  CRecordConfig();
  ~CRecordConfig() override = default;

  // Stores the folder and reads its "Record.cfg".
  void Load(CString folder);
  // FALSE when the file is missing, unreadable or lacks HEAD or
  // StoreCondition; the values then stay as they were.
  BOOL LoadFile();
  BOOL SaveFile();

  StoreCondition GetStoreCondition_Continum() const { return StoreCondition_Continum; }
  StoreCondition GetStoreCondition_LandForm() const { return StoreCondition_LandForm; }
  StoreCondition GetStoreCondition_Control() const { return StoreCondition_Control; }
  StoreCondition GetStoreCondition_Quick() const { return StoreCondition_Quick; }
  StoreCondition GetStoreCondition_GIS() const { return StoreCondition_GIS; }
  int GetPointNameAddStep() const { return PointNameAddStep; }

  BOOL SetStoreCondition_Continum(StoreCondition condition);
  BOOL SetStoreCondition_LandForm(StoreCondition condition);
  BOOL SetStoreCondition_Control(StoreCondition condition);
  BOOL SetStoreCondition_Quick(StoreCondition condition);
  BOOL SetStoreCondition_GIS(StoreCondition condition);
  BOOL SetPointNameAddStep(int step);

  // The file's path: the folder followed by "\Record.cfg".
  CString GetFilePath() const;

 private:
  CString m_strFolder;
  StoreCondition StoreCondition_Continum;
  StoreCondition StoreCondition_LandForm;
  StoreCondition StoreCondition_Control;
  StoreCondition StoreCondition_Quick;
  StoreCondition StoreCondition_GIS;
  int PointNameAddStep = 1;
};
