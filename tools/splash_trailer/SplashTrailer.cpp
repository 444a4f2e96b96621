// splash_trailer: puts the title trailer on a splash picture.
//
//   splash_trailer PICTURE.bmp TITLE OUTPUT   writes OUTPUT: the picture and a
//                                             trailer carrying TITLE
//   splash_trailer --check FILE               prints the title of FILE's trailer;
//                                             exit status 1 when it does not check out
//
// TITLE is UTF-8 on the command line and stored in the controller's ANSI
// code page (GBK), at most 100 bytes. A picture that already carries a
// valid trailer has it replaced, not doubled.
#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/SplashChecksum.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Fails only when the file cannot be opened; an empty file reads as zero bytes.
bool ReadFile(const char* path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Converts the whole title in one iconv call; input that is invalid UTF-8 or has no GBK form
// fails. The copy gives iconv the non-const buffer it needs, and twice the input plus 16 suffices
// since GBK takes no more bytes than UTF-8 for a character.
bool ToGbk(const std::string& utf8, std::string& gbk) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
  std::vector<char> out(in.size() * 2 + 16);
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return false;
  gbk.assign(out.data(), out.size() - dstLeft);
  return true;
}

// A GBK character of one or two bytes becomes at most three UTF-8 bytes, so three times the input
// plus 16 always fits.
bool ToUtf8(const std::string& gbk, std::string& utf8) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = gbk;
  std::vector<char> out(in.size() * 3 + 16);
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return false;
  utf8.assign(out.data(), out.size() - dstLeft);
  return true;
}

// The checksum covers all kSplashTitleBytes title bytes, zero padding included, printed as 8
// uppercase hex digits.
std::string Digits(const unsigned char* text) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", SplashChecksumOf(text, kSplashTitleBytes));
  return buf;
}

// True when the last 108 bytes are a trailer whose checksum fits.
bool HasTrailer(const Bytes& file, std::string* title) {
  if (file.size() < static_cast<size_t>(kSplashTrailerSize)) return false;
  const unsigned char* t = file.data() + file.size() - kSplashTrailerSize;
  std::string stored(reinterpret_cast<const char*>(t + kSplashTitleBytes), 8);
  // Uppercases the stored digits so a trailer written in lowercase hex still matches.
  for (char& c : stored) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (stored != Digits(t)) return false;
  // The title ends at its first NUL, or after kSplashTitleBytes bytes if it has none.
  if (title) title->assign(reinterpret_cast<const char*>(t), strnlen(reinterpret_cast<const char*>(t), kSplashTitleBytes));
  return true;
}

int Check(const char* path) {
  Bytes file;
  if (!ReadFile(path, file)) {
    std::fprintf(stderr, "splash_trailer: cannot read %s\n", path);
    return 2;
  }
  std::string gbk, utf8;
  if (!HasTrailer(file, &gbk)) {
    std::fprintf(stderr, "splash_trailer: %s has no valid trailer\n", path);
    return 1;
  }
  // A title that does not convert from GBK is printed as raw bytes rather than failing.
  if (!ToUtf8(gbk, utf8)) utf8 = gbk;
  std::printf("%s\n", utf8.c_str());
  return 0;
}

int Write(const char* picture, const char* title, const char* output) {
  Bytes file;
  if (!ReadFile(picture, file)) {
    std::fprintf(stderr, "splash_trailer: cannot read %s\n", picture);
    return 2;
  }
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') {
    std::fprintf(stderr, "splash_trailer: %s is not a bitmap file\n", picture);
    return 2;
  }
  std::string gbk;
  if (!ToGbk(title, gbk)) {
    std::fprintf(stderr, "splash_trailer: the title cannot be written in GBK\n");
    return 2;
  }
  // An embedded NUL would end the title early when read back through strnlen, so such titles are
  // refused with the over-long ones.
  if (gbk.size() > static_cast<size_t>(kSplashTitleBytes) || gbk.find('\0') != std::string::npos) {
    std::fprintf(stderr, "splash_trailer: the title takes %zu bytes in GBK; at most %d fit\n", gbk.size(),
                 kSplashTitleBytes);
    return 2;
  }
  if (HasTrailer(file, nullptr)) file.resize(file.size() - kSplashTrailerSize);
  // The title is zero-padded to exactly kSplashTitleBytes, so the trailer is always that plus 8
  // digits at the file's end.
  unsigned char text[kSplashTitleBytes] = {};
  std::memcpy(text, gbk.data(), gbk.size());
  file.insert(file.end(), text, text + kSplashTitleBytes);
  const std::string digits = Digits(text);
  file.insert(file.end(), digits.begin(), digits.end());

  // Writing OUTPUT.tmp and then renaming it means OUTPUT is replaced only by a fully written file;
  // on any failure the temporary is removed.
  const std::string temp = std::string(output) + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) {
      std::fprintf(stderr, "splash_trailer: cannot write %s\n", temp.c_str());
      std::remove(temp.c_str());
      return 2;
    }
  }
  if (std::rename(temp.c_str(), output) != 0) {
    std::fprintf(stderr, "splash_trailer: cannot write %s: %s\n", output, std::strerror(errno));
    std::remove(temp.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Any four-argument line is a write, even one starting with --check; every other shape prints
  // the usage and exits 2.
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Check(argv[2]);
  if (argc == 4) return Write(argv[1], argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: splash_trailer PICTURE.bmp TITLE OUTPUT\n"
               "       splash_trailer --check FILE\n");
  return 2;
}
