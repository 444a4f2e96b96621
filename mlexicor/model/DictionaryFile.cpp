#include "model/DictionaryFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/Markup.h"
#include "platform/Numbers.h"

namespace xdic {

namespace {

// A dictionary is six levels deep; a file nested far deeper is no
// dictionary and would only cost memory and time.
constexpr int kMaxDepth = 64;

// Both reading and writing index this table directly by attribute type, so its order must follow
// the Kind values from KindMenu to KindStepMenu.
const char16_t* const kStyleBlocks[] = {
    u"ATTRIBUTE_STYLE_MENU",      u"ATTRIBUTE_STYLE_NUMERIC",
    u"ATTRIBUTE_STYLE_TEXT",      u"ATTRIBUTE_STYLE_DATE",
    u"ATTRIBUTE_STYLE_TIME",      u"ATTRIBUTE_STYLE_FILE",
    u"ATTRIBUTE_STYLE_SEPARATOR", u"ATTRIBUTE_STYLE_STEPRELATIONSHIPMENU",
};

// Read and written by index 0 to 4 into stepMenu.titles.
const char16_t* const kStepTitles[] = {
    u"STEPRELATIONSHIPMENU_STEPTITLE1", u"STEPRELATIONSHIPMENU_STEPTITLE2", u"STEPRELATIONSHIPMENU_STEPTITLE3",
    u"STEPRELATIONSHIPMENU_STEPTITLE4", u"STEPRELATIONSHIPMENU_STEPTITLE5",
};

// The file must be 8-bit text: the declaration names GB2312, and a wide
// file would otherwise be read as a different document than either program
// writes.
bool IsByteText(const std::string& bytes) {
  if (bytes.size() >= 2) {
    unsigned char a = static_cast<unsigned char>(bytes[0]), b = static_cast<unsigned char>(bytes[1]);
    // A UTF-16 byte-order mark in either byte order rejects the file.
    if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF)) return false;
  }
  // Any NUL byte rejects the file, which also catches UTF-16 text without a mark.
  return bytes.find('\0') == std::string::npos;
}

// Nesting depth of the markup, counted on the raw bytes (GBK trail bytes
// never take the values of '<', '>' or '/').
bool NestingWithin(const std::string& s, int limit) {
  // depth counts open tags minus close tags. For "<a><b/></a>", b is self-closing and adds
  // nothing, so the deepest level is 1.
  int depth = 0;
  size_t i = 0;
  const size_t n = s.size();
  auto skipPast = [&](const char* end) {
    size_t p = s.find(end, i);
    i = p == std::string::npos ? n : p + std::char_traits<char>::length(end);
  };
  while (i < n) {
    size_t lt = s.find('<', i);
    if (lt == std::string::npos) break;
    i = lt + 1;
    if (i >= n) break;
    // Comments, CDATA sections and declarations are skipped whole, so a '<' inside them is never
    // counted.
    if (s.compare(i, 3, "!--") == 0) {
      skipPast("-->");
    } else if (s.compare(i, 8, "![CDATA[") == 0) {
      skipPast("]]>");
    } else if (s[i] == '?' || s[i] == '!') {
      skipPast(">");
    } else if (s[i] == '/') {
      --depth;
      skipPast(">");
    } else {
      size_t gt = s.find('>', i);
      // A tag with no '>' ends the scan with success, and CMarkup's Load then judges the text.
      if (gt == std::string::npos) break;
      // A '/' just before '>' marks an empty element that opens no level. With the limit at 64,
      // the 65th open level fails.
      if (s[gt - 1] != '/' && ++depth > limit) return false;
      i = gt + 1;
    }
  }
  return true;
}

// Every occurrence of the element from the current position on is read in
// turn; the last one counts.
template <class Fn>
bool ForEach(CMarkup& xml, const char16_t* name, Fn fn) {
  // The return value tells whether any occurrence was found; callers use it to decide whether a
  // block existed.
  bool found = false;
  while (xml.FindElem(name)) {
    found = true;
    fn(xml);
  }
  return found;
}

void ReadText(CMarkup& xml, const char16_t* name, CString& out) {
  // If the element is absent, out keeps the value it already had.
  ForEach(xml, name, [&](CMarkup& x) { out = x.GetData(); });
}

void ReadInt(CMarkup& xml, const char16_t* name, int& out) {
  // _ttoi turns text that is not a number into 0.
  ForEach(xml, name, [&](CMarkup& x) { out = _ttoi(x.GetData()); });
}

void ReadColor(CMarkup& xml, const char16_t* name, COLORREF& out) {
  ForEach(xml, name, [&](CMarkup& x) { out = static_cast<COLORREF>(_ttoi(x.GetData())); });
}

void ReadReal(CMarkup& xml, const char16_t* name, double& out) {
  ForEach(xml, name, [&](CMarkup& x) { out = _tstof(x.GetData()); });
}

// Enters each occurrence of a block and reads its children.
template <class Fn>
bool ForEachBlock(CMarkup& xml, const char16_t* name, Fn fn) {
  // Every IntoElem is matched by an OutOfElem, so the next sibling search resumes after this
  // block.
  return ForEach(xml, name, [&](CMarkup& x) {
    x.IntoElem();
    fn(x);
    x.OutOfElem();
  });
}

// "A;B;C;" holds three items; text after the last ";" is no item.
void AppendMenuItems(const CString& text, std::vector<CString>& items) {
  // "A;;B;" yields "A", "", "B", and "A;B" yields only "A". Items are appended, so repeated
  // MENU_ARRAY elements add up.
  int start = 0;
  for (int semi = text.Find(u';'); semi >= 0; semi = text.Find(u';', start)) {
    items.push_back(text.Mid(start, semi - start));
    start = semi + 1;
  }
}

// "p,t,3" gives parent "p", text "t" and step 3, and fields after a third comma are ignored. "p"
// alone sets only the parent, and "p,t" leaves step at StepEntry's default.
StepEntry ParseStepEntry(const CString& text) {
  StepEntry e;
  int c1 = text.Find(u',');
  if (c1 < 0) {
    e.parent = text;
    return e;
  }
  e.parent = text.Left(c1);
  int c2 = text.Find(u',', c1 + 1);
  if (c2 < 0) {
    e.text = text.Mid(c1 + 1);
    return e;
  }
  e.text = text.Mid(c1 + 1, c2 - c1 - 1);
  int c3 = text.Find(u',', c2 + 1);
  e.step = _ttoi(c3 < 0 ? text.Mid(c2 + 1) : text.Mid(c2 + 1, c3 - c2 - 1));
  return e;
}

void ReadKind(CMarkup& xml, Attribute& a) {
  switch (a.type) {
    case KindMenu:
      // Each STEPRELATIONSHIPMENU_MENU element adds one entry in the order it appears.
      ForEach(xml, u"MENU_ARRAY", [&](CMarkup& x) { AppendMenuItems(x.GetData(), a.menu.items); });
      ReadText(xml, u"MENU_DEFAULT", a.menu.defaultText);
      ReadInt(xml, u"MENU_USEDEFAULT", a.menu.useDefault);
      ReadInt(xml, u"MENU_ALLOWEDIT", a.menu.allowEdit);
      break;
    case KindNumeric:
      ReadInt(xml, u"NUMERIC_DECIMALDIGITS", a.numeric.decimalDigits);
      ReadInt(xml, u"NUMERIC_USEMIN", a.numeric.useMin);
      ReadReal(xml, u"NUMERIC_MIN", a.numeric.min);
      ReadInt(xml, u"NUMERIC_USEMAX", a.numeric.useMax);
      ReadReal(xml, u"NUMERIC_MAX", a.numeric.max);
      ReadInt(xml, u"NUMERIC_USEDEFAULT", a.numeric.useDefault);
      ReadReal(xml, u"NUMERIC_DEFAULT", a.numeric.defaultValue);
      ReadText(xml, u"NUMERIC_UNIT", a.numeric.unit);
      ReadInt(xml, u"NUMERIC_AUTOINCREASE", a.numeric.autoIncrease);
      ReadReal(xml, u"NUMERIC_AUTOINCREASE_SETP", a.numeric.step);
      break;
    case KindText:
      ReadInt(xml, u"TEXT_LENGTH", a.text.length);
      ReadInt(xml, u"TEXT_USEDEFAULT", a.text.useDefault);
      ReadText(xml, u"TEXT_DEFAULT", a.text.defaultText);
      ReadInt(xml, u"TEXT_AUTOINCREASE", a.text.autoIncrease);
      ReadInt(xml, u"TEXT_AUTOINCREASE_SETP", a.text.step);
      break;
    case KindDate:
      ReadInt(xml, u"DATE_FORMAT", a.dateTime.format);
      ReadInt(xml, u"DATE_AUTOGET_CREATE", a.dateTime.autoGetCreate);
      ReadInt(xml, u"DATE_AUTOGET_UPDATE", a.dateTime.autoGetUpdate);
      break;
    case KindTime:
      ReadInt(xml, u"TIME_FORMAT", a.dateTime.format);
      ReadInt(xml, u"TIME_AUTOGET_CREATE", a.dateTime.autoGetCreate);
      ReadInt(xml, u"TIME_AUTOGET_UPDATE", a.dateTime.autoGetUpdate);
      break;
    case KindFile:
      ReadText(xml, u"FILE_FILENAME", a.file.fileName);
      break;
    case KindSeparator:
      ReadText(xml, u"SEPARATOR_DEFAULT", a.separator.defaultText);
      ReadInt(xml, u"SEPARATOR_USEDEFAULT", a.separator.useDefault);
      break;
    case KindStepMenu:
      ForEach(xml, u"STEPRELATIONSHIPMENU_MENU",
              [&](CMarkup& x) { a.stepMenu.items.push_back(ParseStepEntry(x.GetData())); });
      ReadInt(xml, u"STEPRELATIONSHIPMENU_ALLOWEDIT", a.stepMenu.allowEdit);
      ReadInt(xml, u"STEPRELATIONSHIPMENU_TOTALSTEP", a.stepMenu.totalStep);
      // Exactly five titles are read, whichever of them the file holds.
      for (int i = 0; i < 5; ++i) ReadText(xml, kStepTitles[i], a.stepMenu.titles[i]);
      break;
    default:
      break;
  }
}

void ReadAttributes(CMarkup& xml, std::vector<Attribute>& out) {
  // An attribute is kept only if its type is in range and at least one matching style block
  // exists. Otherwise it is dropped with no error.
  ForEachBlock(xml, u"ATTRIBUTE", [&](CMarkup& x) {
    // A missing type or entry mode reads as 0, whatever the ATTRIBUTE
    // before held.
    Attribute a;
    a.type = 0;
    ReadText(x, u"ATTRIBUTE_NAME", a.name);
    ReadInt(x, u"ATTRIBUTE_TYPE", a.type);
    ReadText(x, u"ATTRIBUTE_NOTE", a.note);
    ReadInt(x, u"ATTRIBUTE_ENTER_CREATE", a.enterCreate);
    ReadInt(x, u"ATTRIBUTE_ENTER_UPDATE", a.enterUpdate);
    // Returning here skips only this ATTRIBUTE; the loop goes on with the next one.
    if (a.type < KindMenu || a.type > KindStepMenu) return;
    // A style block given twice still makes one attribute: the later
    // values count, list items append.
    if (ForEachBlock(x, kStyleBlocks[a.type], [&](CMarkup& b) { ReadKind(b, a); })) out.push_back(std::move(a));
  });
}

// Names are read in the same order WriteFeature writes them, because each search starts from where
// the previous one stopped. Types other than 0, 1 and 2 have no style block.
void ReadFeature(CMarkup& xml, Feature& f) {
  ReadText(xml, u"ENTITY_NAME", f.name);
  ReadText(xml, u"ENTITY_NOTE", f.note);
  ReadInt(xml, u"ENTITY_TYPE", f.type);
  switch (f.type) {
    case 0:
      ForEachBlock(xml, u"ENTITY_STYLE_POINT", [&](CMarkup& b) {
        ReadText(b, u"ENTITY_STYLE_POINT_FONTNAME", f.point.fontName);
        ReadInt(b, u"ENTITY_STYLE_POINT_INDEX", f.point.index);
        ReadInt(b, u"ENITTY_STYLE_POINT_SIZE", f.point.size);
        ReadColor(b, u"ENTITY_STYLE_POINT_COLOR", f.point.color);
      });
      break;
    case 1:
      ForEachBlock(xml, u"ENTITY_STYLE_LINE", [&](CMarkup& b) {
        ReadInt(b, u"ENTITY_STYLE_LINE_STYLE", f.line.style);
        ReadColor(b, u"ENTITY_STYLE_LINE_COLOR", f.line.color);
        ReadInt(b, u"ENTITY_STYLE_LINE_WIDTH", f.line.width);
      });
      break;
    case 2:
      ForEachBlock(xml, u"ENTITY_STYLE_PLANE", [&](CMarkup& b) {
        ReadInt(b, u"ENTITY_STYLE_PLANE_OUTLINE_STYLE", f.plane.outlineStyle);
        ReadColor(b, u"ENTITY_STYLE_PLANE_OUTLINE_COLOR", f.plane.outlineColor);
        ReadInt(b, u"ENTITY_STYLE_PLANE_OUTLINE_WIDTH", f.plane.outlineWidth);
        ReadInt(b, u"ENTITY_STYLE_PLANE_FILL_STYLE", f.plane.fillStyle);
        ReadColor(b, u"ENTITY_STYLE_PLANE_FILL_COLOR", f.plane.fillColor);
      });
      break;
    default:
      break;
  }
  ReadText(xml, u"ENTITY_LABEL1", f.label1);
  ReadText(xml, u"ENTITY_LABEL2", f.label2);
  // Attributes from every ATTRIBUTELIST are appended to the same vector.
  ForEachBlock(xml, u"ATTRIBUTELIST", [&](CMarkup& b) { ReadAttributes(b, f.attributes); });
}

// long long holds every COLORREF value, so colours print without a sign.
void AddInt(CMarkup& xml, const char16_t* name, long long v) {
  CString s;
  s.Format(u"%lld", v);
  xml.AddElem(name, s);
}

void AddReal(CMarkup& xml, const char16_t* name, double v) {
  CString s;
  // "%f" gives six decimals, for example 2.5 becomes "2.500000", which _tstof reads back.
  s.Format(u"%f", v);
  xml.AddElem(name, s);
}

void WriteKind(CMarkup& xml, const Attribute& a) {
  switch (a.type) {
    case KindMenu: {
      CString items;
      // Each item is followed by ";", so "A" and "B" are written as "A;B;", which AppendMenuItems
      // reads back as two items.
      for (const CString& item : a.menu.items) items += item + u";";
      xml.AddElem(u"MENU_ARRAY", items);
      xml.AddElem(u"MENU_DEFAULT", a.menu.defaultText);
      AddInt(xml, u"MENU_USEDEFAULT", a.menu.useDefault);
      AddInt(xml, u"MENU_ALLOWEDIT", a.menu.allowEdit);
      break;
    }
    case KindNumeric:
      AddInt(xml, u"NUMERIC_DECIMALDIGITS", a.numeric.decimalDigits);
      AddInt(xml, u"NUMERIC_USEMIN", a.numeric.useMin);
      AddReal(xml, u"NUMERIC_MIN", a.numeric.min);
      AddInt(xml, u"NUMERIC_USEMAX", a.numeric.useMax);
      AddReal(xml, u"NUMERIC_MAX", a.numeric.max);
      AddInt(xml, u"NUMERIC_USEDEFAULT", a.numeric.useDefault);
      AddReal(xml, u"NUMERIC_DEFAULT", a.numeric.defaultValue);
      xml.AddElem(u"NUMERIC_UNIT", a.numeric.unit);
      AddInt(xml, u"NUMERIC_AUTOINCREASE", a.numeric.autoIncrease);
      AddReal(xml, u"NUMERIC_AUTOINCREASE_SETP", a.numeric.step);
      break;
    case KindText:
      AddInt(xml, u"TEXT_LENGTH", a.text.length);
      AddInt(xml, u"TEXT_USEDEFAULT", a.text.useDefault);
      xml.AddElem(u"TEXT_DEFAULT", a.text.defaultText);
      AddInt(xml, u"TEXT_AUTOINCREASE", a.text.autoIncrease);
      AddInt(xml, u"TEXT_AUTOINCREASE_SETP", a.text.step);
      break;
    case KindDate:
      AddInt(xml, u"DATE_FORMAT", a.dateTime.format);
      AddInt(xml, u"DATE_AUTOGET_CREATE", a.dateTime.autoGetCreate);
      AddInt(xml, u"DATE_AUTOGET_UPDATE", a.dateTime.autoGetUpdate);
      break;
    case KindTime:
      AddInt(xml, u"TIME_FORMAT", a.dateTime.format);
      AddInt(xml, u"TIME_AUTOGET_CREATE", a.dateTime.autoGetCreate);
      AddInt(xml, u"TIME_AUTOGET_UPDATE", a.dateTime.autoGetUpdate);
      break;
    case KindFile:
      xml.AddElem(u"FILE_FILENAME", a.file.fileName);
      break;
    case KindSeparator:
      xml.AddElem(u"SEPARATOR_DEFAULT", a.separator.defaultText);
      AddInt(xml, u"SEPARATOR_USEDEFAULT", a.separator.useDefault);
      break;
    case KindStepMenu:
      for (const StepEntry& e : a.stepMenu.items) {
        CString s;
        // Written as "parent,text,step", the shape ParseStepEntry splits.
        s.Format(u"%s,%s,%d", e.parent, e.text, e.step);
        xml.AddElem(u"STEPRELATIONSHIPMENU_MENU", s);
      }
      AddInt(xml, u"STEPRELATIONSHIPMENU_ALLOWEDIT", a.stepMenu.allowEdit);
      AddInt(xml, u"STEPRELATIONSHIPMENU_TOTALSTEP", a.stepMenu.totalStep);
      for (int i = 0; i < 5; ++i) xml.AddElem(kStepTitles[i], a.stepMenu.titles[i]);
      break;
    default:
      break;
  }
}

void WriteFeature(CMarkup& xml, const Feature& f) {
  xml.AddElem(u"ENTITY");
  xml.IntoElem();
  xml.AddElem(u"ENTITY_NAME", f.name);
  xml.AddElem(u"ENTITY_NOTE", f.note);
  AddInt(xml, u"ENTITY_TYPE", f.type);
  switch (f.type) {
    case 0:
      xml.AddElem(u"ENTITY_STYLE_POINT");
      xml.IntoElem();
      xml.AddElem(u"ENTITY_STYLE_POINT_FONTNAME", f.point.fontName);
      AddInt(xml, u"ENTITY_STYLE_POINT_INDEX", f.point.index);
      AddInt(xml, u"ENITTY_STYLE_POINT_SIZE", f.point.size);
      AddInt(xml, u"ENTITY_STYLE_POINT_COLOR", f.point.color);
      xml.OutOfElem();
      break;
    case 1:
      xml.AddElem(u"ENTITY_STYLE_LINE");
      xml.IntoElem();
      AddInt(xml, u"ENTITY_STYLE_LINE_STYLE", f.line.style);
      AddInt(xml, u"ENTITY_STYLE_LINE_COLOR", f.line.color);
      AddInt(xml, u"ENTITY_STYLE_LINE_WIDTH", f.line.width);
      xml.OutOfElem();
      break;
    case 2:
      xml.AddElem(u"ENTITY_STYLE_PLANE");
      xml.IntoElem();
      AddInt(xml, u"ENTITY_STYLE_PLANE_OUTLINE_STYLE", f.plane.outlineStyle);
      AddInt(xml, u"ENTITY_STYLE_PLANE_OUTLINE_COLOR", f.plane.outlineColor);
      AddInt(xml, u"ENTITY_STYLE_PLANE_OUTLINE_WIDTH", f.plane.outlineWidth);
      AddInt(xml, u"ENTITY_STYLE_PLANE_FILL_STYLE", f.plane.fillStyle);
      AddInt(xml, u"ENTITY_STYLE_PLANE_FILL_COLOR", f.plane.fillColor);
      xml.OutOfElem();
      break;
    default:
      break;
  }
  xml.AddElem(u"ENTITY_LABEL1", f.label1);
  xml.AddElem(u"ENTITY_LABEL2", f.label2);
  xml.AddElem(u"ATTRIBUTELIST");
  xml.IntoElem();
  // Attributes outside the type range are written without a style block, and Read then drops them.
  for (const Attribute& a : f.attributes) {
    xml.AddElem(u"ATTRIBUTE");
    xml.IntoElem();
    xml.AddElem(u"ATTRIBUTE_NAME", a.name);
    AddInt(xml, u"ATTRIBUTE_TYPE", a.type);
    xml.AddElem(u"ATTRIBUTE_NOTE", a.note);
    AddInt(xml, u"ATTRIBUTE_ENTER_CREATE", a.enterCreate);
    AddInt(xml, u"ATTRIBUTE_ENTER_UPDATE", a.enterUpdate);
    if (a.type >= KindMenu && a.type <= KindStepMenu) {
      xml.AddElem(kStyleBlocks[a.type]);
      xml.IntoElem();
      WriteKind(xml, a);
      xml.OutOfElem();
    }
    xml.OutOfElem();
  }
  // Leaves ATTRIBUTELIST and then ENTITY, so the next feature is added as a sibling ENTITY.
  xml.OutOfElem();
  xml.OutOfElem();
}

void Build(CMarkup& xml, const Dictionary& d) {
  // The declaration is set as the document's start, and AddElem then adds the root after it.
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n");
  xml.AddElem(u"LEXICOR");
  xml.IntoElem();
  xml.AddElem(u"HEAD");
  xml.IntoElem();
  xml.AddElem(u"VERSION", d.version);
  xml.AddElem(u"TIP", d.tip);
  xml.OutOfElem();
  for (const Feature& f : d.features) WriteFeature(xml, f);
  xml.OutOfElem();
}

}  // namespace

// Returns FALSE on any failure, and out is replaced only at the end, so a failed read leaves it
// untouched. maxFeatures caps how many ENTITY elements are read.
BOOL Read(const CString& path, Dictionary& out, std::size_t maxFeatures) {
  std::string bytes;
  {
    // The byte checks read the mapped host path, while CMarkup loads the path as given.
    const auto host = platform::MapDevicePath(path.GetString());
    // A folder opens as a stream but fails on the first read.
    std::error_code error;
    // The error_code overload reports a missing path as false without throwing.
    if (!std::filesystem::is_regular_file(host, error)) return FALSE;
    std::ifstream in(host, std::ios::binary);
    if (!in) return FALSE;
    try {
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      return FALSE;
    }
    if (in.bad()) return FALSE;
  }
  // The raw bytes are checked before parsing, so an over-deep or wide file never reaches CMarkup.
  if (!IsByteText(bytes) || !NestingWithin(bytes, kMaxDepth)) return FALSE;
  CMarkup xml;
  // FindElem with no name accepts any root element, whatever its name.
  if (!xml.Load(path) || !xml.FindElem()) return FALSE;

  Dictionary d;
  xml.IntoElem();
  ForEachBlock(xml, u"HEAD", [&](CMarkup& x) {
    ReadText(x, u"VERSION", d.version);
    ReadText(x, u"TIP", d.tip);
  });
  // The features follow the last HEAD; the search goes on from there.
  while (d.features.size() < maxFeatures && xml.FindElem(u"ENTITY")) {
    Feature f;
    xml.IntoElem();
    ReadFeature(xml, f);
    xml.OutOfElem();
    d.features.push_back(std::move(f));
  }
  out = std::move(d);
  return TRUE;
}

// Builds the text only; there is no GBK check and nothing is saved.
CString ToDocument(const Dictionary& dictionary) {
  CMarkup xml;
  Build(xml, dictionary);
  return xml.GetDoc();
}

BOOL Write(const CString& path, const Dictionary& dictionary) {
  CMarkup xml;
  Build(xml, dictionary);
  // The conversion would put '?' for what GB2312 cannot hold: refuse
  // rather than store a changed text.
  bool lost = false;
  // Only the lost flag is used; the converted bytes are discarded.
  platform::ToMultiByte(xml.GetDoc().str(), CP_GBK, &lost);
  if (lost) return FALSE;
  return xml.Save(path) ? TRUE : FALSE;
}

}  // namespace xdic
