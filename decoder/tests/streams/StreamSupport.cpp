/*
 * Reads recorded files and drives the decoder module the way the stream tests use it.
 * PluginDecoder's constructor copies the five built plug-ins into its module folder under fixed
 * names, loads the module, and fetches a decoder and the writer's output area; the destructor
 * frees that decoder. Feed appends the bytes in chunks and, after each append, runs passes until
 * one does not return 1. It hands every such pass's results and text to the callback.
 */
#include "streams/StreamSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/Peers.h"

namespace streamtest {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Shared(const std::string& name) { return decodertest::SharedData() + "/" + name; }

// text_ can hold up to 1 MiB of reported text per pass.
PluginDecoder::PluginDecoder() : text_(1 << 20) {
  const std::pair<const char*, const char*> plugins[] = {
      {PLUGIN_R_FILE, "EDeRtcm3R.so"}, {PLUGIN_UBX_FILE, "EDeUbxR.so"}, {PLUGIN_OEM4_FILE, "EDeOem4R.so"},
      {PLUGIN_BIN_FILE, "EDeBinR.so"}, {PLUGIN_RAW_FILE, "EDeRawR.so"}};
  for (auto [built, name] : plugins) fs::copy_file(built, folder_.Path() / name, fs::copy_options::overwrite_existing);
  // If Load fails, no decoder is fetched, decoder_ stays null and Ready() reports false.
  if (dll_.Load()) dll_.GetGpsDataPointer(&decoder_, 0, nullptr, nullptr, &area_, &length_);
}

PluginDecoder::~PluginDecoder() {
  if (decoder_) dll_.FreeDataPointer(decoder_);
}

void PluginDecoder::Feed(const std::string& bytes, size_t chunk,
                         const std::function<void(const DecodeResultPointers&, const std::string&)>& onResult) {
  DecodeResultPointers results{};
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    const size_t n = std::min(chunk, bytes.size() - at);
    dll_.AppendData(decoder_, reinterpret_cast<const unsigned char*>(bytes.data() + at), static_cast<int>(n));
    for (;;) {
      // length goes in as the buffer's capacity and is reset before every pass, since a pass may
      // write a text length back into it.
      int length = static_cast<int>(text_.size());
      if (dll_.DeGpsData(decoder_, reinterpret_cast<std::intptr_t>(text_.data()), &length, &results) != 1) break;
      const int kind = results.Status->ResultKind;
      // A recognition pass leaves the length word at the capacity.
      const bool framed = kind != 4 && kind != 14 && length > 0 && length < static_cast<int>(text_.size());
      onResult(results, framed ? std::string(text_.data(), length) : std::string());
    }
  }
}

}  // namespace streamtest
