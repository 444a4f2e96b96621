/*
 * Loads and saves a coordinate-system parameter set as an XML document, either in clear or, for
 * paths ending in ".EP", enciphered with CDES. PlainDocument builds the document text and
 * ParsePlainDocument reads it back into a temporary that is committed only when the required
 * elements are found, so the writer's element order and the reader's forward searches must stay in
 * step. The enciphered file is a 100-byte head, which may carry the ordinary password enciphered
 * under the advanced one, followed by the enciphered document. After a read, m_nEncrypt records
 * which password opened the body.
 */
#include "cartwell/CoordinateSystem.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "cartwell/DES.h"
#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/Markup.h"
#include "platform/Notifier.h"
#include "platform/Numbers.h"

namespace {

// Both the head block and the zero tail appended to the body use this size.
constexpr size_t kHeadSize = 100;
constexpr size_t kMarkerLength = 12;

// True for an empty path or one holding only whitespace; each reader and writer rejects such a
// path before touching any file.
bool IsBlank(const CString& s) {
  CString t(s);
  t.Trim();
  return t.IsEmpty();
}

// A password as a cipher key: its ANSI bytes, at most as many as it has
// characters, zero-filled to that count.
std::string KeyBytes(const CString& password) {
  // With a code page that needs two bytes per character, 4 characters encoding to 8 bytes keep
  // only their first 4 bytes. A key longer than 8 bytes makes CDES use its triple form, and bytes
  // beyond 16 are ignored.
  const size_t n = static_cast<size_t>(password.GetLength());
  std::string bytes = platform::ToMultiByte(password.str(), CP_ACP);
  bytes.resize(n, '\0');
  return bytes;
}

// Runs CDES over a copy of in and returns the result, or an empty vector when in is empty or the
// cipher rejects its arguments; callers check the returned size.
std::vector<char> Cipher(const std::vector<char>& in, const CString& password, bool decipher) {
  std::vector<char> buf(in);
  // Rounds the length up to a multiple of 8, the block size CDES works in, with zero bytes: 100
  // becomes 104, and 104 stays 104.
  buf.resize((buf.size() + 7) & ~size_t{7}, '\0');
  const std::string key = KeyBytes(password);
  // An empty key still passes a non-null pointer, since Des_Go refuses a null key.
  const char zero = 0;
  CDES des;
  if (buf.empty() ||
      !des.Des_Go(buf.data(), buf.data(), static_cast<long>(buf.size()), key.empty() ? &zero : key.data(),
                  static_cast<int>(key.size()), decipher))
    return {};
  return buf;
}

// Fixed notation with 16 decimals: 0.5 is written 0.5000000000000000, and magnitudes below 5e-17
// are written as zero.
CString Number(double v) {
  CString s;
  s.Format(u"%.16f", v);
  return s;
}

// Used by both failure paths of Read_EP that follow the file's successful open and length check.
void WarnDecipherFailed() {
  MessageBox(nullptr, u"参数文件解密失败，请检查密码是否正确！", u"Warning",
             MB_ICONEXCLAMATION | MB_OK);
}

// Forward-only readers of one group's children.
struct GroupReader {
  CMarkup& xml;
  // Each reader searches for the named child from the current child position onward and leaves the
  // field untouched when it is not found, so calls must follow the order in which PlainDocument
  // writes the children. _tcstod and _tcstol yield 0 for text that does not start with a number.
  void Double(const char16_t* name, double& v) {
    if (xml.FindChildElem(name)) v = _tcstod(xml.GetChildData(), nullptr);
  }
  void Int(const char16_t* name, int& v) {
    if (xml.FindChildElem(name)) v = static_cast<int>(_tcstol(xml.GetChildData(), nullptr, 10));
  }
  void Text(const char16_t* name, CString& v) {
    if (xml.FindChildElem(name)) v = xml.GetChildData();
  }
};

}  // namespace

CCoordinateSystem::CCoordinateSystem() { Initialize(); }

CCoordinateSystem::~CCoordinateSystem() = default;

// Resets the encryption flag, the limit date (time fields included), both passwords and the
// parameter set; m_strFileName is not touched.
void CCoordinateSystem::Initialize() {
  m_nEncrypt = 0;
  m_LimitDate.wYear = 2012;
  m_LimitDate.wMonth = 1;
  m_LimitDate.wDay = 1;
  m_LimitDate.wHour = 1;
  m_LimitDate.wMinute = 1;
  m_LimitDate.wSecond = 1;
  m_strPassword.Empty();
  m_strPasswordAdvance.Empty();
  Initialize(m_Parameter);
}

// Replaces par with a value-initialised CoordinateSystem_Parameter, the baseline each missing
// element falls back to when parsing.
void CCoordinateSystem::Initialize(CoordinateSystem_Parameter& par) { par = CoordinateSystem_Parameter{}; }

// Compares the last three characters case-insensitively: "a.ep" is protected, while ".EP" alone,
// at length 3, is not.
bool CCoordinateSystem::IsProtectedPath(const CString& path) {
  if (path.GetLength() <= 3) return false;
  CString ext = path.Right(3);
  ext.MakeUpper();
  return ext == u".EP";
}

// Dispatches on the extension of m_strFileName. For an enciphered file Read_EP sets m_nEncrypt
// itself, while a plain read clears it only when the read succeeds.
int CCoordinateSystem::Read() {
  const CString path(m_strFileName);
  if (IsProtectedPath(path)) return Read_EP(path);
  if (!Read_SP(path)) return 0;
  m_nEncrypt = 0;
  return 1;
}

int CCoordinateSystem::Save() {
  const CString path(m_strFileName);
  return IsProtectedPath(path) ? Save_EP(path) : Save_SP(path);
}

// Builds the document in the fixed element order that ParsePlainDocument's forward searches depend
// on and returns it as UTF-8 bytes. Only the year, month and day of the limit date are written.
std::string CCoordinateSystem::PlainDocument() const {
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.IntoElem();
  // AddChildElem attaches to the element most recently added at the current level, so each group's
  // children must be added right after the group element.
  xml.AddElem(u"LimitDate");
  xml.AddChildElem(u"Limit_Year", static_cast<int>(m_LimitDate.wYear));
  xml.AddChildElem(u"Limit_Month", static_cast<int>(m_LimitDate.wMonth));
  xml.AddChildElem(u"Limit_Day", static_cast<int>(m_LimitDate.wDay));
  // CoordinateSystem is a sibling of LimitDate inside HEAD, and each group below is a child of
  // CoordinateSystem.
  xml.AddElem(u"CoordinateSystem");
  xml.IntoElem();
  xml.AddElem(u"Ver", u"1.0.1.1");
  const CoordinateSystem_Parameter& p = m_Parameter;
  xml.AddElem(u"Name", p.Name);

  auto num = [&](const char16_t* name, double v) { xml.AddChildElem(name, Number(v)); };
  xml.AddElem(u"CoordinateSystem_EllipsoidParameter");
  xml.AddChildElem(u"Name", p.EllipsoidPar.Name);
  num(u"Axis", p.EllipsoidPar.Axis);
  num(u"ReciprocalofFlatRate", p.EllipsoidPar.ReciprocalofFlatRate);

  const CoordinateSystem_ProjectParameter& pr = p.ProjectPar;
  xml.AddElem(u"CoordinateSystem_ProjectParameter");
  xml.AddChildElem(u"Type", pr.Type);
  num(u"CentralMeridian", pr.CentralMeridian);
  num(u"Tx", pr.Tx);
  num(u"Ty", pr.Ty);
  num(u"TK", pr.TK);
  num(u"ProjectionHeight", pr.ProjectionHeight);
  num(u"ReferenceLongitude", pr.ReferenceLongitude);
  num(u"ReferenceLatitude", pr.ReferenceLatitude);
  num(u"Parallel1", pr.Parallel1);
  num(u"Parallel2", pr.Parallel2);

  const CoordinateSystem_SevenParameter& s = p.SevenPar;
  xml.AddElem(u"CoordinateSystem_SevenParameter");
  xml.AddChildElem(u"Use", s.Use);
  xml.AddChildElem(u"Mode", s.Mode);
  num(u"DX", s.DX);
  num(u"DY", s.DY);
  num(u"DZ", s.DZ);
  num(u"RX", s.RX);
  num(u"RY", s.RY);
  num(u"RZ", s.RZ);
  num(u"K", s.K);

  const CoordinateSystem_FourParameter& f = p.FourPar;
  xml.AddElem(u"CoordinateSystem_FourParameter");
  xml.AddChildElem(u"Use", f.Use);
  num(u"Cx", f.Cx);
  num(u"Cy", f.Cy);
  num(u"Ca", f.Ca);
  num(u"Ck", f.Ck);
  num(u"Orgx", f.Orgx);
  num(u"Orgy", f.Orgy);

  const CoordinateSystem_HeightFittingParameter& h = p.HeightFittingPar;
  xml.AddElem(u"CoordinateSystem_HeightFittingParameter");
  xml.AddChildElem(u"Use", h.Use);
  num(u"a0", h.a0);
  num(u"a1", h.a1);
  num(u"a2", h.a2);
  num(u"a3", h.a3);
  num(u"a4", h.a4);
  num(u"a5", h.a5);
  num(u"x0", h.x0);
  num(u"y0", h.y0);

  const CoordinateSystem_CorrectParameter& c = p.CorrectPar;
  xml.AddElem(u"CoordinateSystem_CorrectParameter");
  xml.AddChildElem(u"Use", c.Use);
  num(u"Dx", c.Dx);
  num(u"Dy", c.Dy);
  num(u"Dh", c.Dh);

  const CoordinateSystem_VerticalBalancingParameter& v = p.VerticalPar;
  xml.AddElem(u"VerticalParameter");
  xml.AddChildElem(u"Use", v.Use);
  xml.AddChildElem(u"Mode", v.Mode);
  num(u"Orgx", v.Orgx);
  num(u"Orgy", v.Orgy);
  num(u"DH", v.DH);
  num(u"NorthSlope", v.NorthSlope);
  num(u"EastSlope", v.EastSlope);

  const CoordinateSystem_GeoidPar& g = p.GeoidPar;
  xml.AddElem(u"GeoidPar");
  xml.AddChildElem(u"Use", g.Use);
  xml.AddChildElem(u"Mode", g.Mode);
  xml.AddChildElem(u"GeoidFile", g.GeoidFile);
  return platform::ToUtf8(xml.GetDoc().str());
}

// Writes the document in clear; returns 0 for a blank path, text CMarkup cannot parse back, or a
// failed save.
int CCoordinateSystem::Save_SP(CString path) {
  if (IsBlank(path)) return 0;
  const std::string doc = PlainDocument();
  CMarkup xml;
  // The UTF-8 text is decoded back into a CMarkup, so the clear file holds the same document that
  // Save_EP enciphers.
  if (!xml.SetDoc(CString::FromUtf8(doc))) return 0;
  return xml.Save(path) ? 1 : 0;
}

// Requires HEAD and, inside it, CoordinateSystem; returns false without changing the object when
// either is missing. LimitDate is optional, and only its year, month and day override the current
// value, while the time fields are kept.
bool CCoordinateSystem::ParsePlainDocument(CMarkup& xml) {
  xml.ResetPos();
  if (!xml.FindElem(u"HEAD")) return false;
  xml.IntoElem();
  SYSTEMTIME date = m_LimitDate;
  if (xml.FindElem(u"LimitDate")) {
    if (xml.FindChildElem(u"Limit_Year")) date.wYear = static_cast<WORD>(_ttoi(xml.GetChildData()));
    if (xml.FindChildElem(u"Limit_Month")) date.wMonth = static_cast<WORD>(_ttoi(xml.GetChildData()));
    if (xml.FindChildElem(u"Limit_Day")) date.wDay = static_cast<WORD>(_ttoi(xml.GetChildData()));
  }
  if (!xml.FindElem(u"CoordinateSystem")) return false;
  xml.IntoElem();
  if (xml.FindElem(u"Ver")) (void)xml.GetData();  // any version reads the same

  // Every element missing from here on leaves its field at the default.
  CoordinateSystem_Parameter p;
  Initialize(p);
  GroupReader r{xml};
  if (xml.FindElem(u"Name")) p.Name = xml.GetData();
  // Groups are searched forward among CoordinateSystem's children, so a group placed before one
  // already found is not seen.
  if (xml.FindElem(u"CoordinateSystem_EllipsoidParameter")) {
    r.Text(u"Name", p.EllipsoidPar.Name);
    r.Double(u"Axis", p.EllipsoidPar.Axis);
    r.Double(u"ReciprocalofFlatRate", p.EllipsoidPar.ReciprocalofFlatRate);
  }
  if (xml.FindElem(u"CoordinateSystem_ProjectParameter")) {
    CoordinateSystem_ProjectParameter& pr = p.ProjectPar;
    r.Int(u"Type", pr.Type);
    r.Double(u"CentralMeridian", pr.CentralMeridian);
    r.Double(u"Tx", pr.Tx);
    r.Double(u"Ty", pr.Ty);
    r.Double(u"TK", pr.TK);
    r.Double(u"ProjectionHeight", pr.ProjectionHeight);
    r.Double(u"ReferenceLongitude", pr.ReferenceLongitude);
    r.Double(u"ReferenceLatitude", pr.ReferenceLatitude);
    r.Double(u"Parallel1", pr.Parallel1);
    r.Double(u"Parallel2", pr.Parallel2);
  }
  if (xml.FindElem(u"CoordinateSystem_SevenParameter")) {
    CoordinateSystem_SevenParameter& s = p.SevenPar;
    r.Int(u"Use", s.Use);
    r.Int(u"Mode", s.Mode);
    r.Double(u"DX", s.DX);
    r.Double(u"DY", s.DY);
    r.Double(u"DZ", s.DZ);
    r.Double(u"RX", s.RX);
    r.Double(u"RY", s.RY);
    r.Double(u"RZ", s.RZ);
    r.Double(u"K", s.K);
  }
  if (xml.FindElem(u"CoordinateSystem_FourParameter")) {
    CoordinateSystem_FourParameter& f = p.FourPar;
    r.Int(u"Use", f.Use);
    r.Double(u"Cx", f.Cx);
    r.Double(u"Cy", f.Cy);
    r.Double(u"Ca", f.Ca);
    r.Double(u"Ck", f.Ck);
    r.Double(u"Orgx", f.Orgx);
    r.Double(u"Orgy", f.Orgy);
  }
  if (xml.FindElem(u"CoordinateSystem_HeightFittingParameter")) {
    CoordinateSystem_HeightFittingParameter& h = p.HeightFittingPar;
    r.Int(u"Use", h.Use);
    r.Double(u"a0", h.a0);
    r.Double(u"a1", h.a1);
    r.Double(u"a2", h.a2);
    r.Double(u"a3", h.a3);
    r.Double(u"a4", h.a4);
    r.Double(u"a5", h.a5);
    r.Double(u"x0", h.x0);
    r.Double(u"y0", h.y0);
  }
  if (xml.FindElem(u"CoordinateSystem_CorrectParameter")) {
    CoordinateSystem_CorrectParameter& c = p.CorrectPar;
    r.Int(u"Use", c.Use);
    r.Double(u"Dx", c.Dx);
    r.Double(u"Dy", c.Dy);
    r.Double(u"Dh", c.Dh);
  }
  if (xml.FindElem(u"VerticalParameter")) {
    CoordinateSystem_VerticalBalancingParameter& v = p.VerticalPar;
    r.Int(u"Use", v.Use);
    r.Int(u"Mode", v.Mode);
    r.Double(u"Orgx", v.Orgx);
    r.Double(u"Orgy", v.Orgy);
    r.Double(u"DH", v.DH);
    r.Double(u"NorthSlope", v.NorthSlope);
    r.Double(u"EastSlope", v.EastSlope);
  }
  if (xml.FindElem(u"GeoidPar")) {
    CoordinateSystem_GeoidPar& g = p.GeoidPar;
    r.Int(u"Use", g.Use);
    r.Int(u"Mode", g.Mode);
    r.Text(u"GeoidFile", g.GeoidFile);
  }
  // Only a readable document changes the object.
  m_LimitDate = date;
  m_Parameter = p;
  return true;
}

// Returns 0 on a blank path, a file CMarkup cannot load, or a document without the required
// elements, leaving the object unchanged in each case.
int CCoordinateSystem::Read_SP(CString path) {
  if (IsBlank(path)) return 0;
  CMarkup xml;
  if (!xml.Load(path)) return 0;
  return ParsePlainDocument(xml) ? 1 : 0;
}

// Writes a 100-byte head, then the body enciphered under m_strPassword. The head is all zero bytes
// when no advanced password is set. Otherwise it is the marker followed by the ordinary password
// in the ANSI code page, cut or padded to 100 bytes and enciphered under m_strPasswordAdvance.
int CCoordinateSystem::Save_EP(CString path) {
  if (IsBlank(path)) return 0;
  // The document never touches the disk in clear.
  const std::string doc = PlainDocument();
  std::vector<char> body(doc.begin(), doc.end());
  const size_t L = body.size();
  // Only L + 100 enciphered bytes are stored while the cipher works on whole 8-byte blocks, so the
  // final block is cut short and does not decipher back. The 100-byte zero tail keeps that block
  // wholly inside the zeros, so the byte at L still deciphers to the zero that ends the text. E.g.
  // L = 1003: 1103 bytes pad to 1104, 1103 are stored, the damaged block is bytes 1096–1103, and
  // byte 1003 reads back as zero.
  body.resize(L + kHeadSize, '\0');

  std::vector<char> head(kHeadSize, '\0');
  if (!m_strPasswordAdvance.IsEmpty()) {
    std::string text(kHeadMarker, kMarkerLength);
    text += platform::ToMultiByte(m_strPassword.str(), CP_ACP);
    text.resize(kHeadSize, '\0');
    std::vector<char> plain(text.begin(), text.end());
    // Padding to 104 completes the last block, but only the first 100 enciphered bytes are kept,
    // so bytes 96–103 do not decipher back. The marker plus the password must fit in the first 96
    // bytes, which leaves at most 84 bytes for the password.
    plain.resize(kHeadSize + 4, '\0');
    std::vector<char> cipher = Cipher(plain, m_strPasswordAdvance, false);
    if (cipher.size() < kHeadSize) return 0;
    std::copy(cipher.begin(), cipher.begin() + kHeadSize, head.begin());
  }
  // Cipher returns an empty vector on failure, which the size check below catches.
  std::vector<char> cipherBody = Cipher(body, m_strPassword, false);
  if (cipherBody.size() < L + kHeadSize) return 0;

  // Written beside the target and renamed over it: a crash leaves the old
  // file or the new one.
  const std::filesystem::path target = platform::MapDevicePath(path.str());
  std::filesystem::path tmp = target;
  tmp += ".saving";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    out.write(head.data(), static_cast<std::streamsize>(kHeadSize));
    out.write(cipherBody.data(), static_cast<std::streamsize>(L + kHeadSize));
    out.flush();
    // flush brings write errors into the stream state before the rename; a failed write removes
    // the partial temporary.
    if (!out) {
      out.close();
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return 0;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, target, ec);
  // A failed rename removes the temporary and leaves the target as it was.
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return 0;
  }
  return 1;
}

// Reads the whole file and deciphers the head with m_strPasswordAdvance. If the head's text begins
// with the marker followed by at least one more character, the rest becomes the body password;
// otherwise m_strPassword is used. A missing file or one shorter than 100 bytes returns 0 without
// changing anything.
int CCoordinateSystem::Read_EP(CString path) {
  if (IsBlank(path)) return 0;
  std::ifstream in(platform::MapDevicePath(path.str()), std::ios::binary);
  if (!in) return 0;
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < kHeadSize) return 0;

  // The head: the marker and the ordinary password under the advanced one.
  CString headPassword;
  bool haveHeadPassword = false;
  {
    std::vector<char> cipher(file.begin(), file.begin() + kHeadSize);
    // Restores the 104-byte block-aligned length that Save_EP enciphered; the 4 missing bytes are
    // zero, so only the last block deciphers wrong.
    cipher.resize(kHeadSize + 4, '\0');
    const std::vector<char> plain = Cipher(cipher, m_strPasswordAdvance, true);
    const char* text = plain.data();
    // The text ends at the first zero byte within the 100, which Save_EP's zero padding supplies.
    const size_t len = strnlen(text, kHeadSize);
    const std::u16string wide = platform::FromMultiByte(std::string_view(text, len), CP_ACP);
    const std::u16string marker(kHeadMarker, kHeadMarker + kMarkerLength);
    // A wrong advanced password, or a head written without one, fails the marker test. The read
    // then falls back to the ordinary password instead of failing.
    if (wide.size() > kMarkerLength && wide.compare(0, kMarkerLength, marker) == 0) {
      headPassword = CString(wide.substr(kMarkerLength));
      haveHeadPassword = true;
    }
  }

  const std::vector<char> body(file.begin() + kHeadSize, file.end());
  // Cleared before the body is tried, so it stays 0 after any later failure.
  m_nEncrypt = 0;
  if (body.empty()) {
    WarnDecipherFailed();
    return 0;
  }
  // The stored body length is not a multiple of 8. Cipher pads it with zeros, and the zero tail
  // written by Save_EP ends the deciphered text at its real length.
  const std::vector<char> plain = Cipher(body, haveHeadPassword ? headPassword : m_strPassword, true);
  const size_t docLength = strnlen(plain.data(), plain.size());
  CMarkup xml;
  const bool ok = xml.SetDoc(CString::FromUtf8(std::string_view(plain.data(), docLength))) &&
                  ParsePlainDocument(xml);
  if (!ok) {
    WarnDecipherFailed();
    return 0;
  }
  // 1 means the body was read under m_strPassword, 0 that the head supplied the password.
  m_nEncrypt = haveHeadPassword ? 0 : 1;
  return 1;
}
