// The decoder module with the test plug-ins in its program folder, and the
// byte streams of the recorded receiver files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "exports/ModuleFolder.h"
#include "support/FrameScan.h"

namespace streamtest {

std::string ReadFile(const std::string& path);
std::string Shared(const std::string& name);

// A decoder with every test plug-in loaded.
class PluginDecoder {
 public:
  PluginDecoder();
  ~PluginDecoder();
  bool Ready() const { return decoder_ != nullptr; }
  DecoderModule& Dll() { return dll_; }
  CGnssDecoder* Decoder() { return decoder_; }
  const std::filesystem::path& Folder() const { return folder_.Path(); }
  // The writer's last product.
  std::string Output() const { return area_ && length_ ? std::string(area_, *length_) : std::string(); }

  // Appends in chunks and runs passes while they return 1; the callback sees
  // every pass that returned 1, with the text that pass reported.
  void Feed(const std::string& bytes, size_t chunk,
            const std::function<void(const DecodeResultPointers&, const std::string&)>& onResult);

 private:
  ModuleFolder folder_;
  DecoderModule dll_;
  CGnssDecoder* decoder_ = nullptr;
  char* area_ = nullptr;
  int* length_ = nullptr;
  std::vector<char> text_;
};

}  // namespace streamtest
