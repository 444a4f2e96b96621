// A temporary program folder holding the decoder module (a link to the
// built file), set as SUITE_PROGRAM_DIR while it lives, and the module bound
// by name through the platform's LoadLibrary.
#pragma once

#include <filesystem>
#include <string>

#include "decoder/DecoderApi.h"
#include "platform/Module.h"

class ModuleFolder {
 public:
  ModuleFolder();
  ~ModuleFolder();
  const std::filesystem::path& Path() const { return dir_; }
  // Writes a file into the program folder.
  void Write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path dir_;
};

struct DecoderModule {
  HMODULE module = nullptr;
  PFN_GetGpsDataPointer GetGpsDataPointer = nullptr;
  PFN_FreeDataPointer FreeDataPointer = nullptr;
  PFN_AppendData AppendData = nullptr;
  PFN_DeGpsData DeGpsData = nullptr;
  PFN_SetDecoderNema0183 SetDecoderNema0183 = nullptr;
  PFN_SetDecoderBin SetDecoderBin = nullptr;
  PFN_SetDecoderSthMark SetDecoderSthMark = nullptr;
  PFN_CopyTOGnssEpoch40 CopyTOGnssEpoch40 = nullptr;
  PFN_CopyRtcmv3TOGnssData CopyRtcmv3TOGnssData = nullptr;
  PFN_GetLeapSec GetLeapSec = nullptr;
  PFN_GetDLLVer GetDLLVer = nullptr;
  PFN_GetDLLVerS GetDLLVerS = nullptr;
  PFN_GetDLLDescription GetDLLDescription = nullptr;
  PFN_BLHTOXYZ BLHTOXYZ = nullptr;
  PFN_XYZTOBLH XYZTOBLH = nullptr;
  PFN_Transform Transform = nullptr;
  PFN_GenEphHeader GenEphHeader = nullptr;
  PFN_GenEph GenEph = nullptr;
  PFN_GenEphMark GenEphMark = nullptr;
  PFN_GenObsHeader GenObsHeader = nullptr;
  PFN_GenObs GenObs = nullptr;
  PFN_GenSthHeader GenSthHeader = nullptr;
  PFN_GenSthCmd GenSthCmd = nullptr;

  // Loads "Decoder.DLL" from the current program folder; false when any
  // export is missing.
  bool Load();
  void Unload();
  ~DecoderModule() { Unload(); }
};
