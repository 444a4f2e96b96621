#include "design/DesignFrameLink.h"

#include "shell/MainFrame.h"

namespace design {

namespace {
// Without a frame (tests of the dialogs alone) the profile is kept here.
VerCurveProfile g_Profile;
}  // namespace

int FrameWorkType() { return g_pMainFrame ? g_pMainFrame->m_nWorkType : 0; }

VerCurveProfile SetUpProfile(const VerCurveProfile& entered) {
  VerCurveProfile out;
  for (INT_PTR i = 0; i < entered.GetSize(); ++i) {
    VerCurveElement e;
    InitVerCurveElement(e, entered[i]);
    out.Add(e);
  }
  return out;
}

VerCurveProfile GetFrameVerProfile() { return g_pMainFrame ? g_pMainFrame->m_VerCurveProfile : g_Profile; }

void SetFrameVerProfile(const VerCurveProfile& entered) {
  if (g_pMainFrame)
    g_pMainFrame->m_VerCurveProfile = SetUpProfile(entered);
  else
    g_Profile = SetUpProfile(entered);
}

}  // namespace design
