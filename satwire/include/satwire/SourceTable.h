// The source table of an NTRIP caster (NTRIP 1.0): caster, stream and network
// records, the raw answer text, the download state, the selected stream and
// the file it is kept in.
#pragma once

#include "platform/afx.h"

// One caster (CAS) record; the members follow the order of the semicolon-separated fields NTRIP
// 1.0 gives this record, ending with Miscellaneous.
struct CasterDetails {
  CString Host, Port, Identifier, Operator, NMEA, Country, Latitude, Longitude, FallbackHost, FallbackPort,
      Miscellaneous;
};

// One stream (STR) record, a mount point of the caster; members in the STR field order, Mountpoint
// through Miscellaneous.
struct StreamDetails {
  CString Mountpoint, Identifier, Format, FormatDetails, Carrier, NavSystem, Network, Country, Latitude, Longitude,
      NMEA, Solution, Generator, Compression, Authentication, Charges, Bitrate, Miscellaneous;
};

// One network (NET) record, members in the NET field order.
struct NetworkDetails {
  CString Identifier, Operator, Authentication, Charges, WebNet, WebStream, WebRegister, Miscellaneous;
};

class CSourceTable : public CObject {
 public:
  CSourceTable();
  CSourceTable(const CSourceTable& other);
  CSourceTable operator=(const CSourceTable& other);
  ~CSourceTable() override;

  int ProcessString(CString text);
  int ProcessTimeout();
  void Clear();
  int GetState() const { return m_nState; }
  CString GetState(int) const;
  int GetCasterDetails(CString line, CasterDetails& out);
  int GetStreamDetails(CString line, StreamDetails& out);
  int GetNetworkDetails(CString line, NetworkDetails& out);
  int Save();
  int Read();
  CString GetCurrentMountPoint() const;
  void SetFileName(CString path) { m_strFileName = path; }
  int SetMountPoint(CString name);

  // Read-only views.
  const CString& GetRawText() const { return m_strSourceTable; }
  const CArray<CasterDetails, CasterDetails>& GetCasters() const { return m_arrCaster; }
  const CArray<NetworkDetails, NetworkDetails>& GetNetworks() const { return m_arrNetwork; }

  // Public, so callers reach the stream list directly, while casters and networks are exposed only
  // read-only through GetCasters and GetNetworks.
  int m_nCurrentStream;
  CArray<StreamDetails, StreamDetails> m_arrStream;

 private:
  void CopyFrom(const CSourceTable& other);

  // The answer text itself, returned unchanged by GetRawText.
  CString m_strSourceTable;
  int m_nState;
  int m_nTimeoutCount;
  CString m_strFileName;
  CArray<CasterDetails, CasterDetails> m_arrCaster;
  CArray<NetworkDetails, NetworkDetails> m_arrNetwork;
};
