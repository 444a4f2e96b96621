// The data dictionary file (".xdic"): GB2312 XML that the editor writes and
// Quillon's feature collection reads and writes. This is the one reader and
// writer of it; both programs convert their own model to and from these plain
// records, so a file written by either reads the same in the other.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

namespace xdic {

struct MenuSettings {
  std::vector<CString> items;
  CString defaultText;
  int useDefault = 0;
  int allowEdit = 0;
};

struct NumericSettings {
  int decimalDigits = 3;
  int useMin = 0;
  double min = 0.0;
  int useMax = 0;
  double max = 0.0;
  int useDefault = 0;
  double defaultValue = 0.0;
  CString unit;
  int autoIncrease = 0;
  double step = 1.0;
};

struct TextSettings {
  int length = 100;
  int useDefault = 0;
  CString defaultText;
  int autoIncrease = 0;
  int step = 1;
};

// Date (kind 3) and time (kind 4) keep the same three settings.
struct DateTimeSettings {
  int format = 0;
  int autoGetCreate = 1;
  int autoGetUpdate = 0;
};

struct FileSettings {
  CString fileName;
};

struct SeparatorSettings {
  CString defaultText;
  int useDefault = 0;
};

// One entry of a cascading menu: offered at 'step' under the entry of the
// step before whose text equals 'parent'.
struct StepEntry {
  CString parent;
  CString text;
  int step = 0;
};

struct StepMenuSettings {
  std::vector<StepEntry> items;
  int allowEdit = 1;
  int totalStep = 5;
  CString titles[5];
};

enum Kind {
  KindMenu = 0,
  KindNumeric = 1,
  KindText = 2,
  KindDate = 3,
  KindTime = 4,
  KindFile = 5,
  KindSeparator = 6,
  KindStepMenu = 7,
};

// One attribute definition: the head and the settings of its kind (the
// settings of the other kinds stay at their defaults and are not written).
struct Attribute {
  CString name;
  int type = 0;
  CString note;
  int enterCreate = 0;
  int enterUpdate = 0;
  MenuSettings menu;
  NumericSettings numeric;
  TextSettings text;
  DateTimeSettings dateTime;
  FileSettings file;
  SeparatorSettings separator;
  StepMenuSettings stepMenu;
};

struct PointStyle {
  CString fontName = u"Plexaro Default Symbol";
  int index = 0;
  COLORREF color = 13111205;  // RGB 165, 15, 200
  int size = 12;
};

struct LineStyle {
  int style = 0;
  COLORREF color = 4966415;  // RGB 15, 200, 75
  int width = 1;
};

struct PlaneStyle {
  int outlineStyle = 0;
  COLORREF outlineColor = 0xFF00FF;
  int outlineWidth = 1;
  int fillStyle = 0;
  COLORREF fillColor = 0xFFFF00;
};

struct Feature {
  CString name;
  CString note;
  int type = 0;  // 0 point, 1 line, 2 area
  PointStyle point;
  LineStyle line;
  PlaneStyle plane;
  CString label1;
  CString label2;
  std::vector<Attribute> attributes;
};

struct Dictionary {
  CString version;
  CString tip;
  std::vector<Feature> features;
};

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// Reads the file into 'out'. FALSE when the file is missing, unreadable, not
// a well-formed XML document in a byte encoding, or nested beyond any
// dictionary; 'out' is then left as it was. Features beyond 'maxFeatures'
// are ignored.
BOOL Read(const CString& path, Dictionary& out, std::size_t maxFeatures = kNoLimit);

// Writes the whole file through a temporary file renamed over the old one.
// FALSE, with the old file left as it was, when a text has no GB2312 form or
// the file cannot be written.
BOOL Write(const CString& path, const Dictionary& dictionary);

// The document text Write would store, before its conversion to GB2312.
CString ToDocument(const Dictionary& dictionary);

}  // namespace xdic
