/*
 * Converts between UTF-16 text and byte encodings through iconv, and builds WideCharToMultiByte
 * and MultiByteToWideChar on top of those conversions. CodePageName turns a code page number into
 * an iconv name. Each thread reuses one descriptor per direction from a thread-local cache, which
 * resets it before handing it out. Both conversions grow their buffer on E2BIG and write '?' for
 * each unit they cannot convert, then reset the descriptor so a failed sequence leaves no shift
 * state behind. A per-thread last-error value backs GetLastError and SetLastError.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace platform {

// CP_ACP, CP_OEMCP, CP_GBK and any number not listed all map to GBK, so an unknown code page
// converts as GBK instead of failing.
const char* CodePageName(UINT codePage) {
  switch (codePage) {
    case CP_UTF8:
      return "UTF-8";
    case CP_GB2312:
      return "GB2312";
    case 1252:
      return "CP1252";
    case 437:
      return "CP437";
    case CP_ACP:
    case CP_OEMCP:
    case CP_GBK:
    default:
      return "GBK";
  }
}

namespace {

// iconv descriptors are not shareable between threads: keep one per thread
// and direction, reset before each use.
class IconvCache {
 public:
  ~IconvCache() {
    for (auto& [key, cd] : map_) iconv_close(cd);
  }
  // Returns the cached descriptor for the (to, from) pair, or opens and stores a new one. A failed
  // iconv_open returns (iconv_t)-1 and is not stored, so the next call tries again.
  iconv_t Get(const char* to, const char* from) {
    auto key = std::make_pair(std::string(to), std::string(from));
    auto it = map_.find(key);
    if (it != map_.end()) {
      // Null input and output reset the state left by an earlier call, so a reused descriptor
      // starts fresh.
      iconv(it->second, nullptr, nullptr, nullptr, nullptr);
      return it->second;
    }
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
    map_.emplace(key, cd);
    return cd;
  }

 private:
  std::map<std::pair<std::string, std::string>, iconv_t> map_;
};

thread_local IconvCache t_cache;

}  // namespace

// An empty input, or a descriptor that cannot be opened, gives an empty string with usedDefault
// false.
std::string ToMultiByte(std::u16string_view text, UINT codePage, bool* usedDefault) {
  if (usedDefault) *usedDefault = false;
  std::string out;
  if (text.empty()) return out;
  iconv_t cd = t_cache.Get(CodePageName(codePage), "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  // The buffer starts at four bytes per UTF-16 unit plus slack, so 3 units get 28 bytes. It
  // doubles whenever iconv runs out of room.
  out.resize(text.size() * 4 + 16);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  size_t inLeft = text.size() * sizeof(char16_t);
  char* dst = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      // The written offset is saved because the resize may move the buffer and invalidate dst.
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    // Unconvertible or broken unit: the default character stands for it.
    if (outLeft == 0) {
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      outLeft = out.size() - used;
    }
    *dst++ = '?';
    --outLeft;
    if (usedDefault) *usedDefault = true;
    // Skips one unit, or two when the bad unit is a high surrogate followed by a low one, so a
    // whole pair yields a single '?'.
    size_t skip = 2;
    if (inLeft >= 4) {
      char16_t unit;
      std::memcpy(&unit, in, 2);
      char16_t next;
      std::memcpy(&next, in + 2, 2);
      if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) skip = 4;
    }
    if (skip > inLeft) skip = inLeft;
    in += skip;
    inLeft -= skip;
    // Resets the shift state so conversion resumes cleanly after the skipped unit.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Writes any closing shift sequence the target encoding needs.
  iconv(cd, nullptr, nullptr, &dst, &outLeft);
  out.resize(static_cast<size_t>(dst - out.data()));
  return out;
}

// Replaces each byte of an invalid or truncated sequence with '?'. Empty input or an unopenable
// descriptor gives an empty result.
std::u16string FromMultiByte(std::string_view bytes, UINT codePage) {
  std::u16string out;
  if (bytes.empty()) return out;
  iconv_t cd = t_cache.Get("UTF-16LE", CodePageName(codePage));
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  std::string buf(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* dst = buf.data();
  size_t outLeft = buf.size();
  while (inLeft > 0) {
    size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = static_cast<size_t>(dst - buf.data());
      buf.resize(buf.size() * 2);
      dst = buf.data() + used;
      outLeft = buf.size() - used;
      continue;
    }
    // An invalid or truncated byte sequence: one '?' per byte skipped.
    if (outLeft < 2) {
      size_t used = static_cast<size_t>(dst - buf.data());
      buf.resize(buf.size() * 2);
      dst = buf.data() + used;
      outLeft = buf.size() - used;
    }
    // '?' is written as one little-endian UTF-16 unit: byte 0x3F, then 0x00.
    dst[0] = '?';
    dst[1] = 0;
    dst += 2;
    outLeft -= 2;
    // Skips exactly one byte, so after a bad lead byte the following byte is tried again as the
    // start of a character.
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  size_t n = static_cast<size_t>(dst - buf.data()) / 2;
  out.resize(n);
  std::memcpy(out.data(), buf.data(), n * 2);
  return out;
}

}  // namespace platform

namespace {
DWORD& LastErrorSlot() {
  thread_local DWORD code = 0;
  return code;
}
}  // namespace

DWORD GetLastError() { return LastErrorSlot(); }
void SetLastError(DWORD code) { LastErrorSlot() = code; }

// A negative cchWide means a null-terminated input whose terminator is counted and written. cbOut
// 0 asks only for the needed size. A buffer that is too small sets ERROR_INSUFFICIENT_BUFFER and
// returns 0.
int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int cchWide, LPSTR out, int cbOut, LPCSTR defaultChar,
                        BOOL* usedDefault) {
  if (wide == nullptr || cbOut < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n;
  bool withZero = false;
  if (cchWide < 0) {
    n = std::char_traits<char16_t>::length(wide);
    withZero = true;
  } else {
    n = static_cast<size_t>(cchWide);
  }
  bool used = false;
  std::string s = platform::ToMultiByte(std::u16string_view(wide, n), codePage, &used);
  // ToMultiByte already writes '?', so only a different default character needs the slower pass.
  if (used && defaultChar && *defaultChar && *defaultChar != '?') {
    // Re-run per character only when a caller asks for another default char.
    std::string alt;
    for (size_t i = 0; i < n; ++i) {
      size_t len = (wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < n) ? 2 : 1;
      bool u = false;
      std::string piece = platform::ToMultiByte(std::u16string_view(wide + i, len), codePage, &u);
      // Each piece that needed a default contributes the caller's character once, so one
      // unconvertible unit becomes one copy of *defaultChar.
      alt += u ? std::string(1, *defaultChar) : piece;
      i += len - 1;
    }
    s = alt;
  }
  if (usedDefault) *usedDefault = used ? TRUE : FALSE;
  if (withZero) s.push_back('\0');
  // With a negative cchWide the count includes the terminator: 3 units in a single-byte code page
  // give 4.
  if (cbOut == 0) return static_cast<int>(s.size());
  if (s.size() > static_cast<size_t>(cbOut)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, s.data(), s.size());
  return static_cast<int>(s.size());
}

// Follows the same conventions in the other direction: a negative cbBytes counts and writes the
// terminator, and cchOut 0 returns the needed count in UTF-16 units.
int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR bytes, int cbBytes, LPWSTR out, int cchOut) {
  if (bytes == nullptr || cchOut < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n;
  bool withZero = false;
  if (cbBytes < 0) {
    n = std::strlen(bytes);
    withZero = true;
  } else {
    n = static_cast<size_t>(cbBytes);
  }
  std::u16string w = platform::FromMultiByte(std::string_view(bytes, n), codePage);
  if (withZero) w.push_back(u'\0');
  if (cchOut == 0) return static_cast<int>(w.size());
  if (w.size() > static_cast<size_t>(cchOut)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, w.data(), w.size() * sizeof(char16_t));
  return static_cast<int>(w.size());
}
