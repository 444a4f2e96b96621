/*
 * Builds the correction service's request frames and decodes its reply datagrams into the account,
 * the parameter list and the result lists. Each request is the account payload, plus a fixed
 * header and three values for conversions, and Frame wraps it in the start bytes, type, length and
 * XOR byte. Receive finds the start bytes and passes the datagram to ParseReply. ParseReply checks
 * the frame and picks a decoder by type. Each decoder reads through a bounds-checking Reader and
 * stores its items only after all of them fit.
 */
#include "datalink/UDPCorsClient.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/AngleText.h"

namespace {

// Little-endian order: 1 gives 01 00 00 00, and -1 gives FF FF FF FF through the unsigned cast,
// which keeps the shifts well defined.
void PutInt32(std::string& out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Writes the double's eight representation bytes low byte first, the order Reader::Double reads
// back.
void PutDouble(std::string& out, double value) {
  uint64_t u;
  std::memcpy(&u, &value, sizeof u);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// A request text: its UTF-16 unit count, then the low byte of each unit.
void PutText(std::string& out, const CString& text) {
  // Each unit keeps only its low byte, so only units up to 0xFF arrive as written.
  const std::u16string_view units(text.GetString(), static_cast<size_t>(text.GetLength()));
  PutInt32(out, static_cast<int32_t>(units.size()));
  for (char16_t unit : units) out.push_back(static_cast<char>(unit & 0xFF));
}

// Reads of a received datagram; every read is checked against its size.
class Reader {
 public:
  Reader(const BYTE* data, int length) : data_(data), length_(length) {}
  // Offsets are long long so that offset plus size cannot overflow, and negative values are
  // refused. The reads below do no checks of their own: each relies on a Fits call by its caller.
  bool Fits(long long offset, long long size) const { return offset >= 0 && size >= 0 && offset + size <= length_; }
  int32_t Int32(long long offset) const {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(data_[offset + i]) << (8 * i);
    return static_cast<int32_t>(u);
  }
  double Double(long long offset) const {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(data_[offset + i]) << (8 * i);
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
  }
  BYTE Byte(long long offset) const { return data_[offset]; }
  CString Text(long long offset, int size) const {
    return CString::FromAnsi(std::string_view(reinterpret_cast<const char*>(data_ + offset), static_cast<size_t>(size)));
  }

 private:
  const BYTE* data_;
  int length_;
};

// Truncation towards zero of a double that may be anything on the wire.
int TruncatedInt(double value) {
  // The negated test also turns NaN into 0. Otherwise 3.9 gives 3, -3.9 gives -3, and 1e10 gives
  // 0.
  if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
  return static_cast<int>(value);
}

// A conversion item is id 4 + kind 1 + value 4 + three doubles 24 = 33 bytes. A named item is 4 +
// 1 + 4 unread + 24 + value 4 + text length 4 = 41 bytes.
constexpr int kConversionItemSize = 33;
constexpr int kNamedItemFixedSize = 41;

}  // namespace

CUDPCorsClient::CUDPCorsClient() = default;

void CUDPCorsClient::SetAccount(const CString& user, const CString& password) {
  m_User = user;
  m_Password = password;
}

// The XOR covers the type, length and payload, so the XOR of bytes 4 to the end of a good frame is
// 0, which is what CheckFrame tests. Type 1 with no payload gives ten bytes, kFrameOverhead.
std::string CUDPCorsClient::Frame(int type, const std::string& payload) const {
  std::string body;
  body.push_back(static_cast<char>(type & 0xFF));
  PutInt32(body, static_cast<int32_t>(payload.size()));
  body += payload;
  BYTE check = 0;
  for (char c : body) check ^= static_cast<BYTE>(c);
  std::string frame("\x24\x24\x24", 3);
  frame.push_back('\0');
  frame += body;
  frame.push_back(static_cast<char>(check));
  return frame;
}

std::string CUDPCorsClient::AccountPayload() const {
  std::string payload;
  PutText(payload, m_User);
  PutText(payload, m_Password);
  return payload;
}

std::string CUDPCorsClient::BuildLoginRequest() const { return Frame(kLogin, AccountPayload()); }

std::string CUDPCorsClient::BuildListRequest() const { return Frame(kParameterList, AccountPayload()); }

std::string CUDPCorsClient::BuildLogoutRequest() const { return Frame(kLogout, AccountPayload()); }

// Payload order: account, int32 4, layout, int32 1 twice, mode byte, m_ParameterId (-1 until set),
// then the three values.
std::string CUDPCorsClient::ConversionRequest(BYTE mode, double a, double b, double h) const {
  std::string payload = AccountPayload();
  PutInt32(payload, 4);
  PutInt32(payload, kConversionLayout);
  PutInt32(payload, 1);
  PutInt32(payload, 1);
  payload.push_back(static_cast<char>(mode));
  PutInt32(payload, m_ParameterId);
  PutDouble(payload, a);
  PutDouble(payload, b);
  PutDouble(payload, h);
  return Frame(kConversion, payload);
}

std::string CUDPCorsClient::BuildCoordinateRequest(double b, double l, double h) const {
  return ConversionRequest(0, ConvertAngle(b), ConvertAngle(l), h);
}

std::string CUDPCorsClient::BuildReverseCoordinateRequest(double north, double east, double h) const {
  // Plane values are no packed angles: converting them would alter any whose
  // first two decimals read 60 or more.
  return ConversionRequest(1, north, east, h);
}

double CUDPCorsClient::ConvertAngle(double packed) {
  // The shared packed reader: each digit as written, a zero without sign.
  if (std::fabs(packed) <= 1e-9) return 0.0;
  return ConvertAngleDMS(packed, TRUE);
}

double CUDPCorsClient::PackAngle(double degrees) { return _tstof(AngleToString(degrees, ANGLE_FORMAT_PACKED_DMS, 8)); }

int CUDPCorsClient::CheckFrame(const BYTE* data, int length) {
  // Five bytes is the least that holds the start bytes, the zero and the type. A good frame
  // returns its type, 0 to 255.
  if (!data || length < 5 || data[0] != 0x24 || data[1] != 0x24 || data[2] != 0x24) return kFrameShortOrNoStart;
  if (data[3] != 0) return kFrameByte3NotZero;
  BYTE check = 0;
  for (int i = 4; i < length; ++i) check ^= data[i];
  if (check != 0) return kFrameBadXor;
  return data[4];
}

BOOL CUDPCorsClient::Receive(const BYTE* data, int length) {
  // The service dialog acts on the type this datagram delivers: one that
  // delivers nothing must not leave it the type of an earlier reply.
  m_LastReplyType = 0;
  m_RecvBuffer.ClearBuffer();
  if (!data || length <= 0) {
    m_FramePos = -1;
    return FALSE;
  }
  m_RecvBuffer.Write(data, static_cast<UINT>(length));
  m_FramePos = -1;
  // Only positions up to length minus 4 are tried, so a frame start must have at least one byte
  // after it.
  for (int i = 0; i + 3 < length; ++i) {
    if (std::memcmp(data + i, m_FrameStart, 3) == 0) {
      m_FramePos = i;
      break;
    }
  }
  if (m_FramePos < 0) return FALSE;
  // Only a conversion reply with at least one item raises m_ResultCount, so TRUE means a new
  // result arrived. Login and list replies return FALSE.
  const unsigned before = m_ResultCount;
  ParseReply(data, length);
  return m_ResultCount != before ? TRUE : FALSE;
}

int CUDPCorsClient::ParseReply(const BYTE* data, int length) {
  m_LastReplyType = 0;
  const int type = CheckFrame(data, length);
  if (type < 0) return 0;
  const Reader in(data, length);
  // A frame that ends before its payload length carries no contents.
  if (!in.Fits(5, 4)) return type;
  const int32_t payload = in.Int32(5);
  // A frame with no payload returns its type, but the last reply type stays 0 and the flag is not
  // raised.
  if (payload < 1) return type;
  bool accepted = true;
  switch (type) {
    case kLogin: accepted = DecodeLogin(data, length); break;
    case kParameterList: accepted = DecodeList(data, length); break;
    case kConversion: accepted = DecodeConversion(data, length); break;
    case kNamedResults: accepted = DecodeNamed(data, length); break;
    default: break;
  }
  // The flag is raised only after the decoder has stored its contents, so a worker that sees the
  // flag reads the new data.
  if (!accepted) return type;
  m_LastReplyType = type;
  SetReplyFlag(1);
  return type;
}

bool CUDPCorsClient::DecodeLogin(const BYTE* data, int length) {
  const Reader in(data, length);
  if (!in.Fits(9, 1)) return false;
  const char16_t* refusal = nullptr;
  switch (in.Byte(9)) {
    case 2: refusal = u"用户名密码验证失败!"; break;
    case 3: refusal = u"次数超限!"; break;
    case 4: refusal = u"帐号过期!"; break;
    default: break;
  }
  // A refusal counts as delivered: ParseReply records the type and raises the flag, so the waiting
  // dialog gets its answer.
  if (refusal) {
    // The account state stays that of the last login let in, which may be
    // another account's: the refusal is told apart from it.
    m_bLoginRefused = true;
    AfxMessageBox(refusal, MB_OK);
    return true;
  }
  // The reply must reach offset 32, the day byte. Month and day are printed without padding.
  if (!in.Fits(9, 24)) return false;
  m_bLoginRefused = false;
  m_Account.Result = in.Byte(9);
  m_Account.Kind = in.Byte(10);
  m_Account.UsedCount = TruncatedInt(in.Double(11));
  m_Account.TotalCount = TruncatedInt(in.Double(19));
  m_Account.ValidUntil.Format(_T("%d-%d-%d"), in.Int32(27), in.Byte(31), in.Byte(32));
  return true;
}

bool CUDPCorsClient::DecodeList(const BYTE* data, int length) {
  const Reader in(data, length);
  // The declared payload must fit within the bytes received before the count is read.
  if (!in.Fits(9, in.Int32(5)) || !in.Fits(9, 4)) return false;
  const int32_t count = in.Int32(9);
  if (count < 0) return false;
  std::vector<IntStringItem> items;
  // Each item takes n + 8 bytes. A 3-byte name spans 11 bytes, so the next item starts at 24.
  long long at = 13;
  for (int32_t i = 0; i < count; ++i) {
    if (!in.Fits(at, 4)) return false;
    const int32_t n = in.Int32(at);
    if (n < 0 || !in.Fits(at + 4, static_cast<long long>(n) + 4)) return false;
    items.push_back(IntStringItem{in.Int32(at + 4 + n), in.Text(at + 4, n)});
    at += static_cast<long long>(n) + 8;
  }
  m_Parameters.RemoveAll();
  for (const IntStringItem& item : items) m_Parameters.Add(item);
  return true;
}

bool CUDPCorsClient::DecodeConversion(const BYTE* data, int length) {
  const Reader in(data, length);
  if (!in.Fits(9, in.Int32(5)) || !in.Fits(17, 4)) return false;
  const int32_t count = in.Int32(17);
  // The product is computed in long long, so Fits refuses a huge count instead of letting it wrap.
  // Two items occupy bytes 21 to 86.
  if (count < 0 || !in.Fits(21, static_cast<long long>(count) * kConversionItemSize)) return false;
  std::vector<UDPCorsResult> items;
  for (int32_t i = 0; i < count; ++i) {
    const long long at = 21 + static_cast<long long>(i) * kConversionItemSize;
    UDPCorsResult item;
    item.Id = in.Int32(at);
    item.Kind = in.Byte(at + 4);
    item.Value = in.Int32(at + 5);
    item.X = in.Double(at + 9);
    item.Y = in.Double(at + 17);
    item.H = in.Double(at + 25);
    items.push_back(item);
  }
  m_Results = items;
  // An empty reply still replaces m_Results but keeps the last result and the count, so Receive
  // returns FALSE.
  if (!items.empty()) {
    const UDPCorsResult& last = items.back();
    std::lock_guard<std::mutex> g(m_ResultLock);
    m_LastResult = last;
    m_bHasResult = true;
    m_dwResultTick = GetTickCount();
    ++m_ResultCount;
  }
  return true;
}

bool CUDPCorsClient::DecodeNamed(const BYTE* data, int length) {
  const Reader in(data, length);
  if (!in.Fits(9, in.Int32(5)) || !in.Fits(9, 4)) return false;
  const int32_t count = in.Int32(9);
  if (count < 0) return false;
  std::vector<UDPCorsResult> items;
  long long at = 13;
  for (int32_t i = 0; i < count; ++i) {
    if (!in.Fits(at, kNamedItemFixedSize)) return false;
    // The text length is read from offset 37 only after the fixed 41 bytes are checked, and the
    // text follows at 41.
    const int32_t n = in.Int32(at + 37);
    if (n < 0 || !in.Fits(at + kNamedItemFixedSize, n)) return false;
    UDPCorsResult item;
    item.Id = in.Int32(at);
    item.Kind = in.Byte(at + 4);
    item.X = in.Double(at + 9);
    item.Y = in.Double(at + 17);
    item.H = in.Double(at + 25);
    item.Value = in.Int32(at + 33);
    item.Text = in.Text(at + kNamedItemFixedSize, n);
    items.push_back(item);
    at += kNamedItemFixedSize + static_cast<long long>(n);
  }
  // Named replies fill only m_Results; the locked last result is left as it was.
  m_Results = items;
  return true;
}

UDPCorsCoordinateResult CUDPCorsClient::GetResult() const {
  std::lock_guard<std::mutex> g(m_ResultLock);
  UDPCorsCoordinateResult result;
  result.Valid = m_bHasResult ? 1 : 0;
  result.Grid = xyhCoord{m_LastResult.X, m_LastResult.Y, m_LastResult.H};
  return result;
}

void CUDPCorsClient::SetResult(UDPCorsCoordinateResult result) {
  std::lock_guard<std::mutex> g(m_ResultLock);
  m_LastResult.X = result.Grid.x;
  m_LastResult.Y = result.Grid.y;
  m_LastResult.H = result.Grid.h;
  m_bHasResult = result.Valid != 0;
  m_dwResultTick = GetTickCount();
}

BOOL CUDPCorsClient::GetResultIfFresh(DWORD maxAgeMs, UDPCorsCoordinateResult& out) const {
  std::lock_guard<std::mutex> g(m_ResultLock);
  if (!m_bHasResult) return FALSE;
  // Unsigned subtraction survives the tick counter's wrap: stamped at 0xFFFFFF00 and read at
  // 0x100, the age is 512 ms. A maxAgeMs of 0 always fails.
  if (GetTickCount() - m_dwResultTick >= maxAgeMs) return FALSE;
  out.Valid = 1;
  out.Grid = xyhCoord{m_LastResult.X, m_LastResult.Y, m_LastResult.H};
  return TRUE;
}
