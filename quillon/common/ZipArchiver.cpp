/*
 * Wraps a minizip handle for writing deflated archives. Open creates the file, AddFile and
 * AddFolder add entries through AddEntry, and Close finishes the archive; the destructor also
 * closes it. AddFolder walks a folder recursively in sorted name order, adding an entry with a
 * trailing slash for each sub-folder before its contents. Disk paths are mapped with
 * MapDevicePath, and archive names use '/'.
 */
#include "common/ZipArchiver.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/DevicePath.h"

namespace {

// Both separators count: "a/b\c.txt" gives "c.txt", and a path without a separator is returned
// whole.
CString LastComponent(CString path) {
  path.Replace(u'/', u'\\');
  int slash = path.ReverseFind(u'\\');
  return slash < 0 ? path : path.Mid(slash + 1);
}

}  // namespace

BOOL CZipArchiver::Open(CString path) {
  // An archive that is already open is finished first, and its result is discarded.
  Close();
  std::filesystem::path host = platform::MapDevicePath(path);
  m_Zip = zipOpen(host.string().c_str(), APPEND_STATUS_CREATE);
  return m_Zip != nullptr;
}

BOOL CZipArchiver::Close() {
  if (!m_Zip) return FALSE;
  const int result = zipClose(static_cast<zipFile>(m_Zip), nullptr);
  m_Zip = nullptr;
  return result == ZIP_OK;
}

BOOL CZipArchiver::AddEntry(const CString& entryName, const CString* sourcePath) {
  if (!m_Zip) return FALSE;
  zipFile zf = static_cast<zipFile>(m_Zip);
  // minizip takes narrow names, so the entry name is converted to ANSI.
  std::string name = entryName.ToAnsi();
  zip_fileinfo info;
  // A zeroed zip_fileinfo gives the entry zero time and attribute fields.
  std::memset(&info, 0, sizeof info);
  std::ifstream in;
  // The source is opened before the entry, so an unreadable file adds no entry.
  if (sourcePath) {
    in.open(platform::MapDevicePath(*sourcePath), std::ios::binary);
    if (!in) return FALSE;
  }
  if (zipOpenNewFileInZip(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION) != ZIP_OK)
    return FALSE;
  BOOL ok = TRUE;
  if (sourcePath) {
    // The file is copied in 100 KB pieces rather than read whole.
    std::vector<char> chunk(102400);
    while (in) {
      in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      std::streamsize got = in.gcount();
      if (got <= 0) break;
      if (zipWriteInFileInZip(zf, chunk.data(), static_cast<unsigned>(got)) != ZIP_OK) {
        ok = FALSE;
        break;
      }
    }
    // Reaching end of file sets fail but not bad, so only a real read error counts.
    if (in.bad()) ok = FALSE;
  }
  // The entry is always closed, even after a failed write, so the archive can take further
  // entries.
  if (zipCloseFileInZip(zf) != ZIP_OK) ok = FALSE;
  return ok;
}

BOOL CZipArchiver::AddFile(CString path) {
  // A name with no '.' anywhere in the path, such as "\Temp\readme", is refused.
  if (path.Find(u'.') < 0) return FALSE;
  return AddEntry(LastComponent(path), &path);
}

BOOL CZipArchiver::AddFolderContents(const CString& path, const CString& prefix) {
  std::filesystem::path host = platform::MapDevicePath(path);
  std::error_code ec;
  std::vector<std::filesystem::directory_entry> entries;
  // Listing stops at the first error, and the folder then fails as a whole.
  for (auto it = std::filesystem::directory_iterator(host, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    entries.push_back(*it);
  if (ec) return FALSE;
  // A stable order: the archive does not depend on the disk's listing order.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  BOOL ok = TRUE;
  for (const auto& e : entries) {
    CString name = CString::FromUtf8(e.path().filename().string());
    // A prefix of "kmz" and a name of "doc.kml" give "kmz/doc.kml".
    CString archiveName = prefix.IsEmpty() ? name : prefix + _T("/") + name;
    CString child = path;
    if (child.Right(1) != _T("\\") && child.Right(1) != _T("/")) child += _T("\\");
    child += name;
    std::filesystem::file_status st = e.status(ec);
    if (ec) continue;  // vanished meanwhile
    if (std::filesystem::is_directory(st)) {
      // A failing sub-folder is recorded but does not stop its siblings.
      if (!AddEntry(archiveName + _T("/"), nullptr)) ok = FALSE;
      if (!AddFolderContents(child, archiveName)) ok = FALSE;
    } else if (std::filesystem::exists(st)) {
      if (!AddEntry(archiveName, &child)) ok = FALSE;
    }
  }
  return ok;
}

BOOL CZipArchiver::AddFolder(CString path) {
  // "\Temp\kmz\" becomes "\Temp\kmz", so its entries are named "kmz/..." rather than having an
  // empty prefix.
  while (path.GetLength() > 1 && (path.Right(1) == _T("\\") || path.Right(1) == _T("/")))
    path = path.Left(path.GetLength() - 1);
  return AddFolderContents(path, LastComponent(path));
}
