// The MFC collections the system's code uses, as thin shells over the
// standard containers. Index access out of range is clamped to a safe
// failure (asserting in debug builds) rather than reading past the end.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

// Stores elements in a std::vector. ARG_TYPE is only the parameter type of the adding and setting
// methods.
template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  CArray(const CArray&) = default;
  CArray& operator=(const CArray&) = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(v_.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return v_.empty(); }
  // growBy is ignored. A negative size clamps to 0, and growing value-initializes the new
  // elements.
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    (void)growBy;
    v_.resize(newSize > 0 ? static_cast<size_t>(newSize) : 0);
  }
  void FreeExtra() { v_.shrink_to_fit(); }
  void RemoveAll() { v_.clear(); }

  const TYPE& GetAt(INT_PTR i) const {
    // The range is checked only by assert, so the caller must keep 0 <= i < GetSize(). ElementAt
    // and both operator[] overloads share this precondition.
    assert(i >= 0 && i < GetSize());
    return v_[static_cast<size_t>(i)];
  }
  TYPE& GetAt(INT_PTR i) {
    assert(i >= 0 && i < GetSize());
    return v_[static_cast<size_t>(i)];
  }
  void SetAt(INT_PTR i, ARG_TYPE e) {
    assert(i >= 0 && i < GetSize());
    v_[static_cast<size_t>(i)] = e;
  }
  TYPE& ElementAt(INT_PTR i) { return GetAt(i); }
  const TYPE& ElementAt(INT_PTR i) const { return GetAt(i); }
  const TYPE* GetData() const { return v_.data(); }
  TYPE* GetData() { return v_.data(); }
  TYPE& operator[](INT_PTR i) { return GetAt(i); }
  const TYPE& operator[](INT_PTR i) const { return GetAt(i); }

  // A negative index does nothing. An index past the end grows the array, filling the gap with
  // default values. For example, with size 2, SetAtGrow(5, x) leaves size 6 with indexes 2 to 4
  // defaulted.
  void SetAtGrow(INT_PTR i, ARG_TYPE e) {
    if (i < 0) return;
    if (i >= GetSize()) v_.resize(static_cast<size_t>(i) + 1);
    v_[static_cast<size_t>(i)] = e;
  }
  // Returns the index of the new element.
  INT_PTR Add(ARG_TYPE e) {
    v_.push_back(e);
    return GetSize() - 1;
  }
  // Returns the old size, which is the index where src's first element now sits.
  INT_PTR Append(const CArray& src) {
    INT_PTR old = GetSize();
    v_.insert(v_.end(), src.v_.begin(), src.v_.end());
    return old;
  }
  void Copy(const CArray& src) {
    // Assigning an array to itself is skipped.
    if (&src != this) v_ = src.v_;
  }
  // A negative i or a count of zero or less does nothing. An i beyond the end first pads with
  // defaults so the inserted elements start at i. For example, with size 3, InsertAt(5, x, 2)
  // yields size 7 with x at indexes 5 and 6.
  void InsertAt(INT_PTR i, ARG_TYPE e, INT_PTR count = 1) {
    if (i < 0 || count <= 0) return;
    if (i >= GetSize()) {
      v_.resize(static_cast<size_t>(i));
    }
    v_.insert(v_.begin() + i, static_cast<size_t>(count), e);
  }
  void InsertAt(INT_PTR start, const CArray* src) {
    if (!src || start < 0) return;
    // Pads the same way when start lies past the end. A null src or a negative start is ignored.
    if (start > GetSize()) v_.resize(static_cast<size_t>(start));
    v_.insert(v_.begin() + start, src->v_.begin(), src->v_.end());
  }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) {
    // A count running past the end is cut at the end. For example, with size 5, RemoveAt(3, 10)
    // removes indexes 3 and 4. An invalid i or count does nothing.
    if (i < 0 || count <= 0 || i >= GetSize()) return;
    INT_PTR end = std::min<INT_PTR>(GetSize(), i + count);
    v_.erase(v_.begin() + i, v_.begin() + end);
  }

  // Standard access for the Linux-side code and range loops.
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }
  std::vector<TYPE>& vec() { return v_; }
  const std::vector<TYPE>& vec() const { return v_; }

 private:
  std::vector<TYPE> v_;
};

// The extra overload routes a char16_t pointer through CString, so a null pointer adds an empty
// string.
class CStringArray : public CArray<CString, const CString&> {
 public:
  INT_PTR Add(const CString& s) { return CArray::Add(s); }
  INT_PTR Add(const char16_t* s) { return CArray::Add(CString(s)); }
};
using CUIntArray = CArray<UINT, UINT>;
using CDWordArray = CArray<DWORD, DWORD>;
using CWordArray = CArray<WORD, WORD>;
using CByteArray = CArray<BYTE, BYTE>;
using CPtrArray = CArray<void*, void*>;

// CList: POSITION is an opaque handle to a node; it stays valid until that
// node is removed, as in MFC.
template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CList : public CObject {
  // Each element lives in its own Node. The Node's address, which std::list keeps stable, is
  // handed out as its POSITION.
  struct Node {
    TYPE value;
  };
  using Store = std::list<Node>;
  using It = typename Store::iterator;

 public:
  CList() = default;
  // Rebuilt through AddTail so index_ records this list's own nodes. Copying o.index_ would leave
  // entries pointing at o's nodes.
  CList(const CList& o) {
    for (const auto& n : o.items_) AddTail(n.value);
  }
  CList& operator=(const CList& o) {
    if (this != &o) {
      RemoveAll();
      for (const auto& n : o.items_) AddTail(n.value);
    }
    return *this;
  }

  INT_PTR GetCount() const { return static_cast<INT_PTR>(items_.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  bool IsEmpty() const { return items_.empty(); }

  // Every insertion goes through Remember, keeping index_ in step with items_.
  POSITION AddHead(ARG_TYPE e) {
    items_.push_front(Node{e});
    return Remember(items_.begin());
  }
  POSITION AddTail(ARG_TYPE e) {
    items_.push_back(Node{e});
    return Remember(std::prev(items_.end()));
  }
  // The head and tail accessors, and RemoveHead and RemoveTail, require a non-empty list.
  TYPE& GetHead() { return items_.front().value; }
  const TYPE& GetHead() const { return items_.front().value; }
  TYPE& GetTail() { return items_.back().value; }
  const TYPE& GetTail() const { return items_.back().value; }
  TYPE RemoveHead() {
    // The value is copied out before its node is destroyed. Forget runs first because the node
    // address is its key in index_.
    TYPE v = items_.front().value;
    Forget(items_.begin());
    items_.pop_front();
    return v;
  }
  TYPE RemoveTail() {
    TYPE v = items_.back().value;
    Forget(std::prev(items_.end()));
    items_.pop_back();
    return v;
  }
  void RemoveAll() {
    items_.clear();
    index_.clear();
  }

  // An empty list gives nullptr, which ends the usual loop: while (pos) GetNext(pos).
  POSITION GetHeadPosition() const { return items_.empty() ? nullptr : Pos(items_.begin()); }
  POSITION GetTailPosition() const { return items_.empty() ? nullptr : Pos(std::prev(items_.end())); }
  TYPE& GetNext(POSITION& pos) {
    It it = Iter(pos);
    TYPE& v = it->value;
    auto nx = std::next(it);
    // Returns the current element and moves pos to the next node, or to nullptr after the tail.
    pos = nx == items_.end() ? nullptr : Pos(nx);
    return v;
  }
  // Delegates to the non-const version, because Iter looks up a mutable iterator.
  const TYPE& GetNext(POSITION& pos) const { return const_cast<CList*>(this)->GetNext(pos); }
  TYPE& GetPrev(POSITION& pos) {
    It it = Iter(pos);
    TYPE& v = it->value;
    // Moves pos backwards, and sets it to nullptr after returning the head.
    pos = it == items_.begin() ? nullptr : Pos(std::prev(it));
    return v;
  }
  TYPE& GetAt(POSITION pos) { return Iter(pos)->value; }
  const TYPE& GetAt(POSITION pos) const { return const_cast<CList*>(this)->Iter(pos)->value; }
  void SetAt(POSITION pos, ARG_TYPE e) { Iter(pos)->value = e; }
  // Only the removed node's POSITION becomes invalid. std::list leaves the other nodes, and so
  // their POSITIONs, in place.
  void RemoveAt(POSITION pos) {
    It it = Iter(pos);
    Forget(it);
    items_.erase(it);
  }
  POSITION InsertBefore(POSITION pos, ARG_TYPE e) {
    // A null pos adds at the head here, and at the tail in InsertAfter.
    if (!pos) return AddHead(e);
    return Remember(items_.insert(Iter(pos), Node{e}));
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE e) {
    if (!pos) return AddTail(e);
    return Remember(items_.insert(std::next(Iter(pos)), Node{e}));
  }
  // Searches with == starting just after `after`, or from the head when it is null. Returns the
  // first match or nullptr.
  POSITION Find(ARG_TYPE e, POSITION after = nullptr) const {
    auto it = after ? std::next(const_cast<CList*>(this)->Iter(after)) : const_cast<Store&>(items_).begin();
    for (; it != items_.end(); ++it)
      if (it->value == e) return Pos(it);
    return nullptr;
  }
  POSITION FindIndex(INT_PTR index) const {
    // An index out of range gives nullptr. Otherwise the walk from the head takes index steps.
    if (index < 0 || index >= GetCount()) return nullptr;
    auto it = const_cast<Store&>(items_).begin();
    std::advance(it, index);
    return Pos(it);
  }

 private:
  // A node's address serves as its POSITION.
  POSITION Pos(It it) const { return reinterpret_cast<POSITION>(&*it); }
  POSITION Pos(typename Store::const_iterator it) const {
    return reinterpret_cast<POSITION>(const_cast<Node*>(&*it));
  }
  // Records node address to iterator, so a POSITION can later be turned back into an iterator.
  POSITION Remember(It it) {
    index_[&*it] = it;
    return Pos(it);
  }
  void Forget(It it) { index_.erase(&*it); }
  // A POSITION that did not come from this list, or whose node was removed, fails the assert.
  // Callers must pass live positions only.
  It Iter(POSITION pos) {
    auto f = index_.find(reinterpret_cast<Node*>(pos));
    assert(f != index_.end());
    return f->second;
  }

  Store items_;
  // Maps each node's address to its list iterator. Remember, Forget and RemoveAll keep it matching
  // items_ exactly.
  std::unordered_map<Node*, It> index_;
};

using CStringList = CList<CString, const CString&>;
using CPtrList = CList<void*, void*>;

// CMap: iteration order is unspecified, as in MFC.
template <typename KEY, typename ARG_KEY, typename VALUE, typename ARG_VALUE>
class CMap : public CObject {
 public:
  // Backed by an ordered std::map, so KEY needs operator<. Iteration therefore runs in key order.
  INT_PTR GetCount() const { return static_cast<INT_PTR>(m_.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  bool IsEmpty() const { return m_.empty(); }
  // When the key is absent, value is left untouched and FALSE is returned.
  BOOL Lookup(ARG_KEY key, VALUE& value) const {
    auto it = m_.find(key);
    if (it == m_.end()) return FALSE;
    value = it->second;
    return TRUE;
  }
  void SetAt(ARG_KEY key, ARG_VALUE value) { m_[key] = value; }
  // A missing key is inserted with a default VALUE before its reference is returned.
  VALUE& operator[](ARG_KEY key) { return m_[key]; }
  BOOL RemoveKey(ARG_KEY key) { return m_.erase(key) ? TRUE : FALSE; }
  void RemoveAll() { m_.clear(); }
  // A no-op, since there is no hash table.
  void InitHashTable(UINT, BOOL = TRUE) {}

  // The POSITION is an ordinal, not a pointer: 1 stands for the first entry.
  POSITION GetStartPosition() const {
    return m_.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
  }
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    // POSITION encodes a 1-based ordinal into the (ordered) store.
    auto index = reinterpret_cast<std::uintptr_t>(pos) - 1;
    auto it = m_.begin();
    // The walk from the start is linear per call, so visiting n entries costs n(n-1)/2 steps.
    // Inserting or removing keys mid-walk shifts which entry each ordinal names.
    std::advance(it, static_cast<long>(index));
    key = it->first;
    value = it->second;
    // Example with 3 entries: pos 1 reads index 0 and returns pos 2. pos 3 reads index 2, and
    // since 3 < 3 is false, it returns nullptr.
    pos = index + 1 < m_.size() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
  }

 private:
  // Holds the entries in ascending key order.
  std::map<KEY, VALUE> m_;
};

using CMapStringToString = CMap<CString, const CString&, CString, const CString&>;
using CMapStringToPtr = CMap<CString, const CString&, void*, void*>;
using CMapStringToOb = CMap<CString, const CString&, CObject*, CObject*>;
using CMapWordToPtr = CMap<WORD, WORD, void*, void*>;
using CMapPtrToPtr = CMap<void*, void*, void*, void*>;
