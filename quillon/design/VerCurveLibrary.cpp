/*
 * Reads and writes the library's list of profiles, one line per item holding name, path and curve
 * type, each line ending with a comma. Reading replaces Items only after the file text has been
 * read.
 */
#include "design/VerCurveLibrary.h"

#include "design/DesignText.h"
#include "platform/Numbers.h"

BOOL CVerCurveLibrary::ReadFile(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  CString text;
  if (!design::ReadAnsiText(path, text)) return FALSE;
  Items.RemoveAll();
  for (CString line : design::SplitLines(text)) {
    VerCurveLibraryItem item;
    // The name has no comma (entry refuses it) but a folder may: the path is
    // everything between the name and the type.
    if (line.Right(1) == u",") line = line.Left(line.GetLength() - 1);
    const int first = line.Find(u',');
    if (first < 0) {
      item.Name = line;
    } else {
      item.Name = line.Left(first);
      const int last = line.ReverseFind(u',');
      if (last > first) {
        item.FilePath = line.Mid(first + 1, last - first - 1);
        item.CurveType = _ttoi(line.Mid(last + 1));
      } else {
        item.FilePath = line.Mid(first + 1);
      }
    }
    Items.Add(item);
  }
  return TRUE;
}

BOOL CVerCurveLibrary::SaveFile(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  std::string bytes;
  CString line;
  for (INT_PTR i = 0; i < Items.GetSize(); ++i) {
    line.Format(u"%s,%s,%d,\r\n", Items[i].Name, Items[i].FilePath, Items[i].CurveType);
    design::AppendAnsi(bytes, line);
  }
  return design::ReplaceFile(path, bytes) ? TRUE : FALSE;
}
