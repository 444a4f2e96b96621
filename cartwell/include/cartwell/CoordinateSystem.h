// One coordinate system with its file: plain XML, or the password-protected
// ".EP" form (a 100-byte head that carries the ordinary password under the
// advanced one, then the XML document under the ordinary password).
#pragma once

#include <string>

#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/Collections.h"
#include "platform/Types.h"

class CMarkup;

class CCoordinateSystem : public CObject {
 public:
  CCoordinateSystem();
  virtual ~CCoordinateSystem();

  void Initialize();
  void Initialize(CoordinateSystem_Parameter& par);

  void SetFileName(CString path) { m_strFileName = path; }
  CString GetFileName() const { return m_strFileName; }

  int Read();
  int Read_EP(CString path);
  int Read_SP(CString path);
  int Save();
  int Save_EP(CString path);
  int Save_SP(CString path);

  CoordinateSystem_Parameter GetCoordinateSystemPar() const { return m_Parameter; }
  void SetCoordinateSystemPar(CoordinateSystem_Parameter par) { m_Parameter = par; }
  void SetPassword(CString password) { m_strPassword = password; }
  CString GetPassword() const { return m_strPassword; }
  void SetPassword_Advance(CString password) { m_strPasswordAdvance = password; }
  CString GetPassword_Advance() const { return m_strPasswordAdvance; }
  void SetEncrypt(int encrypt) { m_nEncrypt = encrypt; }
  int IsEncrypt() const { return m_nEncrypt; }
  void SetLimitDate(SYSTEMTIME date) { m_LimitDate = date; }
  SYSTEMTIME GetLimitDate() const { return m_LimitDate; }

  // Fixed text at the start of a deciphered head. Files made by another
  // implementation (another marker) open only with the ordinary password.
  static constexpr const char kHeadMarker[] = "CWCSHEAD0101";

 private:
  static bool IsProtectedPath(const CString& path);
  // The plain-form document as written to disk (UTF-8).
  std::string PlainDocument() const;
  // Reads a plain-form document into date and parameters; both stay as they
  // were unless the document is readable.
  bool ParsePlainDocument(CMarkup& xml);

  CString m_strFileName;
  CString m_strPassword;
  CString m_strPasswordAdvance;
  CoordinateSystem_Parameter m_Parameter;
  SYSTEMTIME m_LimitDate{};
  int m_nEncrypt = 0;
};
