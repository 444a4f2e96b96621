/*
 * Supports the dictionary tests with four pieces: whole-file byte I/O, GBK documents built from
 * UTF-16 text, a Python reader run as a separate process, and a text dump of an in-memory
 * CEntityDictionary. ModelDump writes one head line. Then, for each non-null entity, it writes an
 * entity line, a style line for types 0, 1 and 2, a labels line, and one attribute line per
 * attribute, followed by an indented kind line when the attribute's class is recognised. Tests can
 * then compare the model's lines with PythonDump's output for the same file. XmllintAccepts runs
 * xmllint as another process.
 */
#include "GisSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/CodePage.h"
#include "platform/testing/Paths.h"

namespace gistest {

namespace fs = std::filesystem;
using platform::testing::RunCommand;

// Reads the whole file in binary mode. A file that cannot be opened yields an empty string rather
// than an error.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  // trunc replaces any earlier content, and binary mode writes the bytes with no newline
  // translation.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string GbkDocument(const std::u16string& body) {
  // The ASCII declaration with CRLF is prepended as is; only the body goes through CP_GBK.
  return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n" + platform::ToMultiByte(body, CP_GBK);
}

std::string FixtureBytes() {
  // The fixture is stored as UTF-8 in the source tree. It is decoded to UTF-16 and then re-encoded
  // as GBK behind the declaration.
  std::string utf8 = ReadBytes(platform::testing::SourceDir() / "tools/xdic/fixture.xml");
  return GbkDocument(platform::FromUtf8(utf8));
}

CString HostPath(const fs::path& p) { return CString::FromUtf8(p.string()); }

// Single quotes keep paths containing spaces as one shell word.
static std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string PythonDump(const fs::path& file, bool* ok, std::string* error) {
  fs::path script = platform::testing::SourceDir() / "tools/xdic/xdic_reader.py";
  // Python's stderr goes to a file next to the input, named after it with ".err" appended.
  fs::path err = file;
  err += ".err";
  int status = -1;
  std::string out = RunCommand("python3 " + Quote(script.string()) + " " + Quote(file.string()) + " 2>" +
                                   Quote(err.string()),
                               &status);
  *ok = status == 0;
  if (error) *error = ReadBytes(err);
  return *ok ? out : std::string();
}

namespace {

std::string U8(const CString& s) { return s.ToUtf8(); }

// Each call appends "TAG=value", with a space before every pair but the first. For example,
// Line()("A", "1")("B", "2").text is "A=1 B=2".
struct Line {
  std::string text;
  bool first = true;
  Line& operator()(const char* tag, const std::string& v) {
    text += (first ? "" : " ") + std::string(tag) + "=" + v;
    first = false;
    return *this;
  }
  // CString values are written as UTF-8, and integers and bools go through to_string.
  Line& operator()(const char* tag, const CString& v) { return (*this)(tag, U8(v)); }
  Line& operator()(const char* tag, long long v) { return (*this)(tag, std::to_string(v)); }
  Line& Real(const char* tag, double v) {
    CString s;
    // %f always gives six decimals, so 1.5 is written as "1.500000".
    s.Format(u"%f", v);
    return (*this)(tag, s);
  }
};

}  // namespace

std::string ModelDump(const CEntityDictionary& d) {
  std::string out = "head " + Line()("VERSION", d.m_Version)("TIP", d.m_Tip).text + "\n";
  for (INT_PTR i = 0; i < d.m_Entities.GetSize(); ++i) {
    const CEntity* e = d.m_Entities[i];
    // Null entries in the entity list are skipped and produce no lines.
    if (!e) continue;
    out += "entity " +
           Line()("ENTITY_NAME", e->m_Head.EntityName)("ENTITY_NOTE", e->m_Head.Note)("ENTITY_TYPE", e->m_Head.Type)
               .text +
           "\n";
    // Only types 0, 1 and 2 get a style line. Colours are cast to long long so they print as
    // decimal integers.
    if (e->m_Head.Type == 0)
      out += " style " +
             Line()("ENTITY_STYLE_POINT_FONTNAME", e->StylePoint.strFontName)(
                 "ENTITY_STYLE_POINT_INDEX", e->StylePoint.nIndex)("ENITTY_STYLE_POINT_SIZE", e->StylePoint.nSize)(
                 "ENTITY_STYLE_POINT_COLOR", static_cast<long long>(e->StylePoint.clrPoint))
                 .text +
             "\n";
    if (e->m_Head.Type == 1)
      out += " style " +
             Line()("ENTITY_STYLE_LINE_STYLE", e->StyleLine.nStyle)(
                 "ENTITY_STYLE_LINE_COLOR", static_cast<long long>(e->StyleLine.clrLine))("ENTITY_STYLE_LINE_WIDTH",
                                                                                          e->StyleLine.nWidth)
                 .text +
             "\n";
    if (e->m_Head.Type == 2)
      out += " style " +
             Line()("ENTITY_STYLE_PLANE_OUTLINE_STYLE", e->StylePlane.nOutlineStyle)(
                 "ENTITY_STYLE_PLANE_OUTLINE_COLOR", static_cast<long long>(e->StylePlane.clrOutline))(
                 "ENTITY_STYLE_PLANE_OUTLINE_WIDTH", e->StylePlane.nOutlineWidth)(
                 "ENTITY_STYLE_PLANE_FILL_STYLE", e->StylePlane.nFillStyle)(
                 "ENTITY_STYLE_PLANE_FILL_COLOR", static_cast<long long>(e->StylePlane.clrFill))
                 .text +
             "\n";
    out += " labels " + Line()("ENTITY_LABEL1", e->LABEL1)("ENTITY_LABEL2", e->LABEL2).text + "\n";
    for (INT_PTR k = 0; k < e->m_Attributes.GetSize(); ++k) {
      const CEntityAttribute* a = e->m_Attributes[k];
      const AttributeHead& h = a->m_Head;
      out += " attribute " +
             Line()("ATTRIBUTE_NAME", h.ATTRIBUTE_NAME)("ATTRIBUTE_TYPE", h.ATTRIBUTE_TYPE)(
                 "ATTRIBUTE_NOTE", h.ATTRIBUTE_NOTE)("ATTRIBUTE_ENTER_CREATE", h.ATTRIBUTE_ENTER_CREATE)(
                 "ATTRIBUTE_ENTER_UPDATE", h.ATTRIBUTE_ENTER_UPDATE)
                 .text +
             "\n";
      // k2 collects the fields for the attribute's class. The first dynamic_cast that matches
      // decides which fields are written.
      Line k2;
      if (auto* m = dynamic_cast<const CEntityAttribute_Menu*>(a)) {
        CString items;
        for (INT_PTR j = 0; j < m->MENU_ARRAY.GetSize(); ++j) items += m->MENU_ARRAY[j] + u";";
        k2("MENU_ARRAY", items)("MENU_DEFAULT", m->MENU_DEFAULT)("MENU_USEDEFAULT", m->MENU_USEDEFAULT)(
            "MENU_ALLOWEDIT", m->MENU_ALLOWEDIT);
      } else if (auto* n = dynamic_cast<const CEntityAttribute_Numeric*>(a)) {
        k2("NUMERIC_DECIMALDIGITS", n->NUMERIC_DECIMALDIGITS)("NUMERIC_USEMIN", n->NUMERIC_USEMIN)
            .Real("NUMERIC_MIN", n->NUMERIC_MIN)("NUMERIC_USEMAX", n->NUMERIC_USEMAX)
            .Real("NUMERIC_MAX", n->NUMERIC_MAX)("NUMERIC_USEDEFAULT", n->NUMERIC_USEDEFAULT)
            .Real("NUMERIC_DEFAULT", n->NUMERIC_DEFAULT)("NUMERIC_UNIT", n->NUMERIC_UNIT)(
                "NUMERIC_AUTOINCREASE", n->NUMERIC_AUTOINCREASE)
            .Real("NUMERIC_AUTOINCREASE_SETP", n->NUMERIC_AUTOINCREASE_SETP);
      } else if (auto* t = dynamic_cast<const CEntityAttribute_Text*>(a)) {
        k2("TEXT_LENGTH", t->TEXT_LENGTH)("TEXT_USEDEFAULT", t->TEXT_USEDEFAULT)("TEXT_DEFAULT", t->TEXT_DEFAULT)(
            "TEXT_AUTOINCREASE", t->TEXT_AUTOINCREASE)("TEXT_AUTOINCREASE_SETP", t->TEXT_AUTOINCREASE_SETP);
      } else if (auto* dt = dynamic_cast<const CEntityAttribute_DateTime*>(a)) {
        // Dates and times share one class. The tag prefix, DATE_ or TIME_, comes from
        // ATTRIBUTE_TYPE while the members read stay the same.
        bool date = h.ATTRIBUTE_TYPE == ATTRIBUTE_TYPE_DATE;
        k2(date ? "DATE_FORMAT" : "TIME_FORMAT", dt->DATE_FORMAT)(
            date ? "DATE_AUTOGET_CREATE" : "TIME_AUTOGET_CREATE", dt->DATE_AUTOGET_CREATE)(
            date ? "DATE_AUTOGET_UPDATE" : "TIME_AUTOGET_UPDATE", dt->DATE_AUTOGET_UPDATE);
      } else if (auto* f = dynamic_cast<const CEntityAttribute_File*>(a)) {
        k2("FILE_FILENAME", f->FILE_FILENAME);
      } else if (auto* s = dynamic_cast<const CEntityAttribute_Separator*>(a)) {
        k2("SEPARATOR_DEFAULT", s->SEPARATOR_DEFAULT)("SEPARATOR_USEDEFAULT", s->SEPARATOR_USEDEFAULT);
      } else if (auto* c = dynamic_cast<const CEntityAttribute_StepRelationShipMenu*>(a)) {
        // Each menu item adds its own STEPRELATIONSHIPMENU_MENU pair in the form
        // "parent,text,step", so the tag can repeat on one line.
        for (INT_PTR j = 0; j < c->m_Items.GetSize(); ++j) {
          CString s;
          s.Format(u"%s,%s,%d", c->m_Items[j].Parent, c->m_Items[j].Text, c->m_Items[j].Step);
          k2("STEPRELATIONSHIPMENU_MENU", s);
        }
        k2("STEPRELATIONSHIPMENU_ALLOWEDIT", c->STEPRELATIONSHIPMENU_ALLOWEDIT)(
            "STEPRELATIONSHIPMENU_TOTALSTEP", c->STEPRELATIONSHIPMENU_TOTALSTEP);
        const char* titles[] = {"STEPRELATIONSHIPMENU_STEPTITLE1", "STEPRELATIONSHIPMENU_STEPTITLE2",
                                "STEPRELATIONSHIPMENU_STEPTITLE3", "STEPRELATIONSHIPMENU_STEPTITLE4",
                                "STEPRELATIONSHIPMENU_STEPTITLE5"};
        // All five titles are written whatever the total step count is.
        for (int j = 0; j < 5; ++j) k2(titles[j], c->STEPRELATIONSHIPMENU_STEPTITLE[j]);
      } else {
        // An attribute of any other class gets its attribute line but no kind line.
        continue;
      }
      out += "  kind " + k2.text + "\n";
    }
  }
  return out;
}

bool XmllintAccepts(const fs::path& file, std::string* output) {
  // A missing xmllint is reported as a test failure and returns false, so callers need no separate
  // check.
  if (!platform::testing::HaveProgram("xmllint")) {
    ADD_FAILURE() << "xmllint is missing (package libxml2-utils)";
    return false;
  }
  int status = -1;
  // --noout suppresses the document echo, leaving only the diagnostics, which 2>&1 captures into
  // output.
  std::string out = RunCommand("xmllint --noout " + Quote(file.string()) + " 2>&1", &status);
  if (output) *output = out;
  return status == 0;
}

}  // namespace gistest
