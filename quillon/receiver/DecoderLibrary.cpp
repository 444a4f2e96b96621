#include "receiver/DecoderLibrary.h"

int CDecoderLibrary::Transform(const TransformParameter&, double, double, double, double&, double&, double&, double&,
                               double&) {
  return -1;
}
