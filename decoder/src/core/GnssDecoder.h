// The decoder object behind the exports: one per caller.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteFifo.h"
#include "decoder/DecoderApi.h"
#include "epoch/EpochBuilder.h"
#include "platform/Types.h"
#include "rtcm2/Rtcm2Framer.h"
#include "writers/OutputWriter.h"

class CGnssDecoder : public CGnssEpochBuilder {
 public:
  CGnssDecoder();
  ~CGnssDecoder() override;

  // The lock: one auto-reset event, created signalled; any thread may release it.
  bool Acquire(DWORD timeoutMs);
  void Release();

  int DescriptionLine(char* buffer, int index);

  // One decoding pass (DeGpsData) and the append of received bytes.
  int Decode(char* text, int* textLength, DecodeResultPointers* results);
  int Append(const unsigned char* bytes, int length);

  // NMEA 0183: the queue pass, the dispatcher and the sentence decoders.
  int DecodeNmeaQueue(CByteFifo* queue, char* text, int* textLength);
  int DispatchNmeaSentence(const char* sentence);
  int DecodeGga();
  int DecodeGsa();
  int DecodeGsv();
  int DecodeZda();
  int DecodeGst();
  int DecodeVtg();
  int DecodeRmc();
  int DecodeGll();

  CGnssOutputWriter m_writer;
  DecodeStatus m_status{};
  EpochSummary m_summary{};
  NmeaResult m_nmea{};
  HANDLE m_lock = nullptr;
  std::int32_t m_buildDate = 0;
  std::unique_ptr<CByteFifo> m_binary;
  std::unique_ptr<CByteFifo> m_nmeaText;
  std::unique_ptr<CByteFifo> m_passThrough;
  std::atomic<int> m_passThroughOn{0};
  std::atomic<int> m_nmeaOn{0};
  std::atomic<int> m_binaryOn{1};
  DecoderPluginDesc m_scratch{};
  std::map<int, DecoderPluginDesc> m_plugins;
  std::map<int, void*> m_pluginModules;  // the handle each registered plug-in was loaded with
  std::int32_t m_frameCounter = 0;
  double m_leapTable[kLeapTableSize] = {};
  Rtcm2Framing m_rtcm2;
  // RTCM 2.x recognition over the binary queue, kept between passes: its
  // framing state after the bytes already scanned, whether those bytes set
  // the status (and what), and the queue's removal count it holds for.
  struct Rtcm2Scan {
    Rtcm2Framing framing;
    std::uint32_t scanned = 0;
    std::uint64_t removals = ~std::uint64_t{0};
    bool statusSet = false;
    char statusText[50] = {};
    std::int32_t offendingByteCount = 0;
  } m_rtcm2Scan;
  std::uint64_t m_rtcm2BytesExamined = 0;  // by recognition since the decoder was made; for tests
  std::u16string m_hostPath;
  std::int32_t m_nmeaTextLength = 0;
  std::vector<std::string> m_nmeaFields;
  std::int32_t m_gsvTotal = 0;
  std::int32_t m_gsvNumber = 0;
  std::int32_t m_gsvLastNumber = 0;
  std::int32_t m_gsvTaken = 0;

  void LoadPlugins();
  void UnloadPlugins();
  int DetectStream(DecodeResultPointers* results);
  int ProbePlugin(DecoderPluginDesc& desc, DecodeResultPointers* results);
  int RunFrameEngine(DecoderPluginDesc& desc, char* text, int* textLength, DecodeResultPointers* results);
  int RunPassThrough(DecoderPluginDesc& desc, char* text, int* textLength, DecodeResultPointers* results);
  // A good frame at b: erased and handed to the plug-in; true when the
  // engine's loop ends with it.
  bool TakeFrame(DecoderPluginDesc& desc, CByteFifo& fifo, const unsigned char* frame, int n, long total, int i,
                 std::uint32_t b, char* text, int* textLength, DecodeResultPointers* results);
  // RTCM 2.x: recognition over the buffered bytes (peek only) and one decoding run.
  int DetectRtcm2();
  int DecodeRtcm2Run();

 private:
  void LoadLeapSeconds();
};

// Decoded RTCM 3 messages into the working epoch (-1 reset, -2 complete,
// else the GPS week). Always 1.
int HandOverRtcm3(CGnssDecoder* d, int command, Rtcm3Message* message);

namespace decoder {
const std::string& FieldAt(const std::vector<std::string>& fields, size_t i);
int FieldToInt(const std::string& field);
double FieldToDouble(const std::string& field);
// Cuts the sentence at its "*"; true when the checksum after it is right.
bool VerifyNmeaChecksum(char* sentence);
void SplitNmeaFields(std::string_view text, std::string_view separator, std::vector<std::string>* out);
}  // namespace decoder

// Holds the decoder lock for a scope.
class DecoderLockGuard {
 public:
  DecoderLockGuard(CGnssDecoder* d, DWORD timeoutMs) : d_(d), held_(d->Acquire(timeoutMs)) {}
  ~DecoderLockGuard() {
    if (held_) d_->Release();
  }
  bool Held() const { return held_; }

 private:
  CGnssDecoder* d_;
  bool held_;
};
