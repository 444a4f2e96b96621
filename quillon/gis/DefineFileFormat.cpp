/*
 * Keeps the user's export formats in an XML file: a HEAD element holds DefineFileFormat, which
 * holds a Ver child and one EXPORT_FILE_FORMAT per format with six named children. Load and Save
 * use the same layout. Save writes to the path the last Load remembered.
 */
#include "gis/DefineFileFormat.h"

#include "platform/Markup.h"
#include "platform/Numbers.h"

namespace {

void ReadChild(CMarkup& xml, const char16_t* name, CString& out) {
  if (xml.FindChildElem(name)) out = xml.GetChildData();
}

// A child that is absent leaves the field at its default. Text that is not a number becomes 0.
void ReadChild(CMarkup& xml, const char16_t* name, int& out) {
  if (xml.FindChildElem(name)) out = static_cast<int>(_tcstol(xml.GetChildData(), nullptr, 10));
}

}  // namespace

BOOL CDefineFileFormat::Load(CString path) {
  m_strFilePath = path;
  CMarkup xml;
  // The path is remembered even when this check fails, so a later Save still writes there. The
  // list is cleared only after this check passes.
  if (!xml.Load(path) || !xml.FindElem(u"HEAD") || !xml.FindChildElem(u"DefineFileFormat")) return FALSE;
  xml.IntoElem();
  // The version element is located, but its value is not read.
  xml.FindChildElem(u"Ver");
  m_Formats.RemoveAll();
  while (xml.FindChildElem(u"EXPORT_FILE_FORMAT")) {
    xml.IntoElem();
    ExportFileFormat f;
    ReadChild(xml, u"TableName", f.TableName);
    ReadChild(xml, u"DefineFormat", f.DefineFormat);
    ReadChild(xml, u"ListSeparator", f.ListSeparator);
    ReadChild(xml, u"AngleFormat", f.AngleFormat);
    ReadChild(xml, u"ExtendName", f.ExtendName);
    ReadChild(xml, u"WriteHead", f.WriteHead);
    xml.OutOfElem();
    m_Formats.Add(f);
  }
  return TRUE;
}

BOOL CDefineFileFormat::Save() {
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.AddChildElem(u"DefineFileFormat");
  xml.IntoElem();
  xml.AddChildElem(u"Ver", u"1.0.1.1");
  for (INT_PTR i = 0; i < m_Formats.GetSize(); ++i) {
    const ExportFileFormat& f = m_Formats[i];
    xml.AddChildElem(u"EXPORT_FILE_FORMAT");
    xml.IntoElem();
    xml.AddChildElem(u"TableName", f.TableName);
    xml.AddChildElem(u"DefineFormat", f.DefineFormat);
    // A separator of blanks only would be dropped as layout whitespace on
    // reading: keep it in a character-data section.
    bool blank = !f.ListSeparator.IsEmpty() && CString(f.ListSeparator).Trim().IsEmpty();
    xml.AddChildElem(u"ListSeparator", f.ListSeparator, blank ? CMarkup::MNF_WITHCDATA : 0);
    xml.AddChildElem(u"AngleFormat", f.AngleFormat);
    xml.AddChildElem(u"ExtendName", f.ExtendName);
    xml.AddChildElem(u"WriteHead", f.WriteHead);
    xml.OutOfElem();
  }
  xml.OutOfElem();
  return xml.Save(m_strFilePath) ? TRUE : FALSE;
}
