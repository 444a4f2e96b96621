// The raw-data decoder module, loaded at run time from "Decoder.DLL" beside
// the program and bound by export name. Without the module (or with one that
// lacks an export or makes no decoder) the program runs on without it.
#pragma once

#include "platform/afx.h"
#include "platform/Module.h"

struct TransformParameter;
struct DecodeStatus;
struct EpochSummary;
class CGnssDecoder;

class CDecoderLibrary {
 public:
  static constexpr int kExportCount = 22;
  static constexpr int kDescriptionSize = 512;

  CDecoderLibrary();
  virtual ~CDecoderLibrary();

  int Load();
  int Unload();
  // Today's GPS week, rollover 1024, year and day of week into the first four
  // words of the decoder's epoch block.
  void SetCurrentGpsWeek();
  // Days since Sunday 6 January 1980 split into week and day (1901 to 2099).
  static void GpsWeekOf(int year, int month, int day, int& week, int& dayOfWeek);

  // TRUE when the module and its decoder object are there.
  BOOL IsAvailable() const { return m_pDecoder != nullptr; }
  // The module's Transform: B, L in radians; 0 on success, 8 outside the
  // plane range, 9 outside the height range; 0 without a decoder.
  int Transform(const TransformParameter& par, double b, double l, double h, double& outB, double& outL,
                double& outH, double& out4, double& out5);

  const char* GetDescription() const { return m_szDescription; }
  EpochSummary* GetEpochSummary() const { return m_pEpochSummary; }

 private:
  template <typename Fn>
  Fn Entry(int index) const {
    return reinterpret_cast<Fn>(m_Entries[index]);
  }

  HMODULE m_hModule = nullptr;
  CGnssDecoder* m_pDecoder = nullptr;
  char m_szDescription[kDescriptionSize] = {};
  DecodeStatus* m_pStatus = nullptr;
  EpochSummary* m_pEpochSummary = nullptr;
  char* m_pOutputArea = nullptr;
  int* m_pOutputLength = nullptr;
  FARPROC m_Entries[kExportCount] = {};
};
