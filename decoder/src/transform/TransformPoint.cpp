#include "transform/TransformPoint.h"

namespace decoder {

int TransformOnePoint(const TransformParameter* param, double, double, double, double* out1, double* out2,
                      double* out3, double* out4, double* out5) {
  for (double* o : {out1, out2, out3, out4, out5})
    if (o) *o = 0.0;
  if (!param) return kTransformBadParameters;
  return kTransformBadParameters;
}

}  // namespace decoder
