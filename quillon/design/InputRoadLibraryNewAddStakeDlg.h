// The station and offset of a stake (dialog 30206), and the stake addition
// of the road dialogs: the stake is computed on the road, confirmed and
// stored as a calculated point.
#pragma once

#include "cartwell/RoadDesign.h"
#include "common/EditInput_Number.h"
#include "platform/ui.h"

class CInputRoadLibraryNewAddStakeDlg : public CDialog {
 public:
  explicit CInputRoadLibraryNewAddStakeDlg(CWnd* parent = nullptr);

  double StakeMileage = 0.0;
  double StakeOffset = 0.0;
  CEditInput_Number m_editMileage;
  CEditInput_Number m_editOffset;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

namespace design {

// Asks for a station and offset on the computed road, confirms the stake's
// coordinates and stores it in the frame's survey data file as
// "<road>_<station>" (code "AddStake", point type 4). With `review` the
// point is first shown for editing as a plane point; cancelling there stores
// nothing. TRUE when stored.
BOOL AddRoadStake(CWnd* parent, CRoadDesign& road, const CString& roadName, BOOL review = FALSE);

}  // namespace design
