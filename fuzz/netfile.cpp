// The network file service's client: the reply scanner and list reader, the
// download block reader and the upload acknowledgement reader, each fed the
// input in pieces whose sizes the input chooses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include <cstdio>

#include "FuzzSupport.h"
#include "platform/DevicePath.h"
#include "datalink/NetFileSession.h"

namespace {

class QuietSink : public CNetFileSession::Sink {
 public:
  void SendText(const CString&) override {}
  void SendBytes(const char*, int) override {}
  void Log(const CString&) override {}
  void Progress(int) override {}
  void ListComplete(const CStringArray&) override {}
};

// The download's Share folder, in a device root of this process's own: the
// input folder, so each input finds it empty.
const CString& ShareFolder() {
  static const CString folder = [] {
    setenv("SUITE_DEVICE_ROOT", fuzz::FreshTempFolder().c_str(), 1);
    return CString(u"\\Share\\");
  }();
  return folder;
}

void Feed(CNetFileSession& session, const uint8_t* data, size_t size) {
  size_t off = 0;
  while (off < size) {
    const size_t n = std::min<size_t>(size - off, 1 + data[off] % 251);
    session.OnData(data + off, static_cast<int>(n));
    off += n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString& share = ShareFolder();
  std::filesystem::create_directories(fuzz::FreshTempFolder() + "/Share");
  QuietSink sink;
  {
    CNetFileSession list(CNetFileSession::Download, sink);
    list.m_nState = 3;
    Feed(list, data, size);
  }
  {
    CNetFileSession download(CNetFileSession::Download, sink);
    if (download.BeginDownload(share, u"f.CP")) {
      download.m_nState = 5;
      Feed(download, data, size);
      // The line goes down: a transfer it cut off leaves no partial file.
      download.OnLineLost();
      if (std::filesystem::exists(platform::MapDevicePath((share + u"~f.CP.download").str()))) std::abort();
    }
  }
  {
    // The upload's own file: the input itself, so that its blocks are real.
    const CString path = share + u"upload.bin";
    if (FILE* f = std::fopen(platform::MapDevicePath(path.str()).c_str(), "wb")) {
      if (size) std::fwrite(data, 1, size, f);
      std::fclose(f);
    }
    CNetFileSession upload(CNetFileSession::Upload, sink);
    if (upload.BeginUpload(path, u"up.bin", TRUE) == CNetFileSession::UploadStarted || size == 0)
      Feed(upload, data, size);
    else
      std::abort();  // the harness must reach the acknowledgement reader
  }
  return 0;
}
