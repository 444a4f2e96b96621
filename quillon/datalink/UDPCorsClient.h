// The controller's side of the UDP correction service: it builds the request
// frames, checks and decodes the reply frames and keeps what they deliver. It
// does no networking: the frame's CUDPSocket sends and receives.
//
// Frame (requests and replies alike), offsets in bytes:
//   0  "$$$"          3  0x00          4  type
//   5  int32 L (payload length, little-endian)
//   9  L payload bytes
//   9+L  XOR of bytes 4 .. 8+L
// Request texts: int32 count of UTF-16 units, then the low byte of each.
// Reply texts: int32 byte count, then that many ANSI bytes.
//
// Replies (offsets from the frame start):
//   1 login       9 code, 10 kind, 11 double used, 19 double allowed,
//                 27 int32 year, 31 month, 32 day
//   2 list        9 int32 count; from 13: int32 n, n name bytes, int32 id
//   5 conversion  17 int32 count; from 21, 33 bytes each: int32 id, byte kind,
//                 int32 value, double X, Y, H
//   6 named       9 int32 count; from 13: int32 id, byte kind, 4 unread,
//                 double X (9), Y (17), H (25), int32 value (33), int32 n
//                 (37), n text bytes (41)
// Every offset is checked against the bytes received: a reply whose items do
// not all fit leaves the lists as they were.
//
// Threads: decoding runs on the window's thread; a refresh worker may build
// and send requests, poll the reply flag (raised with release order after the
// contents are stored) and read GetResult, which copies under a lock.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "cartwell/CoordinateRecord.h"
#include "common/HotkeyConfig.h"
#include "platform/afx.h"
#include "satwire/BufferData.h"

struct UDPCorsCoordinateResult {
  int Valid = 0;
  xyhCoord Grid;
};

// One item of a type-5 or type-6 reply.
struct UDPCorsResult {
  int Id = 0;
  int Kind = 0;
  int Value = 0;
  double X = 0, Y = 0, H = 0;
  CString Text;  // type 6 only
};

// The account state of the last accepted login reply.
struct UDPCorsAccount {
  int Result = 0;  // the service dialog sets -1 before each login
  int Kind = -1;   // 1 limited by date, 0 by a number of uses
  int UsedCount = 0;
  int TotalCount = 0;
  CString ValidUntil;  // "%d-%d-%d"
};

class CUDPCorsClient {
 public:
  enum FrameType : int {
    kLogin = 1,
    kParameterList = 2,
    kConversion = 5,
    kNamedResults = 6,
    kLogout = 255,
  };
  enum FrameCheck : int {
    kFrameShortOrNoStart = -1,
    kFrameByte3NotZero = -2,
    kFrameBadXor = -3,
  };
  // The int32 after the int32 4 in every conversion request, agreed with the
  // service: it names the request's layout version.
  static constexpr int kConversionLayout = 1;
  static constexpr int kFrameOverhead = 10;

  CUDPCorsClient();
  virtual ~CUDPCorsClient() = default;
  CUDPCorsClient(const CUDPCorsClient&) = delete;
  CUDPCorsClient& operator=(const CUDPCorsClient&) = delete;

  void SetAccount(const CString& user, const CString& password);
  std::string BuildLoginRequest() const;
  std::string BuildListRequest() const;
  std::string BuildLogoutRequest() const;
  // Mode 0: latitude and longitude as packed d.mmss angles, height in metres.
  std::string BuildCoordinateRequest(double b, double l, double h) const;
  // Mode 1: northing, easting and height, sent as they are.
  std::string BuildReverseCoordinateRequest(double north, double east, double h) const;

  // Examines one datagram; TRUE when it carried a conversion result.
  BOOL Receive(const BYTE* data, int length);
  // The frame type, or 0 when the frame check fails.
  int ParseReply(const BYTE* data, int length);
  static int CheckFrame(const BYTE* data, int length);
  // Packed d.mmss angle to radians, read by the shared packed reader.
  static double ConvertAngle(double packed);
  // Degrees to the packed d.mmss number a request carries: the angle text's
  // packed format with eight decimals of seconds, rounded once to them.
  static double PackAngle(double degrees);

  // Grid = X, Y, H of the last conversion item.
  UDPCorsCoordinateResult GetResult() const;
  // The last result when it arrived less than maxAgeMs ago, else FALSE.
  BOOL GetResultIfFresh(DWORD maxAgeMs, UDPCorsCoordinateResult& out) const;
  // Stores a result received now.
  void SetResult(UDPCorsCoordinateResult result);
  void SetReplyFlag(int flag) { m_ReplyReceived.store(flag, std::memory_order_release); }
  int GetReplyFlag() const { return m_ReplyReceived.load(std::memory_order_acquire); }
  // The type of the reply the last datagram delivered; 0 when it delivered
  // none (no frame start, a failed check, contents that did not decode).
  int GetLastReplyType() const { return m_LastReplyType; }
  // Whether the last login reply let in refused the account (codes 2 to 4);
  // m_Account then still holds the state of an earlier login.
  bool LoginRefused() const { return m_bLoginRefused; }

  UDPCorsResult m_LastResult;
  std::atomic<int> m_ReplyReceived{0};
  CBufferData m_RecvBuffer;
  int m_FramePos = -1;
  BYTE m_FrameStart[3] = {0x24, 0x24, 0x24};
  CString m_User, m_Password;
  int m_ParameterId = -1;
  UDPCorsAccount m_Account;
  std::vector<UDPCorsResult> m_Results;
  CIntStringArray m_Parameters;

 private:
  std::string Frame(int type, const std::string& payload) const;
  std::string AccountPayload() const;
  std::string ConversionRequest(BYTE mode, double a, double b, double h) const;
  bool DecodeLogin(const BYTE* data, int length);
  bool DecodeList(const BYTE* data, int length);
  bool DecodeConversion(const BYTE* data, int length);
  bool DecodeNamed(const BYTE* data, int length);

  mutable std::mutex m_ResultLock;  // m_LastResult and its stamp, for the refresh worker
  bool m_bHasResult = false;
  DWORD m_dwResultTick = 0;
  int m_LastReplyType = 0;
  bool m_bLoginRefused = false;
  unsigned m_ResultCount = 0;  // conversion replies with items decoded
};
