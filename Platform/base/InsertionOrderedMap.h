#pragma once
// The members of a Value object: kept in the order they were added (request parameters go
// out in that order, files and transcripts list keys so), and found by key in constant
// time, so that reading an object of n keys costs n steps, not n²/2 comparisons. A small
// object is searched member by member; past kLinearLimit members, a table of positions by
// key hash finds them. The hash is keyed with a secret drawn once per process, so keys
// a server chose cannot be made to collide. The interface is what nlohmann::basic_json asks
// of its object type, as nlohmann::ordered_map offers it.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/MemberKeyHash.h"

namespace base {

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class InsertionOrderedMap {
  using ItemTraits = std::allocator_traits<Allocator>;
  static_assert(std::is_same_v<typename ItemTraits::pointer, std::pair<const Key, T>*>,
                "members are reached through plain pointers");

 public:
  using key_type = Key;
  using mapped_type = T;
  using value_type = std::pair<const Key, T>;
  // The members lie side by side in one block that grows as they come, as in a vector. A
  // document may hold millions of objects, most of them small or empty: an empty object
  // holds no block at all, a small one a block of its members and nothing beside.
  using iterator = value_type*;
  using const_iterator = const value_type*;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = value_type&;
  using const_reference = const value_type&;
  using allocator_type = Allocator;
  using key_compare = std::equal_to<>;

  // Up to this many members an object is searched one by one: cheaper than hashing.
  static constexpr size_type kLinearLimit = 16;

  InsertionOrderedMap() = default;
  explicit InsertionOrderedMap(const Allocator& allocator) noexcept : allocator_(allocator) {}
  template <class It>
  InsertionOrderedMap(It first, It last, const Allocator& allocator = Allocator()) : InsertionOrderedMap(allocator) {
    insert(first, last);
  }
  InsertionOrderedMap(std::initializer_list<value_type> init, const Allocator& allocator = Allocator())
      : InsertionOrderedMap(allocator) {
    insert(init.begin(), init.end());
  }
  // A copy holds just its members, and the table as it stands.
  InsertionOrderedMap(const InsertionOrderedMap& other)
      : InsertionOrderedMap(ItemTraits::select_on_container_copy_construction(other.allocator_)) {
    if (other.size_ == 0) return;
    items_ = ItemTraits::allocate(allocator_, other.size_);
    capacity_ = other.size_;
    for (; size_ < other.size_; ++size_) ItemTraits::construct(allocator_, items_ + size_, other.items_[size_]);
    if (other.indexed()) {
      table_ = allocateTable(other.tableSize());
      std::copy_n(other.table_, other.tableSize() + 1, table_);
    }
  }
  InsertionOrderedMap(InsertionOrderedMap&& other) noexcept
      : items_(std::exchange(other.items_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)),
        table_(std::exchange(other.table_, nullptr)),
        allocator_(other.allocator_) {}
  InsertionOrderedMap& operator=(InsertionOrderedMap other) noexcept {
    swap(other);
    return *this;
  }
  ~InsertionOrderedMap() {
    clear();
    if (items_) ItemTraits::deallocate(allocator_, items_, capacity_);
  }

  void swap(InsertionOrderedMap& other) noexcept {
    std::swap(items_, other.items_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(table_, other.table_);
    std::swap(allocator_, other.allocator_);
  }
  friend void swap(InsertionOrderedMap& a, InsertionOrderedMap& b) noexcept { a.swap(b); }

  iterator begin() noexcept { return items_; }
  iterator end() noexcept { return items_ + size_; }
  const_iterator begin() const noexcept { return items_; }
  const_iterator end() const noexcept { return items_ + size_; }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }

  size_type size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  // A table stays at most half full and counts its slots in 32 bits.
  size_type max_size() const noexcept { return std::min<size_type>(ItemTraits::max_size(allocator_), 0x7FFFFFFFu); }

  // The block stays for the members to come; the table goes.
  void clear() noexcept {
    std::destroy_n(items_, size_);
    size_ = 0;
    deallocateTable(std::exchange(table_, nullptr));
  }

  void reserve(size_type count) {
    if (count > max_size()) throw std::length_error("object too large");
    if (count > capacity_) moveTo(count);
    if (count > kLinearLimit && tableSizeFor(count) > tableSize()) rehash(tableSizeFor(count));
  }

  // Adds `key` with `value` at the end unless the key is there: then the member that is
  // there stays, in its place and with its value.
  template <detail::MemberKey KeyType, class Mapped>
  std::pair<iterator, bool> emplace(KeyType&& key, Mapped&& value) {
    const std::string_view view(key);
    std::uint32_t hash = indexed() ? detail::memberKeyHash(view) : 0;
    if (const size_type at = positionOf(view, hash); at != kNoPosition) return {items_ + at, false};
    // The table grows first: members do not move for it, and a failure leaves both as they were.
    if (!indexed() && size_ + 1 > kLinearLimit) {
      rehash(tableSizeFor(size_ + 1));
      hash = detail::memberKeyHash(view);
    } else if (indexed() && 2 * (size_ + 1) > tableSize()) {
      rehash(2 * tableSize());
    }
    append(std::forward<KeyType>(key), std::forward<Mapped>(value));
    if (indexed()) place(size_ - 1, hash);
    return {items_ + size_ - 1, true};
  }

  template <detail::MemberKey KeyType>
  T& operator[](KeyType&& key) {
    return emplace(std::forward<KeyType>(key), T{}).first->second;
  }
  template <detail::MemberKey KeyType>
  const T& operator[](KeyType&& key) const {
    return at(std::forward<KeyType>(key));
  }

  template <detail::MemberKey KeyType>
  T& at(KeyType&& key) {
    auto found = find(std::forward<KeyType>(key));
    if (found == end()) throw std::out_of_range("key not found");
    return found->second;
  }
  template <detail::MemberKey KeyType>
  const T& at(KeyType&& key) const {
    auto found = find(std::forward<KeyType>(key));
    if (found == end()) throw std::out_of_range("key not found");
    return found->second;
  }

  template <detail::MemberKey KeyType>
  iterator find(const KeyType& key) {
    const size_type at = positionOf(key);
    return at == kNoPosition ? end() : items_ + at;
  }
  template <detail::MemberKey KeyType>
  const_iterator find(const KeyType& key) const {
    const size_type at = positionOf(key);
    return at == kNoPosition ? end() : items_ + at;
  }
  template <detail::MemberKey KeyType>
  size_type count(const KeyType& key) const {
    return positionOf(key) == kNoPosition ? 0 : 1;
  }

  template <detail::MemberKey KeyType>
  size_type erase(const KeyType& key) {
    const size_type at = positionOf(key);
    if (at == kNoPosition) return 0;
    erase(items_ + at);
    return 1;
  }
  iterator erase(iterator pos) { return erase(pos, pos + 1); }
  iterator erase(iterator first, iterator last) {
    const auto offset = static_cast<size_type>(first - items_);
    const auto removed = static_cast<size_type>(last - first);
    if (removed == 0) return first;
    // The keys are const, so the members after the gap are rebuilt in place, not assigned;
    // each key is copied before its old place is given up.
    for (size_type to = offset; to + removed < size_; ++to) {
      value_type& from = items_[to + removed];
      Key key(from.first);
      ItemTraits::destroy(allocator_, items_ + to);
      ItemTraits::construct(allocator_, items_ + to, std::move(key), std::move(from.second));
    }
    std::destroy_n(items_ + size_ - removed, removed);
    size_ -= static_cast<std::uint32_t>(removed);
    removedFromIndex(offset, removed);
    return items_ + offset;
  }

  std::pair<iterator, bool> insert(value_type&& member) { return emplace(member.first, std::move(member.second)); }
  std::pair<iterator, bool> insert(const value_type& member) { return emplace(member.first, T(member.second)); }
  template <class InputIt,
            class = std::enable_if_t<std::is_convertible_v<typename std::iterator_traits<InputIt>::iterator_category,
                                                           std::input_iterator_tag>>>
  void insert(InputIt first, InputIt last) {
    for (; first != last; ++first) insert(value_type(*first));
  }

  // Members in order, as nlohmann::ordered_map compares them.
  friend bool operator==(const InsertionOrderedMap& a, const InsertionOrderedMap& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend auto operator<=>(const InsertionOrderedMap& a, const InsertionOrderedMap& b) {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  // A slot of the table: the member's position + 1 (0 when free) and its key's hash. The
  // table's first slot is its header: the number of slots after it, less one.
  struct Slot {
    std::uint32_t position = 0;
    std::uint32_t hash = 0;
  };
  using SlotTraits = typename ItemTraits::template rebind_traits<Slot>;
  using SlotAllocator = typename ItemTraits::template rebind_alloc<Slot>;
  static constexpr size_type kNoPosition = 0xFFFFFFFFu;

  bool indexed() const { return table_ != nullptr; }
  size_type tableSize() const { return indexed() ? size_type{table_[0].position} + 1 : 0; }
  Slot* slots() const { return table_ + 1; }

  // At most half full, so a search meets a free slot within a few steps.
  static size_type tableSizeFor(size_type members) {
    size_type size = 64;
    while (size < 2 * members) size *= 2;
    return size;
  }

  Slot* allocateTable(size_type size) {
    SlotAllocator allocator(allocator_);
    Slot* table = SlotTraits::allocate(allocator, size + 1);
    std::uninitialized_fill_n(table, size + 1, Slot{});
    table[0].position = static_cast<std::uint32_t>(size - 1);
    return table;
  }
  void deallocateTable(Slot* table) noexcept {
    if (!table) return;
    SlotAllocator allocator(allocator_);
    SlotTraits::deallocate(allocator, table, size_type{table[0].position} + 2);
  }

  // A block of members is first made for one, then for four, then twice as large.
  size_type grownCapacity() const {
    const size_type wanted = capacity_ == 0 ? 1 : std::max<size_type>(4, 2 * size_type{capacity_});
    if (size_ >= max_size()) throw std::length_error("object too large");
    return std::min(wanted, max_size());
  }

  // Adds a member at the end. Its key and value may be another member's: they are read
  // into its place before the members move to a larger block.
  template <class KeyArg, class MappedArg>
  void append(KeyArg&& key, MappedArg&& value) {
    if (size_ < capacity_) {
      ItemTraits::construct(allocator_, items_ + size_, std::forward<KeyArg>(key), std::forward<MappedArg>(value));
      ++size_;
      return;
    }
    const size_type capacity = grownCapacity();
    value_type* block = ItemTraits::allocate(allocator_, capacity);
    try {
      ItemTraits::construct(allocator_, block + size_, std::forward<KeyArg>(key), std::forward<MappedArg>(value));
    } catch (...) {
      ItemTraits::deallocate(allocator_, block, capacity);
      throw;
    }
    try {
      moveInto(block);
    } catch (...) {
      ItemTraits::destroy(allocator_, block + size_);
      ItemTraits::deallocate(allocator_, block, capacity);
      throw;
    }
    adopt(block, capacity);
    ++size_;
  }

  void moveTo(size_type capacity) {
    value_type* block = ItemTraits::allocate(allocator_, capacity);
    try {
      moveInto(block);
    } catch (...) {
      ItemTraits::deallocate(allocator_, block, capacity);
      throw;
    }
    adopt(block, capacity);
  }

  // The members built anew in `block`: values moved, keys (const) copied. Should a key's
  // copy fail, the values go back and the members stay where they were.
  void moveInto(value_type* block) {
    static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>);
    size_type built = 0;
    try {
      for (; built < size_; ++built)
        ItemTraits::construct(allocator_, block + built, items_[built].first, std::move(items_[built].second));
    } catch (...) {
      for (size_type i = 0; i < built; ++i) {
        items_[i].second = std::move(block[i].second);
        ItemTraits::destroy(allocator_, block + i);
      }
      throw;
    }
  }

  // `block` holds the members now; the old one goes.
  void adopt(value_type* block, size_type capacity) noexcept {
    std::destroy_n(items_, size_);
    if (items_) ItemTraits::deallocate(allocator_, items_, capacity_);
    items_ = block;
    capacity_ = static_cast<std::uint32_t>(capacity);
  }

  template <detail::MemberKey KeyType>
  size_type positionOf(const KeyType& key) const {
    const std::string_view view(key);
    return positionOf(view, indexed() ? detail::memberKeyHash(view) : 0);
  }

  size_type positionOf(std::string_view key, std::uint32_t hash) const {
    if (!indexed()) {
      for (size_type i = 0; i < size_; ++i)
        if (std::string_view(items_[i].first) == key) return i;
      return kNoPosition;
    }
    const size_type mask = tableSize() - 1;
    for (size_type i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots()[i];
      if (slot.position == 0) return kNoPosition;
      if (slot.hash == hash && std::string_view(items_[slot.position - 1].first) == key) return slot.position - 1;
    }
  }

  void place(size_type position, std::uint32_t hash) {
    const size_type mask = tableSize() - 1;
    size_type i = hash & mask;
    while (slots()[i].position != 0) i = (i + 1) & mask;
    slots()[i] = {static_cast<std::uint32_t>(position + 1), hash};
  }

  // A table of `size` slots: what the old one held moves with the hash it kept; without
  // one, every member is hashed.
  void rehash(size_type size) {
    Slot* old = std::exchange(table_, allocateTable(size));
    if (old) {
      for (size_type i = 1; i <= size_type{old[0].position} + 1; ++i)
        if (old[i].position != 0) place(old[i].position - 1, old[i].hash);
      deallocateTable(old);
      return;
    }
    for (size_type i = 0; i < size_; ++i) place(i, detail::memberKeyHash(items_[i].first));
  }

  // Members [first, first + count) are gone and those after moved up by count. A member
  // is found without a table whatever the size, so a failure to make the new one leaves
  // the object right.
  void removedFromIndex(size_type first, size_type count) {
    if (!indexed()) return;
    Slot* old = std::exchange(table_, nullptr);
    try {
      if (size_ > kLinearLimit) table_ = allocateTable(tableSizeFor(size_));
    } catch (...) {
      deallocateTable(old);
      throw;
    }
    for (size_type i = 1; indexed() && i <= size_type{old[0].position} + 1; ++i) {
      if (old[i].position == 0) continue;
      size_type position = old[i].position - 1;
      if (position >= first && position < first + count) continue;
      if (position >= first + count) position -= count;
      place(position, old[i].hash);
    }
    deallocateTable(old);
  }

  value_type* items_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
  Slot* table_ = nullptr;  // null while the members are searched one by one
  [[no_unique_address]] Allocator allocator_;
};

}  // namespace base
