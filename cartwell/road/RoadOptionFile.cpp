/*
 * Reads and writes a Road_Calculate_Option as a small XML file named after its group. The file
 * nests HEAD, then the group, then Ver and Option, with CalculateMode and Interval as children of
 * Option.
 */
#include "road/RoadOptionFile.h"

#include "platform/Markup.h"
#include "platform/Numbers.h"

namespace cartwell::road {
namespace {
// The path is the folder, a backslash, the group and ".cfg".
CString FilePath(const CString& folder, const char16_t* group) {
  return folder + u"\\" + CString(group) + u".cfg";
}
}  // namespace

// Returns 0 only when the file, HEAD or the group element is missing. A missing Option, or a
// missing child of it, leaves that field of option unchanged and still returns 1.
int ReadRoadOption(const CString& folder, const char16_t* group, Road_Calculate_Option& option) {
  CMarkup xml;
  if (!xml.Load(FilePath(folder, group))) return 0;
  if (!xml.FindElem(u"HEAD")) return 0;
  xml.IntoElem();
  if (!xml.FindElem(group)) return 0;
  xml.IntoElem();
  if (xml.FindElem(u"Ver")) xml.GetData();  // the version is not compared
  if (xml.FindElem(u"Option")) {
    // The child position is reset before each search, so the two children may appear in any order.
    xml.ResetChildPos();
    if (xml.FindChildElem(u"CalculateMode")) option.CalculateMode = _ttoi(xml.GetChildData());
    xml.ResetChildPos();
    if (xml.FindChildElem(u"Interval")) option.Interval = _tstof(xml.GetChildData());
  }
  return 1;
}

// Builds a new document each time, so the saved file holds only these fields and the fixed version
// text.
int SaveRoadOption(const CString& folder, const char16_t* group, const Road_Calculate_Option& option) {
  // Without a configuration folder the file would land in the device's root.
  if (CString(folder).Trim().IsEmpty()) return 0;
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.IntoElem();
  xml.AddElem(group);
  xml.IntoElem();
  xml.AddElem(u"Ver", u"1.0.1.1");
  xml.AddElem(u"Option");
  CString mode, interval;
  mode.Format(u"%d", option.CalculateMode);
  // Interval keeps four decimals, so a value read back can differ from the saved one beyond that.
  interval.Format(u"%.4f", option.Interval);
  xml.AddChildElem(u"CalculateMode", mode);
  xml.AddChildElem(u"Interval", interval);
  return xml.Save(FilePath(folder, group)) ? 1 : 0;
}

}  // namespace cartwell::road
