/*
 * Unpacks a gzip stream of font files. Each entry holds a two-byte big-endian name length, the
 * name in the ANSI code page, a four-byte big-endian data size and then the data. Entries are
 * written under the target folder in pieces of up to 5120 bytes. The holder keeps the open handle,
 * so it is closed on every way out.
 */
#include "SymbolFonts.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "platform/CodePage.h"
#include "platform/DevicePath.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kPiece = 5120;

// Reads exactly n bytes; false on a short or failed read.
bool ReadAll(gzFile gz, void* out, unsigned n) {
  if (n == 0) return true;
  int got = gzread(gz, out, n);
  return got == static_cast<int>(n);
}

// A name from the archive must stay inside the font folder.
bool IsPlainName(const CString& name) {
  if (name.IsEmpty() || name == u"." || name == u"..") return false;
  if (name.Find(u'\\') >= 0 || name.Find(u'/') >= 0 || name.Find(u':') >= 0) return false;
  // Also refuses names that merely contain "..", such as "a..b".
  if (name.Find(u"..") >= 0) return false;
  return true;
}

}  // namespace

void CGzipHolder::Close() {
  if (m_hFile) gzclose(static_cast<gzFile>(m_hFile));
  m_hFile = nullptr;
}

int InstallSymbolFonts(CGzipHolder& holder, const CString& archivePath, const CString& targetFolder) {
  const fs::path archive = platform::MapDevicePath(archivePath.GetString());
  std::error_code ec;
  if (!fs::exists(archive, ec)) return 0;
  // A handle left from an earlier call is closed before the new one is stored.
  holder.Close();
  gzFile gz = gzopen(archive.c_str(), "rb");
  if (!gz) return 0;
  holder.m_hFile = gz;
  const fs::path target = platform::MapDevicePath(targetFolder.GetString());
  if (!fs::exists(target, ec)) fs::create_directories(target, ec);

  std::vector<char> buffer(kPiece + 1);
  for (;;) {
    unsigned char head[4];
    // Too few bytes for the next name length is the normal end of the archive.
    if (!ReadAll(gz, head, 2)) break;
    // Bytes 0x01 0x02 give a name length of 258.
    const unsigned n = (static_cast<unsigned>(head[0]) << 8) | head[1];
    std::string nameBytes(n, '\0');
    if (!ReadAll(gz, nameBytes.data(), n)) break;
    if (!ReadAll(gz, head, 4)) break;
    const unsigned long size = (static_cast<unsigned long>(head[0]) << 24) |
                               (static_cast<unsigned long>(head[1]) << 16) |
                               (static_cast<unsigned long>(head[2]) << 8) | head[3];
    const CString name(platform::FromMultiByte(nameBytes, CP_ACP));
    const fs::path file = target / fs::path(name.ToUtf8());
    std::ofstream out;
    // The name is checked before opening, so a refused name never creates a file.
    if (IsPlainName(name)) out.open(file, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
      // Refused or not creatable: the entry's data is passed over.
      if (size > 0 && gzseek(gz, static_cast<z_off_t>(size), SEEK_CUR) < 0) break;
      continue;
    }
    unsigned long written = 0;
    bool complete = true;
    while (written < size) {
      unsigned piece = static_cast<unsigned>(std::min<unsigned long>(kPiece, size - written));
      if (!ReadAll(gz, buffer.data(), piece)) {
        complete = false;
        break;
      }
      out.write(buffer.data(), piece);
      written += piece;
    }
    out.close();
    if (!complete) {
      // A stream that ends inside the data: no half font is left behind.
      fs::remove(file, ec);
      break;
    }
  }
  holder.Close();
  // Returns 1 once the archive has opened, also when the loop stopped inside a damaged entry.
  return 1;
}
