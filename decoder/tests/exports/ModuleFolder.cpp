/*
 * Builds a throwaway program folder for each test and binds the module's exports by name.
 * ModuleFolder makes a uniquely named temporary directory, links the built module into it and
 * points SUITE_PROGRAM_DIR at it until it is destroyed. DecoderModule::Load has to run while such
 * a folder exists, and its destructor unloads the module before the folder goes, provided the
 * module object is declared after the folder.
 */
#include "exports/ModuleFolder.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include <unistd.h>

namespace fs = std::filesystem;

ModuleFolder::ModuleFolder() {
  std::random_device rd;
  // The random number plus the process id keeps test processes running side by side from sharing a
  // folder.
  dir_ = fs::temp_directory_path() / ("decoder-test-" + std::to_string(rd()) + std::to_string(::getpid()));
  fs::create_directories(dir_);
  fs::create_symlink(DECODER_MODULE_FILE, dir_ / "libdecoder.so");
  // The overwrite flag 1 replaces any value left behind by an earlier folder.
  setenv("SUITE_PROGRAM_DIR", dir_.c_str(), 1);
}

ModuleFolder::~ModuleFolder() {
  unsetenv("SUITE_PROGRAM_DIR");
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor; setting
  // DECODER_KEEP_TEST_FOLDER leaves the folder in place for inspection.
  if (!std::getenv("DECODER_KEEP_TEST_FOLDER")) fs::remove_all(dir_, ec);
}

void ModuleFolder::Write(const std::string& name, const std::string& content) const {
  std::ofstream(dir_ / name, std::ios::binary) << content;
}

template <typename T>
static bool Bind(HMODULE m, const char* name, T* out) {
  *out = reinterpret_cast<T>(GetProcAddress(m, name));
  return *out != nullptr;
}

bool DecoderModule::Load() {
  module = LoadLibrary(u"Decoder.DLL");
  if (!module) return false;
  bool ok = true;
  // The &= chain tries every name even after a failure, so Load returns false when any export is
  // missing but still binds all the exports that exist.
  ok &= Bind(module, "GetGpsDataPointer", &GetGpsDataPointer);
  ok &= Bind(module, "FreeDataPointer", &FreeDataPointer);
  ok &= Bind(module, "AppendData", &AppendData);
  ok &= Bind(module, "DeGpsData", &DeGpsData);
  ok &= Bind(module, "SetDecoderNema0183", &SetDecoderNema0183);
  ok &= Bind(module, "SetDecoderBin", &SetDecoderBin);
  ok &= Bind(module, "SetDecoderSthMark", &SetDecoderSthMark);
  ok &= Bind(module, "CopyTOGnssEpoch40", &CopyTOGnssEpoch40);
  ok &= Bind(module, "CopyRtcmv3TOGnssData", &CopyRtcmv3TOGnssData);
  ok &= Bind(module, "GetLeapSec", &GetLeapSec);
  ok &= Bind(module, "GetDLLVer", &GetDLLVer);
  ok &= Bind(module, "GetDLLVerS", &GetDLLVerS);
  ok &= Bind(module, "GetDLLDescription", &GetDLLDescription);
  ok &= Bind(module, "BLHTOXYZ", &BLHTOXYZ);
  ok &= Bind(module, "XYZTOBLH", &XYZTOBLH);
  ok &= Bind(module, "Transform", &Transform);
  ok &= Bind(module, "GenEphHeader", &GenEphHeader);
  ok &= Bind(module, "GenEph", &GenEph);
  ok &= Bind(module, "GenEphMark", &GenEphMark);
  ok &= Bind(module, "GenObsHeader", &GenObsHeader);
  ok &= Bind(module, "GenObs", &GenObs);
  ok &= Bind(module, "GenSthHeader", &GenSthHeader);
  ok &= Bind(module, "GenSthCmd", &GenSthCmd);
  return ok;
}

void DecoderModule::Unload() {
  if (module) FreeLibrary(module);
  // Resetting to null lets the destructor call Unload again after an explicit Unload without
  // freeing the library twice.
  module = nullptr;
}
