// The calculation tools the frame's commands open.
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "stakeout/WorkStakeoutGeologyLineOptionDlg.h"
#include "stakeout/WorkStakeoutGeologySetingDlg.h"
#include "stakeout/Work_Stakeout_Curve_AddStakeDlg.h"
#include "stakeout/Work_Stakeout_Curve_ListDlg.h"
#include "stakeout/Work_Stakeout_Line_AddStakeDlg.h"
#include "stakeout/Work_Stakeout_OptionDlgs.h"
#include "stakeout/Work_Stakeout_Road_AddStakeDlg.h"
#include "stakeout/Work_Stakeout_Road_AddStake_SimpleDlg.h"
#include "stakeout/Work_Stakeout_Road_Construct_SettingDlg.h"
#include "stakeout/Work_Stakeout_Road_InputHeightDlg.h"
#include "stakeout/Work_Stakeout_Road_OptionDlg.h"
#include "stakeout/Work_Stakeout_Road_SettingDlg.h"
#include "stakeout/Work_Stakeout_ScreenPointDlg.h"
#include "stakeout/tools/ToolCalculateAreaDlg.h"
#include "stakeout/tools/ToolCalculateCoordinateDlg.h"
#include "stakeout/tools/ToolCalculateDirectionDistanceDlg.h"
#include "stakeout/tools/ToolCalculateDirectionPointDlg.h"
#include "stakeout/tools/ToolCalculateInterSpaceDistanceDlg.h"
#include "stakeout/tools/ToolCalculateIntersectPointDlg.h"
#include "stakeout/tools/ToolCalculateOffsetAngleDistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffsetPointDlg.h"
#include "stakeout/tools/ToolCalculateTwoLineAngleDlg.h"
#include "stakeout/tools/ToolConvertDlg.h"
#include "stakeout/tools/ToolUnitTransformDlg.h"

// Each case builds its dialog in its own block, so it is destroyed as the case returns. A command
// id not listed falls to default and returns IDCANCEL without opening anything, so callers can
// treat it as a cancel.
INT_PTR RunToolDlg(UINT commandId) {
  switch (commandId) {
    case ID_CALCULATE_COORDINATE: {
      CToolCalculateCoordinateDlg dlg;
      return dlg.DoModal();
    }
    case ID_PERIMETER_AREA: {
      CToolCalculateAreaDlg dlg;
      return dlg.DoModal();
    }
    case ID_DIRECTION_DISTANCE: {
      CToolCalculateDirectionDistanceDlg dlg;
      return dlg.DoModal();
    }
    case ID_CALCULATE_DIRECTION_POINT: {
      CToolCalculateDirectionPointDlg dlg;
      return dlg.DoModal();
    }
    case ID_CALCULATE_INTERSECT_POINT: {
      CToolCalculateIntersectPointDlg dlg;
      return dlg.DoModal();
    }
    // Spacing and slope share one dialog; SetPlaneMode receives true only for ID_SLOPE and false
    // for ID_SPACING_DISTANCE.
    case ID_SPACING_DISTANCE:
    case ID_SLOPE: {
      CToolCalculateInterSpaceDistanceDlg dlg;
      dlg.SetPlaneMode(commandId == ID_SLOPE);
      return dlg.DoModal();
    }
    case ID_OFFSET_ANGLE_DISTANCE: {
      CToolCalculateOffsetAngleDistanceDlg dlg;
      return dlg.DoModal();
    }
    case ID_CALCULATE_OFFSET_POINT: {
      CToolCalculateOffsetPointDlg dlg;
      return dlg.DoModal();
    }
    case ID_CROSS_ANGLE: {
      CToolCalculateTwoLineAngleDlg dlg;
      return dlg.DoModal();
    }
    case ID_COORDINATE_CONVERT: {
      CToolConvertDlg dlg;
      return dlg.DoModal();
    }
    case ID_ANGLE_TRANSFORM: {
      CToolUnitTransformDlg dlg;
      return dlg.DoModal();
    }
    default:
      return IDCANCEL;
  }
}

namespace {

// This template works for any dialog with a Stakeout_Option member named Option, seeding it and
// copying it back only on IDOK. The line, point, curve and road option ports all use it.
template <class Dialog>
INT_PTR RunOptionDlg(Stakeout_Option& option) {
  Dialog dlg;
  dlg.Option = option;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) option = dlg.Option;
  return result;
}

// This template works the same way for dialogs with a Stakeout_LineAddStake member named Values;
// the line and road add-stake ports share it.
template <class Dialog>
INT_PTR RunAddStakeDlg(Stakeout_LineAddStake& values) {
  Dialog dlg;
  dlg.Values = values;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) values = dlg.Values;
  return result;
}

}  // namespace

INT_PTR RunStakeoutLineOptionDlg(Stakeout_Option& option) {
  return RunOptionDlg<CWork_Stakeout_Line_OptionDlg>(option);
}

INT_PTR RunStakeoutPointOptionDlg(Stakeout_Option& option) {
  return RunOptionDlg<CWork_Stakeout_Point_OptionDlg>(option);
}

INT_PTR RunStakeoutLineAddStakeDlg(Stakeout_LineAddStake& values) {
  return RunAddStakeDlg<CWork_Stakeout_Line_AddStakeDlg>(values);
}

// The candidate list is copied into the dialog, and chosen is replaced only on IDOK, so on cancel
// the caller keeps its previous choice.
INT_PTR RunStakeoutScreenPointDlg(const std::vector<CatchPointData>& candidates, CatchPointData& chosen) {
  CWork_Stakeout_ScreenPointDlg dlg;
  dlg.Candidates = candidates;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) chosen = dlg.Chosen;
  return result;
}

// The geology option has its own type, Stakeout_GeologyOption, so this port copies it in and back
// on OK by hand rather than through RunOptionDlg.
INT_PTR RunStakeoutGeologyLineOptionDlg(Stakeout_GeologyOption& option) {
  CWorkStakeoutGeologyLineOptionDlg dlg;
  dlg.Option = option;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) option = dlg.Option;
  return result;
}

// The range bounds go in one way only. calculateMode, interval and mileage seed the dialog and are
// all three replaced together only on IDOK.
INT_PTR RunStakeoutGeologySettingDlg(double rangeStart, double rangeEnd, int& calculateMode, double& interval,
                                     double& mileage) {
  CWorkStakeoutGeologySetingDlg dlg;
  dlg.m_dRangeStart = rangeStart;
  dlg.m_dRangeEnd = rangeEnd;
  dlg.m_PegCalculateMode = calculateMode;
  dlg.m_PegCalInterval = interval;
  dlg.m_StakeoutMileage = mileage;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) {
    calculateMode = dlg.m_PegCalculateMode;
    interval = dlg.m_PegCalInterval;
    mileage = dlg.m_StakeoutMileage;
  }
  return result;
}

INT_PTR RunStakeoutCurveOptionDlg(Stakeout_Option& option) {
  return RunOptionDlg<CWork_Stakeout_Curve_OptionDlg>(option);
}

// points and curve are taken from the dialog on any result, including cancel; chosen is the
// selected index only on IDOK and -1 otherwise.
INT_PTR RunStakeoutCurveListDlg(CString dataFolder, CString configFolder, std::vector<SurveyCoord>& points,
                                CurveData& curve, int& chosen) {
  CWork_Stakeout_Curve_ListDlg dlg;
  dlg.SetDataPath(dataFolder);
  dlg.SetConfigPath(configFolder);
  const INT_PTR result = dlg.DoModal();
  points = dlg.m_PointList;
  curve = dlg.GetCurve();
  chosen = result == IDOK ? dlg.m_nSelectedIndex : -1;
  return result;
}

// The minimum and maximum mileage are input only; mileage seeds the dialog and comes back only on
// IDOK.
INT_PTR RunStakeoutCurveAddStakeDlg(double minMileage, double maxMileage, double& mileage) {
  CWork_Stakeout_Curve_AddStakeDlg dlg;
  dlg.m_dMinMileage = minMileage;
  dlg.m_dMaxMileage = maxMileage;
  dlg.m_dMileage = mileage;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) mileage = dlg.m_dMileage;
  return result;
}

INT_PTR RunStakeoutRoadOptionDlg(Stakeout_Option& option) {
  return RunOptionDlg<CWork_Stakeout_Road_OptionDlg>(option);
}

// subMode and the mileage range go in one way only; setting is replaced only on IDOK.
INT_PTR RunStakeoutRoadSettingDlg(int subMode, double minMileage, double maxMileage,
                                  Stakeout_RoadwaySetting& setting) {
  CWork_Stakeout_Road_SettingDlg dlg;
  dlg.m_nSubMode = subMode;
  dlg.m_dMinMileage = minMileage;
  dlg.m_dMaxMileage = maxMileage;
  dlg.Setting = setting;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) setting = dlg.Setting;
  return result;
}

// The dialog gets the road task by address, so it can read the road directly; only the design
// height is set back, and only on IDOK.
INT_PTR RunStakeoutRoadInputHeightDlg(CStakeoutTask_Road& road, CString dataFolder) {
  CWork_Stakeout_Road_InputHeightDlg dlg;
  dlg.SetRoadTask(&road);
  dlg.SetDataPath(dataFolder);
  dlg.m_dDesignHeight = road.GetDesignHeight();
  // The profile option starts on when the road has at least one vertical profile entry, and direct
  // entry is its opposite. For example, an empty profile gives use-profile FALSE and direct 1.
  dlg.m_bUseProfile = road.m_VerticalProfile.GetSize() > 0 ? TRUE : FALSE;
  dlg.m_bDirect = !dlg.m_bUseProfile;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) road.SetDesignHeight(dlg.m_dDesignHeight);
  return result;
}

INT_PTR RunStakeoutRoadAddStakeDlg(Stakeout_LineAddStake& values) {
  return RunAddStakeDlg<CWork_Stakeout_Road_AddStakeDlg>(values);
}

// noOffset is passed as given; mileage and offset seed the dialog and are both replaced only on
// IDOK.
INT_PTR RunStakeoutRoadAddStakeSimpleDlg(double minMileage, double maxMileage, BOOL noOffset, double& mileage,
                                         double& offset) {
  CWork_Stakeout_Road_AddStake_SimpleDlg dlg;
  dlg.m_dMinMileage = minMileage;
  dlg.m_dMaxMileage = maxMileage;
  dlg.m_bNoOffset = noOffset;
  dlg.m_dMileage = mileage;
  dlg.m_dOffset = offset;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) {
    mileage = dlg.m_dMileage;
    offset = dlg.m_dOffset;
  }
  return result;
}

// The construct setting seeds the dialog and is replaced only on IDOK.
INT_PTR RunStakeoutRoadConstructSettingDlg(Stakeout_ConstructSetting& setting) {
  CWork_Stakeout_Road_Construct_SettingDlg dlg;
  dlg.Setting = setting;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) setting = dlg.Setting;
  return result;
}
