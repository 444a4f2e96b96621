// Growable contiguous byte queue of the decoder: received bytes wait here
// until they are framed. Storage comes in whole 4096-byte pages and never
// shrinks while the queue lives; the buffered bytes are contiguous from the
// head. Removing bytes at or near the front moves the head instead of the
// rest of the queue, so a large append is consumed frame by frame in linear
// time; the bytes move to the start of the storage only when an append
// needs the room.
// No lock of its own: the decoder's lock guards every queue it owns.
#pragma once

#include <cstdint>

class CByteFifo {
 public:
  static constexpr std::uint32_t kPageSize = 4096;

  CByteFifo() = default;
  virtual ~CByteFifo();
  CByteFifo(const CByteFifo&) = delete;
  CByteFifo& operator=(const CByteFifo&) = delete;

  // Copies count bytes after the last buffered byte; count, or 0 (nothing
  // appended) when the storage cannot grow.
  std::uint32_t Append(const void* bytes, std::uint32_t count);
  std::uint32_t GetSize() const { return head_ ? static_cast<std::uint32_t>(end_ - head_) : 0; }
  std::uint32_t GetCapacity() const { return capacity_; }
  // Address of the buffered byte at offset (not checked).
  unsigned char* GetData(std::uint32_t offset) const { return head_ + offset; }
  // Position just after the first match at or after start; 0 when none.
  std::uint32_t Find(const void* pattern, std::uint32_t length, std::uint32_t start) const;
  // Copies up to count bytes from offset; removes them from the front unless peek.
  std::uint32_t Read(void* destination, std::uint32_t count, std::uint32_t offset, int peek);
  // Removes up to count bytes at offset and closes the gap.
  std::uint32_t Erase(std::uint32_t count, std::uint32_t offset);
  // Drops the bytes, keeps (or obtains one page of) storage.
  void Clear();
  // Room for size buffered bytes: the new capacity, or 0 when nothing changed
  // or no storage could be had.
  std::uint32_t Grow(std::uint64_t size);

  // Changes whenever buffered bytes are removed (never on an append): a
  // reader that scanned the bytes before may go on from where it stopped
  // while this stays the same.
  std::uint64_t GetRemovals() const { return removals_; }

  // Test hook: storage requests above this many bytes fail (0: no limit).
  static void SetAllocationLimitForTest(std::uint64_t bytes);

 private:
  // Removes count bytes at offset by moving the offset bytes in front of them.
  void Remove(std::uint32_t count, std::uint32_t offset);

  unsigned char* base_ = nullptr;  // the storage
  unsigned char* head_ = nullptr;  // first buffered byte
  unsigned char* end_ = nullptr;
  std::uint32_t capacity_ = 0;
  std::uint64_t removals_ = 0;
};
