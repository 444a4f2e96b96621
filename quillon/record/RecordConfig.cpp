/*
 * Holds the store conditions of five point kinds with built-in defaults and moves them to and from
 * a settings file whose root is "StoreCondition". Each kind is one element holding a "Limit" and
 * an "Option" group, and only the control kind carries the plane and height tolerances and the
 * observation-set fields. LoadFile and SaveFile walk the same names in the same order, so a
 * written file reads back field for field. Every setter changes memory first and then rewrites the
 * whole file.
 */
#include "record/RecordConfig.h"

#include "common/SettingsFile.h"

namespace {

// Sets only the limits and epoch count that differ between kinds; AutoMode and StepLength are
// fixed at 0 and 5.0, and the set fields keep the struct's own defaults.
StoreCondition Condition(int posState, double hrms, double vrms, int age, double plane, double height,
                         int smoothNumber) {
  StoreCondition c;
  c.PosState = posState;
  c.HRMS = hrms;
  c.VRMS = vrms;
  c.AgeOfDiff = age;
  c.LimitPlane = plane;
  c.LimitHight = height;
  c.SmoothNumber = smoothNumber;
  c.AutoMode = 0;
  c.StepLength = 5.0;
  return c;
}

// Doubles are kept with four decimals.
constexpr int kDecimals = 4;

// Nests element, then Limit, then Option, with the same names ReadKind looks for. Without control,
// a kind's element carries no LimitPlane, LimitHight or set fields at all.
void WriteKind(CSettingsWriter& w, LPCTSTR element, const StoreCondition& c, bool control) {
  w.BeginGroup(element);
  w.BeginGroup(_T("Limit"));
  w.WriteInt(_T("PosState"), c.PosState);
  w.WriteDouble(_T("HRMS"), c.HRMS, kDecimals);
  w.WriteDouble(_T("VRMS"), c.VRMS, kDecimals);
  w.WriteInt(_T("AgeOfDiff"), c.AgeOfDiff);
  if (control) {
    w.WriteDouble(_T("LimitPlane"), c.LimitPlane, kDecimals);
    w.WriteDouble(_T("LimitHight"), c.LimitHight, kDecimals);
  }
  w.EndGroup();
  w.BeginGroup(_T("Option"));
  w.WriteInt(_T("SmoothNumber"), c.SmoothNumber);
  w.WriteInt(_T("AutoMode"), c.AutoMode);
  w.WriteDouble(_T("StepLength"), c.StepLength, kDecimals);
  if (control) {
    w.WriteInt(_T("SmoothCount"), c.SmoothCount);
    w.WriteInt(_T("SmoothInterval"), c.SmoothInterval);
    w.WriteInt(_T("RepeatCount"), c.RepeatCount);
    w.WriteInt(_T("FixedDeleay"), c.FixedDeleay);
  }
  w.EndGroup();
  w.EndGroup();
}

// Each element present sets its field; the control-only ones are looked for
// only in the control element.
void ReadKind(CSettingsReader& r, LPCTSTR element, StoreCondition& c, bool control) {
  // A missing element leaves every field of that kind as it already was, whether a constructor
  // default or an earlier value.
  if (!r.EnterGroup(element)) return;
  if (r.EnterGroup(_T("Limit"))) {
    r.ReadInt(_T("PosState"), c.PosState);
    r.ReadDouble(_T("HRMS"), c.HRMS);
    r.ReadDouble(_T("VRMS"), c.VRMS);
    r.ReadInt(_T("AgeOfDiff"), c.AgeOfDiff);
    if (control) {
      r.ReadDouble(_T("LimitPlane"), c.LimitPlane);
      r.ReadDouble(_T("LimitHight"), c.LimitHight);
    }
    r.LeaveGroup();
  }
  if (r.EnterGroup(_T("Option"))) {
    r.ReadInt(_T("SmoothNumber"), c.SmoothNumber);
    r.ReadInt(_T("AutoMode"), c.AutoMode);
    r.ReadDouble(_T("StepLength"), c.StepLength);
    if (control) {
      r.ReadInt(_T("SmoothCount"), c.SmoothCount);
      r.ReadInt(_T("SmoothInterval"), c.SmoothInterval);
      r.ReadInt(_T("RepeatCount"), c.RepeatCount);
      r.ReadInt(_T("FixedDeleay"), c.FixedDeleay);
    }
    r.LeaveGroup();
  }
  // Closes the element opened at the top; the inner groups have closed before it, so the next kind
  // is looked for at the same level.
  r.LeaveGroup();
}

}  // namespace

// Continuous and topographic share the same defaults. Control is tighter (0.03/0.05 m, 0.02/0.03 m
// tolerances, 30 epochs), quick asks for state 5 with looser limits and a 30 s age, and GIS asks
// for state 2.
CRecordConfig::CRecordConfig()
    : StoreCondition_Continum(Condition(4, 0.05, 0.1, 5, 0.05, 0.1, 1)),
      StoreCondition_LandForm(Condition(4, 0.05, 0.1, 5, 0.05, 0.1, 1)),
      StoreCondition_Control(Condition(4, 0.03, 0.05, 5, 0.02, 0.03, 30)),
      StoreCondition_Quick(Condition(5, 0.2, 0.3, 30, 0.2, 0.3, 1)),
      StoreCondition_GIS(Condition(2, 0.3, 0.5, 10, 0.3, 0.5, 1)) {
  // These match the struct defaults, written out so the control kind's set values sit beside its
  // other defaults.
  StoreCondition_Control.SmoothCount = 10;
  StoreCondition_Control.SmoothInterval = 2;
  StoreCondition_Control.RepeatCount = 2;
  StoreCondition_Control.FixedDeleay = 15;
}

CString CRecordConfig::GetFilePath() const { return m_strFolder + _T("\\Record.cfg"); }

// The result of LoadFile is dropped: with no readable file the constructor defaults stay, and the
// first setter creates the file.
void CRecordConfig::Load(CString folder) {
  m_strFolder = folder;
  LoadFile();
}

BOOL CRecordConfig::LoadFile() {
  CSettingsReader r;
  if (!r.Open(GetFilePath(), _T("StoreCondition"))) return FALSE;
  ReadKind(r, _T("StoreCondition_Continum"), StoreCondition_Continum, false);
  ReadKind(r, _T("StoreCondition_LandForm"), StoreCondition_LandForm, false);
  ReadKind(r, _T("StoreCondition_Control"), StoreCondition_Control, true);
  ReadKind(r, _T("StoreCondition_Quick"), StoreCondition_Quick, false);
  ReadKind(r, _T("StoreCondition_GIS"), StoreCondition_GIS, false);
  // Read at the root after all kinds, where SaveFile writes it last.
  r.ReadInt(_T("PointNameAddStep"), PointNameAddStep);
  return TRUE;
}

// All five kinds and the name step go out on every save, so one setter never leaves the file
// holding a partial set.
BOOL CRecordConfig::SaveFile() {
  CSettingsWriter w(_T("StoreCondition"));
  WriteKind(w, _T("StoreCondition_Continum"), StoreCondition_Continum, false);
  WriteKind(w, _T("StoreCondition_LandForm"), StoreCondition_LandForm, false);
  WriteKind(w, _T("StoreCondition_Control"), StoreCondition_Control, true);
  WriteKind(w, _T("StoreCondition_Quick"), StoreCondition_Quick, false);
  WriteKind(w, _T("StoreCondition_GIS"), StoreCondition_GIS, false);
  w.WriteInt(_T("PointNameAddStep"), PointNameAddStep);
  return w.Save(GetFilePath());
}

// The value is stored before the save, so a failed write still leaves the new condition in memory
// and only the FALSE return reports it.
BOOL CRecordConfig::SetStoreCondition_Continum(StoreCondition condition) {
  StoreCondition_Continum = condition;
  return SaveFile();
}

BOOL CRecordConfig::SetStoreCondition_LandForm(StoreCondition condition) {
  StoreCondition_LandForm = condition;
  return SaveFile();
}

BOOL CRecordConfig::SetStoreCondition_Control(StoreCondition condition) {
  StoreCondition_Control = condition;
  return SaveFile();
}

BOOL CRecordConfig::SetStoreCondition_Quick(StoreCondition condition) {
  StoreCondition_Quick = condition;
  return SaveFile();
}

BOOL CRecordConfig::SetStoreCondition_GIS(StoreCondition condition) {
  StoreCondition_GIS = condition;
  return SaveFile();
}

BOOL CRecordConfig::SetPointNameAddStep(int step) {
  PointNameAddStep = step;
  return SaveFile();
}
