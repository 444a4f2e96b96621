#include "design/DesignFrameLink.h"

namespace design {

namespace {
// Until the main frame is built the design libraries keep the profile here.
VerCurveProfile g_Profile;
int g_WorkType = 0;
}  // namespace

int FrameWorkType() { return g_WorkType; }

VerCurveProfile SetUpProfile(const VerCurveProfile& entered) {
  VerCurveProfile out;
  for (INT_PTR i = 0; i < entered.GetSize(); ++i) {
    VerCurveElement e;
    InitVerCurveElement(e, entered[i]);
    out.Add(e);
  }
  return out;
}

VerCurveProfile GetFrameVerProfile() { return g_Profile; }

void SetFrameVerProfile(const VerCurveProfile& entered) { g_Profile = SetUpProfile(entered); }

}  // namespace design
