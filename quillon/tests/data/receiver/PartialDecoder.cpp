// A decoder module that falls short on purpose: built once without the
// Transform export (PARTIAL_NO_TRANSFORM) and once with every export but a
// GetGpsDataPointer that makes no decoder (PARTIAL_NO_DECODER).
#include <cstring>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int g_decoder = 0;
int g_block[15] = {};
}  // namespace

EXPORT int GetGpsDataPointer(void** decoder, int, void** status, void** summary, char** area, int** length) {
#ifdef PARTIAL_NO_DECODER
  (void)status, (void)summary, (void)area, (void)length, (void)g_block, (void)g_decoder;
  if (decoder) *decoder = nullptr;
  return 0;
#else
  *decoder = &g_decoder;
  if (status) *status = nullptr;
  if (summary) *summary = g_block;
  if (area) *area = nullptr;
  if (length) *length = nullptr;
  return 1;
#endif
}
EXPORT int FreeDataPointer(void*) { return 1; }
EXPORT int GetDLLDescription(void*, char* buffer, int) {
  std::strcpy(buffer, "partial test decoder");
  return 3;
}
#define STUB(name) \
  EXPORT int name() { return 0; }
STUB(DeGpsData)
STUB(AppendData)
STUB(CopyRtcmv3TOGnssData)
STUB(GetDLLVer)
STUB(BLHTOXYZ)
STUB(XYZTOBLH)
STUB(SetDecoderNema0183)
STUB(SetDecoderBin)
STUB(SetDecoderSthMark)
STUB(CopyTOGnssEpoch40)
STUB(GetLeapSec)
STUB(GenEphHeader)
STUB(GenObsHeader)
STUB(GenObs)
STUB(GenEph)
STUB(GenEphMark)
STUB(GenSthHeader)
STUB(GenSthCmd)
#ifndef PARTIAL_NO_TRANSFORM
STUB(Transform)
#endif
