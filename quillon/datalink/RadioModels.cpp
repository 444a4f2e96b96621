/*
 * Maps a reported radio model text to a family, and a family to its radio-page protocol list or
 * its default-settings entries. It also converts protocol codes to list positions and back.
 * Families are found by substring tests in a fixed order, so the first name that matches wins.
 */
#include "datalink/RadioModels.h"

namespace {

// True when name appears anywhere in the model text; case matters.
bool Has(const CString& model, const char16_t* name) { return model.Find(name) >= 0; }

}  // namespace

RadioPageFamily RadioPageFamilyOf(const CString& model) {
  // The page takes "XDL" only as the whole text, while RadioDefaultFamilyOf accepts it anywhere in
  // the text.
  if (model == _T("XDL")) return RadioPageFamily::Xdl;
  if (Has(model, u"SATEL")) return RadioPageFamily::Satel;
  if (Has(model, u"RM-B1")) return RadioPageFamily::RmB1;
  if (Has(model, u"RM-C1")) return RadioPageFamily::RmC1;
  if (Has(model, u"RM-C2") || Has(model, u"RM-C3")) return RadioPageFamily::RmC23;
  if (Has(model, u"RM-A1") || Has(model, u"RM-A2")) return RadioPageFamily::RmA12;
  return RadioPageFamily::Unknown;
}

std::vector<RadioProtocolEntry> RadioPageProtocols(RadioPageFamily family) {
  switch (family) {
    case RadioPageFamily::Xdl:
      return {{u"SATEL", 0}, {u"PCC-4FSK", 1}, {u"PCC-GMSK", 2}, {u"TrimTalk 450S", 3}, {u"SOUTH", 4}, {u"ZHD", 5}};
    case RadioPageFamily::Satel: return {{u"SATEL", 0}, {u"PCC-4FSK", 1}, {u"PCC-GMSK", 2}, {u"TrimTalk 450S", 3}};
    case RadioPageFamily::RmB1: return {{u"HiTarget 9600", 6}, {u"HiTarget 19200", 7}};
    case RadioPageFamily::RmC1: return {{u"TrimTalk 450S", 3}, {u"SOUTH", 4}};
    case RadioPageFamily::RmC23:
      return {{u"PCC-GMSK", 2}, {u"TrimTalk 450S", 3}, {u"SOUTH", 4}, {u"TrimMask III(19200)", 9}, {u"South 19200", 10}};
    case RadioPageFamily::RmA12: return {{u"TrimTalk 450S", 3}, {u"TrimMask III", 9}};
    case RadioPageFamily::Unknown: break;
  }
  return {};
}

int RadioPageIndexOf(RadioPageFamily family, int code) {
  // For these families the position equals the code, since their lists hold codes 0 to 5 or 0 to 3
  // in order; an unknown model has no list.
  if (family == RadioPageFamily::Xdl || family == RadioPageFamily::Satel || family == RadioPageFamily::Unknown)
    return code;
  const auto entries = RadioPageProtocols(family);
  // Example: RmC23 code 9 sits at position 3, while a code missing from the list, such as 6, comes
  // back as 6.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].code == code) return static_cast<int>(i);
  return code;
}

int RadioPageCodeOf(RadioPageFamily family, int index, int storedCode) {
  if (family == RadioPageFamily::Unknown) return storedCode;
  if (family == RadioPageFamily::Xdl || family == RadioPageFamily::Satel) return index;
  const auto entries = RadioPageProtocols(family);
  // Example: RmB1 position 1 gives code 7; an out-of-range position such as -1 keeps the stored
  // code.
  if (index >= 0 && index < static_cast<int>(entries.size())) return entries[static_cast<size_t>(index)].code;
  return storedCode;
}

RadioDefaultFamily RadioDefaultFamilyOf(const CString& model) {
  if (Has(model, u"SATEL")) return RadioDefaultFamily::Satel;
  if (Has(model, u"XDL")) return RadioDefaultFamily::Xdl;
  if (Has(model, u"MDS") || Has(model, u"RM-A1") || Has(model, u"RM-A2")) return RadioDefaultFamily::MdsA;
  if (Has(model, u"RM-B1")) return RadioDefaultFamily::RmB1;
  if (Has(model, u"RM-C1") || Has(model, u"RM-C2") || Has(model, u"RM-C3")) return RadioDefaultFamily::RmC;
  return RadioDefaultFamily::Unknown;
}

std::vector<RadioDefaultEntry> RadioDefaultEntries(RadioDefaultFamily family) {
  switch (family) {
    case RadioDefaultFamily::Satel:
    case RadioDefaultFamily::MdsA: return {{u"TrimTalk 450S(T)", 3, 'A'}};
    case RadioDefaultFamily::Xdl:
    case RadioDefaultFamily::RmC: return {{u"TrimTalk 450S(T)", 3, 'A'}, {u"SOUTH", 4, 'B'}};
    case RadioDefaultFamily::RmB1: return {{u"ZHD", 6, 'C'}, {u"<HiTarget 19200>", 7, 'C'}};
    case RadioDefaultFamily::Unknown: break;
  }
  return {};
}

int RadioDefaultSelection(RadioDefaultFamily family, int code) {
  switch (family) {
    case RadioDefaultFamily::Satel:
    case RadioDefaultFamily::MdsA: return 0;
    case RadioDefaultFamily::Xdl:
    // Example: Xdl or RmC opens entry 0 for code 3 and entry 1 for any other code; RmB1 opens
    // entry 1 only for code 7.
    case RadioDefaultFamily::RmC: return code == 3 ? 0 : 1;
    case RadioDefaultFamily::RmB1: return code == 7 ? 1 : 0;
    case RadioDefaultFamily::Unknown: break;
  }
  return -1;
}

std::array<double, 8> RadioFrequencyTable(char table) {
  switch (table) {
    case 'B': return {463.125, 464.125, 465.125, 466.125, 463.625, 464.625, 465.625, 466.625};
    case 'C': return {459.325, 459.425, 459.525, 459.625, 459.725, 459.825, 459.925, 460.025};
    // Any table other than 'B' or 'C' gives table A.
    default: return {441, 442, 443, 444, 445, 446, 447, 448};
  }
}

CString RadioFrequencyText(char table, int channel) {
  CString text;
  // Table A prints whole megahertz ("441"), the others three decimals ("463.125"); channel must be
  // 0 to 7.
  text.Format(table == 'A' ? _T("%.0f") : _T("%.3f"), RadioFrequencyTable(table)[static_cast<size_t>(channel)]);
  return text;
}
