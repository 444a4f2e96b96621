// The receiver's internal radio modules: which protocols each model speaks on
// the radio page, and which protocol and default frequency table its default
// settings offer. A model is known by a name its reported text contains
// ("XDL" only when the text is exactly that on the radio page).
#pragma once

#include <array>
#include <vector>

#include "platform/afx.h"

// The families the radio page tells apart, tested in this order.
enum class RadioPageFamily { Xdl, Satel, RmB1, RmC1, RmC23, RmA12, Unknown };
// The families of the default settings, tested in this order.
enum class RadioDefaultFamily { Satel, Xdl, MdsA, RmB1, RmC, Unknown };

struct RadioProtocolEntry {
  const char16_t* text;
  int code;
};

struct RadioDefaultEntry {
  const char16_t* text;
  int code;
  char table;  // 'A', 'B' or 'C'
};

RadioPageFamily RadioPageFamilyOf(const CString& model);
// The protocol list of the radio page; empty for an unknown model (the
// page shows the resource's list, disabled).
std::vector<RadioProtocolEntry> RadioPageProtocols(RadioPageFamily family);
// Code → list index (an unmapped code stays as it is) and back; an unknown
// model keeps the stored code.
int RadioPageIndexOf(RadioPageFamily family, int code);
int RadioPageCodeOf(RadioPageFamily family, int index, int storedCode);

RadioDefaultFamily RadioDefaultFamilyOf(const CString& model);
std::vector<RadioDefaultEntry> RadioDefaultEntries(RadioDefaultFamily family);
// The entry opened for the record's code; -1 for an unknown model.
int RadioDefaultSelection(RadioDefaultFamily family, int code);
// The eight channel frequencies (MHz) of table 'A', 'B' or 'C'.
std::array<double, 8> RadioFrequencyTable(char table);
// A table's frequencies as the default settings show them ("441", "463.125").
CString RadioFrequencyText(char table, int channel);
