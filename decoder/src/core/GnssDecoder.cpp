/*
 * Builds and tears down the decoder. The constructor sets up, in order, the build date, the
 * leap-second table (built-in values, then a leap.sec file beside the host executable), the lock
 * event, both byte queues, the switches and the plug-ins. The destructor takes the lock first, so
 * no pass is running while the plug-ins and queues are released. DescriptionLine fills in the
 * caller's description list one line per index.
 */
#include "core/GnssDecoder.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/BuildDate.h"
#include "epoch/GnssTimeConversion.h"
#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/File.h"
#include "platform/Thread.h"

namespace {

// One entry per GLONASS slot 1 to 24, copied whole into the summary.
const std::int8_t kDefaultGlonassChannels[24] = {1, -4, 5, 6, 1, -4, 5, 6, -2, -7, 0, -1,
                                                 -2, -7, 0, -1, 4, -3, 3, 2, 4, -3, 3, 2};

}  // namespace

CGnssDecoder::CGnssDecoder() {
  // 1: members above. 2: build date.
  m_buildDate = decoder::BuildDateNumber();
  // 3: RTCM 2.x framing state starts searching (member initialisers); no header read yet.
  m_correction.Rtcm2.Sequence = -1;
  // 4: default GLONASS channels of slots 1 to 24.
  std::memcpy(m_summary.GlonassChannels, kDefaultGlonassChannels, sizeof kDefaultGlonassChannels);
  m_summary.EpochOptions = 0;
  // 5, 6: leap-second table.
  decoder::FillBuiltInLeapTable(m_leapTable);
  // Loaded after the built-in table, so the file's entries can override it.
  LoadLeapSeconds();
  // 7: the lock.
  m_lock = CreateEvent(nullptr, FALSE, TRUE, nullptr);
  // 8: counters and queues.
  m_status.DataType = 0;
  m_status.SkipCount = 0;
  m_frameCounter = 0;
  m_nmeaTextLength = 0;
  // With nothrow, a failed allocation leaves the queue null, and Append and Decode check for that.
  m_binary.reset(new (std::nothrow) CByteFifo);
  m_nmeaText.reset(new (std::nothrow) CByteFifo);
  // 9: switches and status.
  ResetSignalHistory();
  m_passThroughOn = 0;
  m_nmeaOn = 0;
  // Only the binary path is on by default; NMEA and pass-through have to be switched on.
  m_binaryOn = 1;
  m_status.StatusCode = 0;
  m_status.OffendingByteCount = 0;
  m_gsvLastNumber = 0;
  m_gsvTaken = 0;
  // 10: plug-ins.
  LoadPlugins();
}

CGnssDecoder::~CGnssDecoder() {
  // Waits without a time limit, so a running pass finishes first.
  if (m_lock) WaitForSingleObject(m_lock, INFINITE);
  UnloadPlugins();
  m_passThrough.reset();
  m_binary.reset();
  m_nmeaText.reset();
  if (m_lock) {
    // Signalled once more before closing, the same as Release does.
    SetEvent(m_lock);
    CloseHandle(m_lock);
  }
}

bool CGnssDecoder::Acquire(DWORD timeoutMs) {
  return m_lock && WaitForSingleObject(m_lock, timeoutMs) == WAIT_OBJECT_0;
}

void CGnssDecoder::Release() {
  if (m_lock) SetEvent(m_lock);
}

void CGnssDecoder::LoadLeapSeconds() {
  TCHAR path[260] = {};
  // Gives n characters of the host executable's own path, cut off at 260.
  DWORD n = GetModuleFileName(nullptr, path, 260);
  m_hostPath.assign(path, n);
  std::filesystem::path host = platform::MapDevicePath(m_hostPath);
  decoder::LoadLeapSecondFile(host.parent_path() / "leap.sec", m_leapTable);
}

int CGnssDecoder::DescriptionLine(char* buffer, int index) {
  int n = static_cast<int>(m_plugins.size());
  // With no buffer only the return value is wanted: n + 3 for index 0, n + 2 for indexes 1 to n +
  // 1, and -1 otherwise.
  if (!buffer) return index == 0 ? n + 3 : (index >= 1 && index <= n + 1 ? n + 2 : -1);
  if (index == 0) {
    std::snprintf(buffer, kDecoderDescriptionSize, "%-14s%s%d", "Rawtrek", decoder::kVersionText, m_buildDate);
    return n + 3;
  }
  if (index >= 1 && index <= n) {
    auto it = m_plugins.begin();
    // Plug-ins are listed in the map's key order, so index 1 is the plug-in with the lowest key.
    std::advance(it, index - 1);
    const DecoderPluginDesc& d = it->second;
    // strnlen bounded by the field size keeps a name that fills its whole array without a
    // terminator from being read past its end.
    std::snprintf(buffer, kDecoderDescriptionSize, "%-14.*s %.*s %.*s",
                  static_cast<int>(strnlen(d.Name, sizeof d.Name)), d.Name,
                  static_cast<int>(strnlen(d.Version, sizeof d.Version)), d.Version,
                  static_cast<int>(strnlen(d.DateText, sizeof d.DateText)), d.DateText);
    return n + 2;
  }
  if (index == n + 1) {
    std::snprintf(buffer, kDecoderDescriptionSize, "%-14s %s%d", "RTCM2.X TYPE", decoder::kVersionText, m_buildDate);
    return n + 2;
  }
  return -1;
}
