/*
 * Runs one client session with the network file service. Socket bytes go into m_Buffer, where
 * ScanLines takes reply lines and HandleReply moves the state; list text, download frames or
 * upload acknowledgements then go to the reader that the state and role pick. A download writes
 * each accepted block to a temporary file, acknowledges it and renames the file over the target
 * after the last block; a bad frame, a refusal or a lost line deletes it. An upload sends block 1
 * after the announcement's OK and each later block after an accepted acknowledgement.
 */
#include "datalink/NetFileSession.h"

#include <filesystem>
#include <vector>

#include "platform/DevicePath.h"
#include "project/Project.h"

namespace netfile {

// XOR of count bytes, 0 for none; frames use it over bytes 4 to 14+n, acknowledgements over their
// first six bytes.
BYTE Xor(const BYTE* data, size_t count) {
  BYTE x = 0;
  for (size_t i = 0; i < count; ++i) x ^= data[i];
  return x;
}

namespace {

// Appends v least significant byte first: 0x01020304 gives 04 03 02 01.
void PutLE32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Inverse of PutLE32; p needs four readable bytes.
std::uint32_t LE32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

// For 1024 data bytes the length field is 1035 (0x0B, 0x04) and the frame is 1042 bytes. The
// checksum is taken while the string holds 15+count bytes, so it covers bytes 4 through 14+count.
std::string BuildFrame(std::uint32_t total, std::uint32_t block, BYTE type, const BYTE* data, int count) {
  std::string f("###", 3);
  f.push_back('\0');
  const unsigned length = static_cast<unsigned>(count) + 11;
  f.push_back(static_cast<char>(length & 0xFF));
  f.push_back(static_cast<char>((length >> 8) & 0xFF));
  PutLE32(f, total);
  PutLE32(f, block);
  f.push_back(static_cast<char>(type));
  // A count of zero adds no data, giving an 18-byte frame.
  if (count > 0) f.append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
  f.push_back(static_cast<char>(Xor(reinterpret_cast<const BYTE*>(f.data()) + 4, f.size() - 4)));
  f += "\r\n";
  return f;
}

// Nine bytes: '@', status, block LE32, the XOR of those six bytes, then CR LF.
std::string BuildAcknowledgement(std::uint32_t block, BYTE status) {
  std::string a;
  a.push_back('@');
  a.push_back(static_cast<char>(status));
  PutLE32(a, block);
  a.push_back(static_cast<char>(Xor(reinterpret_cast<const BYTE*>(a.data()), 6)));
  a += "\r\n";
  return a;
}

bool PassesTypeFilter(int fileType, const CString& name) {
  // MakeUpper makes the test ignore case, so "a.cp" and "x.cot" both pass for types 0 and 1.
  CString tail = name.Right(3);
  tail.MakeUpper();
  switch (fileType) {
    case 0:
    case 1: return tail == _T("COT") || tail == _T(".CP");
    case 2:
    case 3: return tail == _T("PAR");
    case 4:
    case 5: return tail == _T("PNT");
    case 6:
    case 7: return tail == _T("SET");
    default: return true;
  }
}

}  // namespace netfile

using namespace netfile;

namespace {

// Values of the public m_nState, which starts at -1 (idle).
constexpr int kStateIdle = -1;
constexpr int kStateConnecting = 0;
constexpr int kStateLoggedIn = 1;
constexpr int kStateUploadList = 2;
constexpr int kStateDownloadList = 3;
constexpr int kStateUploading = 4;
constexpr int kStateDownloading = 5;

// Both tests read four bytes, so callers check the buffered length first.
bool IsFrameStart(const BYTE* b) { return b[0] == '#' && b[1] == '#' && b[2] == '#' && b[3] == 0; }
bool IsReplyStart(const BYTE* b) { return b[0] == '@' && b[1] == 'G' && b[2] == 'N' && b[3] == 'S'; }

// Field i of a comma-separated line, counted from 0.
CString Field(const CString& line, int index) {
  // Example: index 2 of "@GNSS,SET,NETAPP.LOGIN,OK" gives "NETAPP.LOGIN" and index 3 gives "OK";
  // an index past the last comma gives an empty string.
  int start = 0;
  for (int i = 0; i < index; ++i) {
    const int comma = line.Find(_T(','), start);
    if (comma < 0) return CString();
    start = comma + 1;
  }
  const int end = line.Find(_T(','), start);
  return end < 0 ? line.Mid(start) : line.Mid(start, end - start);
}

// Truncates: block 3 of 8 gives 37. Callers pass a total of at least 1, since ReadBlocks refuses a
// zero total and an upload has at least one block.
int Percent(int block, int total) { return static_cast<int>(static_cast<double>(block) * 100.0 / total); }

}  // namespace

CNetFileSession::CNetFileSession(Role role, Sink& sink) : m_Role(role), m_Sink(sink) {}

// Destroying a session in mid-download deletes its temporary file.
CNetFileSession::~CNetFileSession() { Abort(); }

CString CNetFileSession::Failure() const { return m_Role == Download ? _T("下载失败!") : _T("上传失败!"); }

void CNetFileSession::OnConnected(const NtripParameter& account) {
  // Acts only in the connecting state (0); a download counts as logged in at once, an upload moves
  // on only with the login reply.
  if (m_nState != kStateConnecting) return;
  CString login;
  login.Format(_T("SET,NETAPP.LOGIN,%s|%s\r\n"), account.AccountPar.User.GetString(),
               account.AccountPar.Password.GetString());
  m_Sink.SendText(login);
  if (m_Role == Download) m_nState = kStateLoggedIn;
}

void CNetFileSession::OnData(const BYTE* data, int count) {
  if (!data || count <= 0) return;
  // The check comes before the append, so held garbage and any half-skipped line go before the new
  // bytes land.
  if (m_Buffer.GetBufferLen() + static_cast<UINT>(count) > kMaxBuffered) {
    // Nothing the service sends needs this much; what is held is garbage.
    m_Buffer.ClearBuffer();
    m_bSkipLine = false;
    ++m_Counters.overflows;
  }
  m_Buffer.Append(data, static_cast<UINT>(count));
  // Reply lines are taken first, so a state change they cause already picks the reader below for
  // this same event.
  ScanLines();
  // The list is read from the raw bytes, not m_Buffer, because ScanLines drops every byte that
  // starts no reply line or frame.
  if (m_nState == kStateUploadList || (m_Role == Download && m_nState == kStateDownloadList))
    ReadList(data, count);
  else if (m_Role == Download && m_nState == kStateDownloading)
    ReadBlocks();
  else if (m_Role == Upload && m_nState == kStateUploading)
    ReadAcknowledgements();
}

void CNetFileSession::OnLineLost() {
  // No block of this transfer can come any more: its partial file goes now,
  // not when the dialog closes. An upload waits as before.
  if (m_Role == Download && !m_strTempFile.IsEmpty()) FailDownload();
}

// Takes complete reply lines off the front of m_Buffer until it meets a frame start, an awaited
// acknowledgement or fewer than four bytes, leaving those for ReadBlocks or ReadAcknowledgements.
void CNetFileSession::ScanLines() {
  for (;;) {
    const UINT length = m_Buffer.GetBufferLen();
    if (m_bSkipLine) {
      // The rest of an over-long reply line, up to its end.
      int end = m_Buffer.Find(static_cast<BYTE>('\n'));
      if (end < 0) end = m_Buffer.Find(static_cast<BYTE>('\r'));
      if (end < 0) {
        m_Counters.droppedBytes += static_cast<int>(length);
        m_Buffer.ClearBuffer();
        return;
      }
      m_Buffer.Delete(static_cast<UINT>(end) + 1);
      m_bSkipLine = false;
      continue;
    }
    if (length < 4) return;
    const BYTE* b = m_Buffer.GetBuffer();
    if (IsFrameStart(b)) return;
    if (IsReplyStart(b)) {
      const bool lf = m_Buffer.Find(static_cast<BYTE>('\n')) >= 0;
      // The line ends at the first LF if one is buffered, else at the first CR.
      const int end = lf ? m_Buffer.Find(static_cast<BYTE>('\n')) : m_Buffer.Find(static_cast<BYTE>('\r'));
      if (end < 0) {
        // With no line end yet, 500 buffered bytes give the line up; m_bSkipLine then throws bytes
        // away until its end arrives.
        if (length >= static_cast<UINT>(kMaxReplyLine)) {
          ++m_Counters.longLines;
          m_Buffer.ClearBuffer();
          m_bSkipLine = true;
        }
        return;
      }
      // A complete line whose end lies at byte 500 or later is deleted unread.
      if (end >= kMaxReplyLine) {
        ++m_Counters.longLines;
        m_Buffer.Delete(static_cast<UINT>(end) + 1);
        continue;
      }
      int textEnd = end;
      // Drops the CR of a CR LF so the text holds no line end.
      if (lf && textEnd > 0 && b[textEnd - 1] == '\r') --textEnd;
      const std::string text(reinterpret_cast<const char*>(b), static_cast<size_t>(textEnd));
      m_Buffer.Delete(static_cast<UINT>(end) + 1);
      HandleReply(CString::FromAnsi(text));
      continue;
    }
    if (b[0] == '@') {
      // An acknowledgement, where one is awaited; elsewhere a stray byte.
      if (m_Role == Upload && m_nState == kStateUploading) return;
      ++m_Counters.droppedBytes;
      m_Buffer.Delete(1);
      continue;
    }
    // Anything else is dropped one byte at a time until a known start lines up.
    ++m_Counters.droppedBytes;
    m_Buffer.Delete(1);
  }
}

// Reads "@GNSS,<verb>,<key>,<status>" from the first '@' up to any '*' checksum; a line without a
// key, or with a status other than OK or ERROR, is ignored.
void CNetFileSession::HandleReply(const CString& received) {
  const int at = received.Find(_T('@'));
  if (at < 0) return;
  CString line = received.Mid(at);
  const int star = line.Find(_T('*'));
  if (star >= 0) line = line.Left(star);
  const CString key = Field(line, 2);
  const CString status = Field(line, 3);
  if (key.IsEmpty() || (status != _T("OK") && status != _T("ERROR"))) return;
  const bool ok = status == _T("OK");

  if (key == _T("NETAPP.LOGIN")) {
    if (!ok) {
      m_nState = kStateIdle;
      m_Sink.Log(_T("用户名或密码错误！"));
      return;
    }
    // Text left from an earlier list is discarded before the new request.
    m_strListText.Empty();
    if (m_Role == Download) {
      m_nState = kStateDownloadList;
      m_Sink.SendText(_T("GET,NETAPP.DOWNLOAD.LIST\r\n"));
    } else {
      m_nState = kStateUploadList;
      m_Sink.SendText(_T("GET,NETAPP.UPLOAD.LIST\r\n"));
    }
    return;
  }
  // Any refused request other than the login ends the transfer through the role's failure path;
  // for an upload that also reports UploadEnded(false).
  if (!ok) {
    // Refused: nothing more comes for this request.
    if (m_Role == Download) FailDownload();
    else FailUpload();
    return;
  }
  if (m_Role == Download) {
    if (key == _T("NETAPP.DOWNLOAD.LIST")) {
      m_nState = kStateDownloadList;
      m_strListText.Empty();
    } else if (key == _T("NETAPP.UPLOAD.LIST")) {
      m_nState = kStateUploadList;
      m_strListText.Empty();
    } else if (key == _T("NETAPP.DOWNLOAD.FILE")) {
      m_nState = kStateDownloading;
    }
  } else {
    if (key == _T("NETAPP.UPLOAD.LIST")) {
      m_nState = kStateUploadList;
      m_strListText.Empty();
    } else if (key == _T("NETAPP.UPLOAD.FILE") && m_InFile.IsOpen()) {
      m_nState = kStateUploading;
      SendBlock();
    }
  }
}

// Feeds at most kMaxListLinesPerEvent complete lines per call to the source table; a line ends at
// LF, or at CR when no LF is held. Text after the last line end waits for the next event.
void CNetFileSession::ReadList(const BYTE* data, int count) {
  m_strListText += CString::FromAnsi(std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(count)));
  for (int i = 0; i < kMaxListLinesPerEvent; ++i) {
    int end = m_strListText.Find(_T('\n'));
    if (end < 0) end = m_strListText.Find(_T('\r'));
    if (end < 0) break;
    const CString line = m_strListText.Left(end + 1);
    m_strListText = m_strListText.Mid(end + 1);
    if (!m_SourceTable.ProcessString(line)) continue;
    const int state = m_SourceTable.GetState();
    // States 1 and 2 only log; 3 or 4 close the list. A file type outside 0 to 7, such as the
    // initial -1, keeps every name.
    if (state == 1) {
      m_Sink.Log(_T("开始获取文件列表..."));
    } else if (state == 2) {
      m_Sink.Log(_T("文件列表获取中..."));
    } else if (state == 3 || state == 4) {
      m_Sink.Log(_T("文件列表获取完毕!"));
      CStringArray names;
      for (int s = 0; s < m_SourceTable.m_arrStream.GetSize(); ++s) {
        const CString& name = m_SourceTable.m_arrStream[s].Mountpoint;
        if (PassesTypeFilter(m_nFileType, name)) names.Add(name);
      }
      m_nState = kStateIdle;
      m_strListText.Empty();
      m_Sink.ListComplete(names);
      return;
    }
  }
  // A list line never ends: keep the memory bounded.
  if (m_strListText.GetLength() > static_cast<int>(kMaxBuffered)) m_strListText.Empty();
}

BOOL CNetFileSession::BeginDownload(const CString& shareFolder, const CString& name) {
  // The temporary file of an earlier unfinished download is deleted first.
  CloseOutput(false);
  m_strLocalFile.Empty();
  // The name comes from the service and becomes a path in the Share folder.
  if (!CProject::IsValidName(name) || shareFolder.IsEmpty()) {
    m_Sink.Log(_T("下载失败!"));
    return FALSE;
  }
  // The folder is joined without a separator, so it must already end with one. Data goes to
  // "~<name>.download" beside the target, which stays untouched until the rename.
  m_strTargetFile = shareFolder + name;
  m_strTempFile = shareFolder + _T("~") + name + _T(".download");
  if (!m_OutFile.Open(m_strTempFile, CFile::modeCreate | CFile::modeWrite)) {
    m_strTempFile.Empty();
    m_Sink.Log(_T("下载失败!"));
    return FALSE;
  }
  // Block 1 becomes the first accepted block, and stale bytes are not scanned as frame data.
  m_Buffer.ClearBuffer();
  m_nLastBlock = 0;
  m_nTotalBlocks = 0;
  CString command;
  command.Format(_T("GET,NETAPP.DOWNLOAD.FILE,%s\r\n"), name.GetString());
  m_Sink.SendText(command);
  return TRUE;
}

void CNetFileSession::ReadBlocks() {
  // FinishDownload and FailDownload both leave the downloading state, which ends the loop.
  while (m_nState == kStateDownloading) {
    const UINT length = m_Buffer.GetBufferLen();
    if (length < 4) return;
    const BYTE* b = m_Buffer.GetBuffer();
    if (!IsFrameStart(b)) {
      ++m_Counters.droppedBytes;
      m_Buffer.Delete(1);
      continue;
    }
    // Sixteen bytes cover the header through the type byte, plus the checksum of an empty frame.
    if (length < 16) return;
    const int type = b[14];
    const int frameLength = b[4] | (b[5] << 8);
    const std::uint32_t total = LE32(b + 6);
    const std::uint32_t block = LE32(b + 10);
    const int n = frameLength - 11;
    // Checked before waiting for the data. Data over 4078 bytes, a zero block or total, a block
    // past the total, or a total beyond int range fails the whole download; the last limit keeps
    // the int casts below exact.
    if (n < 0 || n > kMaxFrameData || total == 0 || block == 0 || block > total || total > 0x7FFFFFFFu) {
      ++m_Counters.badFrames;
      FailDownload();
      return;
    }
    // An n-byte frame is n+18 bytes, and nothing is consumed until all of it is buffered.
    if (length < static_cast<UINT>(n + kFrameOverhead)) return;
    std::vector<BYTE> frame(static_cast<size_t>(n + kFrameOverhead));
    m_Buffer.Read(frame.data(), static_cast<UINT>(frame.size()));
    if (Xor(frame.data() + 4, static_cast<size_t>(n) + 11) != frame[static_cast<size_t>(15 + n)]) {
      ++m_Counters.badChecksums;
      FailDownload();
      return;
    }
    // A repeated block is consumed and counted, but it is neither written again nor acknowledged
    // again.
    if (static_cast<int>(block) <= m_nLastBlock) {
      ++m_Counters.repeatedBlocks;
      continue;
    }
    // A frame of another type is consumed without a write or an acknowledgement.
    if (type != 1) continue;
    m_nLastBlock = static_cast<int>(block);
    m_nTotalBlocks = static_cast<int>(total);
    try {
      if (n > 0) m_OutFile.Write(frame.data() + 15, static_cast<UINT>(n));
    } catch (CException* e) {
      e->Delete();
      FailDownload();
      return;
    }
    // Example: block 3 of 8 gives 37%. Only the last block takes the finish path.
    const int percent = Percent(m_nLastBlock, m_nTotalBlocks);
    if (m_nLastBlock != m_nTotalBlocks) {
      m_Sink.Progress(percent);
      CString text;
      text.Format(_T("下载完成....%d%%"), percent);
      m_Sink.Log(text);
    } else {
      FinishDownload();
      // An empty m_strLocalFile means the finish failed and was already reported, so no
      // acknowledgement goes out.
      if (m_strLocalFile.IsEmpty()) return;
      m_Sink.Progress(percent);
      m_Sink.Log(_T("下载完成"));
    }
    // Each written block is acknowledged, the last one included.
    const std::string ack = BuildAcknowledgement(block);
    m_Sink.SendBytes(ack.data(), static_cast<int>(ack.size()));
  }
}

void CNetFileSession::FinishDownload() {
  // The state goes idle first, so ReadBlocks stops after this frame whatever happens below.
  m_nState = kStateIdle;
  try {
    m_OutFile.Close();
  } catch (CException* e) {
    e->Delete();
    FailDownload();
    return;
  }
  // The old file stays whole until the new one is complete.
  std::error_code ec;
  // The error_code overload reports failure instead of throwing; a failed rename deletes the
  // temporary file through FailDownload.
  std::filesystem::rename(platform::MapDevicePath(m_strTempFile.str()), platform::MapDevicePath(m_strTargetFile.str()),
                          ec);
  if (ec) {
    FailDownload();
    return;
  }
  // Emptied so that OnLineLost and CloseOutput treat the download as finished.
  m_strTempFile.Empty();
  m_strLocalFile = m_strTargetFile;
}

void CNetFileSession::FailDownload() {
  // Deletes the temporary file; clearing the buffer drops the rest of the failed stream.
  CloseOutput(false);
  m_Buffer.ClearBuffer();
  m_nState = kStateIdle;
  m_Sink.Log(_T("下载失败!"));
}

void CNetFileSession::CloseOutput(bool keep) {
  // Abort closes the file without throwing. When keep is false the temporary file is deleted and
  // its name forgotten.
  if (m_OutFile.IsOpen()) m_OutFile.Abort();
  if (!keep && !m_strTempFile.IsEmpty()) {
    DeleteFile(m_strTempFile);
    m_strTempFile.Empty();
  }
}

CNetFileSession::UploadStart CNetFileSession::BeginUpload(const CString& path, const CString& nameSent,
                                                           BOOL connected) {
  CloseInput();
  if (!m_InFile.Open(path, CFile::modeRead | CFile::shareDenyNone)) return UploadCannotOpen;
  const ULONGLONG length = m_InFile.GetLength();
  if (length == 0) {
    CloseInput();
    return UploadEmptyFile;
  }
  // Rounds up: a 2500-byte file makes (2500+1023)/1024 = 3 blocks, the last carrying 452 bytes.
  m_nTotalBlocks = static_cast<int>((length + kBlockSize - 1) / kBlockSize);
  m_nSentBlock = 0;
  // Without a connection the file stays open with its block count set, and nothing is sent.
  if (!connected) return UploadNotConnected;
  m_Buffer.ClearBuffer();
  // The state is set before the reply, so the scanner holds '@' bytes for acknowledgements; the
  // first block waits for the announcement's OK.
  m_nState = kStateUploading;
  CString command;
  command.Format(_T("SET,NETAPP.UPLOAD.FILE,%s|YES\r\n"), nameSent.GetString());
  m_Sink.SendText(command);
  return UploadStarted;
}

void CNetFileSession::SendBlock() {
  BYTE data[kBlockSize];
  UINT n = 0;
  try {
    // The file position carries over between calls, so blocks go out in file order with at most
    // 1024 bytes each.
    n = m_InFile.Read(data, kBlockSize);
  } catch (CException* e) {
    e->Delete();
    FailUpload();
    return;
  }
  // Block numbers count from 1; the count reaching m_nTotalBlocks marks the last block.
  ++m_nSentBlock;
  const std::string frame = BuildFrame(static_cast<std::uint32_t>(m_nTotalBlocks),
                                       static_cast<std::uint32_t>(m_nSentBlock), 2, data, static_cast<int>(n));
  m_Sink.SendBytes(frame.data(), static_cast<int>(frame.size()));
}

void CNetFileSession::ReadAcknowledgements() {
  while (m_nState == kStateUploading) {
    const UINT length = m_Buffer.GetBufferLen();
    if (length == 0) return;
    const BYTE* b = m_Buffer.GetBuffer();
    if (b[0] != '@') {
      ++m_Counters.droppedBytes;
      m_Buffer.Delete(1);
      continue;
    }
    // "@G" begins a reply line, never an acknowledgement (status 0 or 1).
    if (length < 2 || b[1] == 'G') return;
    if (length < static_cast<UINT>(kAckSize)) return;
    const int status = b[1];
    const std::uint32_t block = LE32(b + 2);
    // Checked before consuming: a status above 1 or a block past the total counts as a stray '@',
    // and only that byte is dropped.
    if (status > 1 || block > static_cast<std::uint32_t>(m_nTotalBlocks)) {
      ++m_Counters.refusedAcknowledgements;
      m_Buffer.Delete(1);
      continue;
    }
    BYTE ack[kAckSize];
    m_Buffer.Read(ack, kAckSize);
    // A wrong checksum or status 0 consumes all nine bytes and is counted; nothing is resent, so
    // the upload waits.
    if (Xor(ack, 6) != ack[6] || status != 1) {
      ++m_Counters.refusedAcknowledgements;
      continue;
    }
    // The end is judged by blocks sent, not by the acknowledged number, which is only
    // range-checked: the acknowledgement after the last block ends the upload.
    if (m_nSentBlock == m_nTotalBlocks) {
      m_nState = kStateIdle;
      CloseInput();
      m_Sink.Progress(100);
      m_Sink.Log(_T("上传完成!"));
      m_Sink.UploadEnded(true);
      return;
    }
    // Example: after block 2 of 3 the progress is 66%, then block 3 goes out.
    const int percent = Percent(m_nSentBlock, m_nTotalBlocks);
    m_Sink.Progress(percent);
    CString text;
    text.Format(_T("完成%d%%"), percent);
    m_Sink.Log(text);
    SendBlock();
  }
}

void CNetFileSession::FailUpload() {
  // Drops buffered bytes and tells the sink the upload ended unfinished.
  CloseInput();
  m_Buffer.ClearBuffer();
  m_nState = kStateIdle;
  m_Sink.Log(_T("上传失败!"));
  m_Sink.UploadEnded(false);
}

void CNetFileSession::CloseInput() {
  if (m_InFile.IsOpen()) m_InFile.Abort();
}

// Closes both files; only a download's temporary file is removed.
void CNetFileSession::Abort() {
  CloseInput();
  CloseOutput(false);
}
