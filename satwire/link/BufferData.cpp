/*
 * Keeps a byte sequence at the front of a memory block mapped from the system: the data runs from
 * blockStart to dataEnd, the block size is 0 or a multiple of 1024, and the bytes after the data
 * stay zero. Append, Write and Insert grow the block through ReAllocateBuffer, which rounds the
 * need up and moves the data into a fresh mapping; Read and Delete take bytes off the front. Find,
 * Scan and GetAt work on the data in place, and ECmd_CheckEcho compares a reply with an expected
 * echo.
 */
#include "satwire/BufferData.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr UINT kStep = 1024;

BYTE* ObtainBlock(UINT size) {
  // Anonymous mappings come zero-filled, as committed pages do.
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<BYTE*>(p);
}

void ReleaseBlock(BYTE* block, UINT size) {
  if (block) munmap(block, size);
}
}  // namespace

CBufferData::CBufferData() : blockStart(nullptr), dataEnd(nullptr), blockSize(0) {}

CBufferData::~CBufferData() { ReleaseBlock(blockStart, blockSize); }

UINT CBufferData::RoundUp(UINT count) {
  // Sizes past the last whole step cannot be rounded: report 0 (refused).
  if (count > 0xFFFFFFFFu - (kStep - 1)) return 0;
  // 1 rounds to 1024, 1024 stays 1024, 1025 becomes 2048.
  return (count + kStep - 1) / kStep * kStep;
}

UINT CBufferData::GetBufferLen() const {
  return blockStart ? static_cast<UINT>(dataEnd - blockStart) : 0;
}

UINT CBufferData::GetMemSize() const { return blockSize; }

// Moves the data into a fresh zero-filled block of exactly size bytes and frees the old one; when
// the mapping fails, the old block and its data stay as they were.
bool CBufferData::Replace(UINT size) {
  if (size == 0) return false;
  BYTE* fresh = ObtainBlock(size);
  if (!fresh) return false;
  const UINT len = GetBufferLen();
  if (len) std::memcpy(fresh, blockStart, len);
  ReleaseBlock(blockStart, blockSize);
  blockStart = fresh;
  dataEnd = fresh + len;
  blockSize = size;
  return true;
}

UINT CBufferData::ReAllocateBuffer(UINT needed) {
  // A block already big enough is left alone and 0 reported, as is a failed rounding or mapping,
  // so callers check blockSize rather than this result.
  if (needed <= blockSize) return 0;
  const UINT size = RoundUp(needed);
  if (!Replace(size)) return 0;
  return size;
}

UINT CBufferData::DeAllocateBuffer(UINT keep) {
  if (keep < GetBufferLen()) return 0;
  const UINT target = RoundUp(keep);
  if (target < blockSize) return 0;
  if (target == 0) return 0;  // nothing held and nothing to keep room for
  // A block of the same size already holds zero bytes after the data (every
  // removal zeroes what it vacates), so it serves as the fresh one.
  if (target == blockSize) return target;
  if (!Replace(target)) return 0;
  return target;
}

UINT CBufferData::Append(const BYTE* data, UINT count) {
  if (count == 0 || !data) return 0;
  const UINT len = GetBufferLen();
  // Keeps len + count from wrapping past the top of UINT.
  if (count > 0xFFFFFFFFu - len) return 0;
  ReAllocateBuffer(len + count);
  if (blockSize - len < count) return 0;  // the block could not grow
  std::memcpy(dataEnd, data, count);
  dataEnd += count;
  return count;
}

UINT CBufferData::Write(const BYTE* data, UINT count) { return Append(data, count); }

UINT CBufferData::Insert(const BYTE* data, UINT count) {
  if (count == 0 || !data) return 0;
  const UINT len = GetBufferLen();
  if (count > 0xFFFFFFFFu - len) return 0;
  ReAllocateBuffer(len + count);
  if (blockSize - len < count) return 0;
  // Shifts the stored bytes up by count (the ranges overlap, hence memmove) so the new bytes fit
  // in front; the check above guarantees the room.
  std::memmove(blockStart + count, blockStart, len);
  std::memcpy(blockStart, data, count);
  dataEnd += count;
  return count;
}

namespace {
std::string Narrow(const CString& text) { return text.ToAnsi(); }
}  // namespace

UINT CBufferData::Write(const CString& text) {
  const std::string bytes = Narrow(text);
  return Append(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
}

UINT CBufferData::Append(const CString& text) { return Write(text); }

UINT CBufferData::Insert(const CString& text) {
  const std::string bytes = Narrow(text);
  return Insert(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
}

UINT CBufferData::Read(BYTE* dest, UINT count) {
  // A request larger than the whole block is refused with 0, while one larger than the data alone
  // is cut to the data: with 10 bytes in a 1024-byte block, 2000 gives 0 and 20 gives 10.
  if (count > blockSize) return 0;
  const UINT len = GetBufferLen();
  if (count > len) count = len;
  if (count) {
    if (dest) std::memcpy(dest, blockStart, count);
    // Only the stored bytes move; the vacated tail is zeroed so the block
    // keeps holding zero bytes after the data.
    std::memmove(blockStart, blockStart + count, len - count);
    dataEnd -= count;
    std::memset(dataEnd, 0, count);
  }
  DeAllocateBuffer(GetBufferLen());
  return count;
}

UINT CBufferData::Delete(UINT count) { return Read(nullptr, count); }

void CBufferData::ClearBuffer() {
  if (blockStart) {
    // Zeroing the old data keeps the block zero after the data. The call that follows asks for one
    // step of room: a buffer without a block gets a 1024-byte one, a larger block is kept.
    std::memset(blockStart, 0, GetBufferLen());
    dataEnd = blockStart;
  }
  DeAllocateBuffer(kStep);
}

BOOL CBufferData::GetByte(int index, BYTE& value) const {
  if (index < 0 || static_cast<UINT>(index) >= GetBufferLen()) return FALSE;
  value = blockStart[index];
  return TRUE;
}

BYTE CBufferData::GetAt(int index) const {
  if (index < 0 || static_cast<UINT>(index) >= GetBufferLen()) return 0;
  return blockStart[index];
}

BYTE* CBufferData::GetBuffer(UINT offset) const { return blockStart ? blockStart + offset : nullptr; }

int CBufferData::Find(const BYTE* pattern, int count) const {
  const UINT len = GetBufferLen();
  if (count <= 0 || !pattern || static_cast<UINT>(count) > len) return -1;
  const UINT n = static_cast<UINT>(count);
  // memchr jumps to the next place the first pattern byte occurs, limited to starts where the
  // whole pattern still fits; i moves there and the full compare decides. With 10 bytes and a
  // 3-byte pattern, the starts checked are 0 to 7.
  for (UINT i = 0; i + n <= len; ++i) {
    const void* hit = std::memchr(blockStart + i, pattern[0], len - n - i + 1);
    if (!hit) return -1;
    i = static_cast<UINT>(static_cast<const BYTE*>(hit) - blockStart);
    if (std::memcmp(blockStart + i, pattern, n) == 0) return static_cast<int>(i);
  }
  return -1;
}

int CBufferData::Find(BYTE value) const {
  const UINT len = GetBufferLen();
  if (!len) return -1;
  const void* hit = std::memchr(blockStart, value, len);
  return hit ? static_cast<int>(static_cast<const BYTE*>(hit) - blockStart) : -1;
}

// Returns the offset just past the first match of the zero-terminated pattern, searching from
// start: data "ABCD" and pattern "BC" from 0 give 3. No match gives 0, an empty pattern gives
// start.
int CBufferData::Scan(const BYTE* pattern, UINT start) const {
  const UINT len = GetBufferLen();
  if (start > len) return -1;
  if (!pattern) return 0;
  const size_t plen = std::strlen(reinterpret_cast<const char*>(pattern));
  // The searched text ends at the first zero byte or at the end of the data.
  const BYTE* from = blockStart ? blockStart + start : nullptr;
  size_t region = len - start;
  if (from) {
    const void* zero = std::memchr(from, 0, region);
    if (zero) region = static_cast<size_t>(static_cast<const BYTE*>(zero) - from);
  }
  if (plen == 0) return static_cast<int>(start);
  if (!from || plen > region) return 0;
  for (size_t k = 0; k + plen <= region; ++k) {
    if (from[k] == pattern[0] && std::memcmp(from + k, pattern, plen) == 0)
      return static_cast<int>(start + k + plen);
  }
  return 0;
}

// Gives this buffer at least the source's block size before copying its data; when the block
// cannot grow that far it stays empty.
void CBufferData::Copy(const CBufferData& source) {
  if (&source == this) return;
  const UINT size = source.blockSize;
  const UINT len = source.GetBufferLen();
  ClearBuffer();
  ReAllocateBuffer(size);
  if (len == 0 || blockSize < len) return;
  std::memcpy(blockStart, source.blockStart, len);
  dataEnd = blockStart + len;
}

void CBufferData::FileWrite(const CString& path) const {
  FILE* f = std::fopen(path.ToUtf8().c_str(), "wb");
  if (!f) return;
  const UINT len = GetBufferLen();
  if (len) std::fwrite(blockStart, 1, len, f);
  std::fclose(f);
}

// The reply is compared from its first '$' or 'U', or from its first byte when neither occurs; an
// empty expected echo always matches. Reply "xx$PA" against "$PA" matches from place 2.
BOOL CBufferData::ECmd_CheckEcho(const BYTE* reply, int replyLength, const BYTE* expected, int expectedLength) {
  if (expectedLength == 0) return TRUE;
  if (!reply || !expected || expectedLength < 0 || replyLength <= 0) return FALSE;
  int start = 0;
  for (int i = 0; i < replyLength; ++i) {
    if (reply[i] == '$' || reply[i] == 'U') {
      start = i;
      break;
    }
  }
  if (replyLength - start < expectedLength) return FALSE;
  return std::memcmp(reply + start, expected, static_cast<size_t>(expectedLength)) == 0 ? TRUE : FALSE;
}
