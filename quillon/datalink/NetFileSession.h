// The client side of the network file service without a window: the reply
// scanner, the file-list reader, the download block reader and the upload
// acknowledgement reader, with the dialog state they move. The download and
// upload dialogs each run one session and give it their socket events; the
// session talks back through its sink.
//
// Wire forms:
// - commands: "SET,NETAPP.LOGIN,%s|%s\r\n", "GET,NETAPP.DOWNLOAD.LIST\r\n",
//   "GET,NETAPP.UPLOAD.LIST\r\n", "GET,NETAPP.DOWNLOAD.FILE,%s\r\n",
//   "SET,NETAPP.UPLOAD.FILE,%s|YES\r\n";
// - reply lines "@GNSS,<verb>,<key>,<OK|ERROR>[,...][*checksum]" ending at
//   LF (or a lone CR); field 2 is the key, field 3 the status;
// - the file list: a source table whose "STR;" records name the files;
// - a data block frame, n data bytes, n + 18 bytes in all:
//     0  "###" 0x00          4  length n + 11, 16-bit LE
//     6  total blocks, LE32  10 block number from 1, LE32
//     14 type: 1 download, 2 upload
//     15 data (n)            15+n XOR of bytes 4 .. 14+n   16+n CR LF
// - an acknowledgement, 9 bytes: '@', status (1 accepted), block LE32,
//   XOR of bytes 0 .. 5, CR, LF.
#pragma once

#include <cstdint>
#include <string>

#include "platform/afx.h"
#include "satwire/BufferData.h"
#include "satwire/GPSConfig.h"
#include "satwire/SourceTable.h"

namespace netfile {

constexpr int kBlockSize = 1024;          // data bytes the controller sends per block
constexpr int kFrameOverhead = 18;
constexpr int kFrameBufferSize = 4096;    // the largest frame read
constexpr int kMaxFrameData = kFrameBufferSize - kFrameOverhead;
constexpr int kMaxReplyLine = 500;        // a reply line longer than this is dropped
constexpr UINT kMaxBuffered = 64 * 1024;  // received bytes kept at most
constexpr int kAckSize = 9;
constexpr int kMaxListLinesPerEvent = 1000;

BYTE Xor(const BYTE* data, size_t count);
std::string BuildFrame(std::uint32_t total, std::uint32_t block, BYTE type, const BYTE* data, int count);
std::string BuildAcknowledgement(std::uint32_t block, BYTE status = 1);
// Whether a listed name shows for a file type (last three characters in
// capitals): 0/1 "COT" or ".CP", 2/3 "PAR", 4/5 "PNT", 6/7 "SET", others all.
bool PassesTypeFilter(int fileType, const CString& name);

}  // namespace netfile

class CNetFileSession {
 public:
  enum Role { Download, Upload };

  // What the owning dialog does for the session.
  class Sink {
   public:
    virtual ~Sink() = default;
    virtual void SendText(const CString& text) = 0;
    virtual void SendBytes(const char* data, int count) = 0;
    virtual void Log(const CString& text) = 0;
    virtual void Progress(int percent) = 0;
    // The file list is complete: the names that pass the type filter.
    virtual void ListComplete(const CStringArray& names) = 0;
    // An upload ended: every block acknowledged, or refused by the service.
    virtual void UploadEnded(bool /*complete*/) {}
  };

  // Why input was set aside, for tests and a status page.
  struct Counters {
    int droppedBytes = 0;      // bytes that began no line, frame or acknowledgement
    int longLines = 0;         // reply lines of kMaxReplyLine bytes or more
    int overflows = 0;         // buffer emptied at kMaxBuffered
    int badFrames = 0;         // frames with a length, total or block out of range
    int badChecksums = 0;      // frames whose XOR did not match
    int repeatedBlocks = 0;    // blocks at or below the last one accepted
    int refusedAcknowledgements = 0;
  };

  // Upload results.
  enum UploadStart { UploadStarted = 1, UploadCannotOpen = 0, UploadEmptyFile = -1, UploadNotConnected = -2 };

  CNetFileSession(Role role, Sink& sink);
  ~CNetFileSession();
  CNetFileSession(const CNetFileSession&) = delete;
  CNetFileSession& operator=(const CNetFileSession&) = delete;

  // Socket event 1: the login when a request is waiting for the connection.
  void OnConnected(const NtripParameter& account);
  // Socket event 3.
  void OnData(const BYTE* data, int count);
  // Socket event 5: a download cut off fails and leaves no partial file.
  void OnLineLost();

  // Opens a temporary file in the Share folder and asks for the file; the
  // name must be a plain file name (CProject::IsValidName). FALSE, with the
  // failure logged, when it is not or the file cannot be made.
  BOOL BeginDownload(const CString& shareFolder, const CString& name);
  // Opens the file and announces it; the first block follows the reply.
  UploadStart BeginUpload(const CString& path, const CString& nameSent, BOOL connected);
  // Closes the files; a download not finished leaves nothing behind.
  void Abort();

  int m_nState = -1;
  int m_nFileType = -1;
  // The downloaded file's full path once its last block was written.
  CString m_strLocalFile;
  int m_nTotalBlocks = 0;
  int m_nLastBlock = 0;
  int m_nSentBlock = 0;
  const Counters& GetCounters() const { return m_Counters; }
  const CSourceTable& GetSourceTable() const { return m_SourceTable; }

 private:
  void ScanLines();
  void HandleReply(const CString& line);
  void ReadList(const BYTE* data, int count);
  void ReadBlocks();
  void ReadAcknowledgements();
  void SendBlock();
  void FailDownload();
  void FailUpload();
  void FinishDownload();
  void CloseInput();
  void CloseOutput(bool keep);
  CString Failure() const;

  Role m_Role;
  Sink& m_Sink;
  CBufferData m_Buffer;
  CString m_strListText;
  CSourceTable m_SourceTable;
  bool m_bSkipLine = false;
  Counters m_Counters;
  // Download: the file being written, renamed over the target at the end.
  CFile m_OutFile;
  CString m_strTempFile;
  CString m_strTargetFile;
  // Upload.
  CFile m_InFile;
};
