#pragma once
// The members of a Value object: kept in the order they were added (request parameters go
// out in that order, files and transcripts list keys so), and found by key in constant
// time, so that reading an object of n keys costs n steps, not n²/2 comparisons. A small
// object is searched member by member; from kLinearLimit members on, a table of positions
// by key hash finds them. The hash is keyed with a secret drawn once per process, so keys
// a server chose cannot be made to collide. The interface is what nlohmann::basic_json asks
// of its object type, as nlohmann::ordered_map offers it.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace base {

namespace detail {
// SipHash-2-4 of `bytes` under the 128-bit key (k0, k1).
std::uint64_t sipHash24(std::uint64_t k0, std::uint64_t k1, std::string_view bytes);
// The hash of an object key, under this process's secret key.
std::uint32_t memberKeyHash(std::string_view key);
// What a member can be looked up by: a text, however it is held.
template <class K>
concept MemberKey = std::convertible_to<const std::remove_cvref_t<K>&, std::string_view>;
}  // namespace detail

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class InsertionOrderedMap {
 public:
  using key_type = Key;
  using mapped_type = T;
  using value_type = std::pair<const Key, T>;
  // A deque: members stay where they are while more are added, never copied to new room.
  using Container = std::deque<value_type, Allocator>;
  using iterator = typename Container::iterator;
  using const_iterator = typename Container::const_iterator;
  using size_type = typename Container::size_type;
  using difference_type = typename Container::difference_type;
  using reference = value_type&;
  using const_reference = const value_type&;
  using allocator_type = Allocator;
  using key_compare = std::equal_to<>;

  // Up to this many members an object is searched one by one: cheaper than hashing.
  static constexpr size_type kLinearLimit = 16;

  InsertionOrderedMap() = default;
  explicit InsertionOrderedMap(const Allocator& allocator) : items_(allocator) {}
  template <class It>
  InsertionOrderedMap(It first, It last, const Allocator& allocator = Allocator()) : items_(allocator) {
    insert(first, last);
  }
  InsertionOrderedMap(std::initializer_list<value_type> init, const Allocator& allocator = Allocator())
      : items_(allocator) {
    insert(init.begin(), init.end());
  }

  iterator begin() noexcept { return items_.begin(); }
  iterator end() noexcept { return items_.end(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }
  const_iterator cbegin() const noexcept { return items_.cbegin(); }
  const_iterator cend() const noexcept { return items_.cend(); }

  size_type size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  size_type max_size() const noexcept { return std::min<size_type>(items_.max_size(), kNoPosition - 1); }

  void clear() noexcept {
    items_.clear();
    slots_.clear();
  }

  void reserve(size_type count) {
    if (count > kLinearLimit && tableSizeFor(count) > slots_.size()) rehash(tableSizeFor(count));
  }

  // Adds `key` with `value` at the end unless the key is there: then the member that is
  // there stays, in its place and with its value.
  template <detail::MemberKey KeyType, class Mapped>
  std::pair<iterator, bool> emplace(KeyType&& key, Mapped&& value) {
    const std::string_view view(key);
    const std::uint32_t hash = indexed() ? detail::memberKeyHash(view) : 0;
    if (const size_type at = positionOf(view, hash); at != kNoPosition)
      return {items_.begin() + static_cast<difference_type>(at), false};
    items_.emplace_back(std::forward<KeyType>(key), std::forward<Mapped>(value));
    added(hash);
    return {std::prev(items_.end()), true};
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
    return at == kNoPosition ? items_.end() : items_.begin() + static_cast<difference_type>(at);
  }
  template <detail::MemberKey KeyType>
  const_iterator find(const KeyType& key) const {
    const size_type at = positionOf(key);
    return at == kNoPosition ? items_.end() : items_.begin() + static_cast<difference_type>(at);
  }
  template <detail::MemberKey KeyType>
  size_type count(const KeyType& key) const {
    return positionOf(key) == kNoPosition ? 0 : 1;
  }

  template <detail::MemberKey KeyType>
  size_type erase(const KeyType& key) {
    const size_type at = positionOf(key);
    if (at == kNoPosition) return 0;
    erase(items_.begin() + static_cast<difference_type>(at));
    return 1;
  }
  iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
  iterator erase(iterator first, iterator last) {
    const auto offset = std::distance(items_.begin(), first);
    const auto removed = std::distance(first, last);
    if (removed == 0) return first;
    // The keys are const, so the members after the gap are rebuilt in place, not assigned.
    for (auto it = first; std::next(it, removed) != items_.end(); ++it) {
      it->~value_type();
      new (&*it) value_type{std::move(*std::next(it, removed))};
    }
    for (auto left = removed; left > 0; --left) items_.pop_back();
    removedFromIndex(static_cast<size_type>(offset), static_cast<size_type>(removed));
    return items_.begin() + offset;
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
  friend bool operator==(const InsertionOrderedMap& a, const InsertionOrderedMap& b) { return a.items_ == b.items_; }
  friend auto operator<=>(const InsertionOrderedMap& a, const InsertionOrderedMap& b) { return a.items_ <=> b.items_; }

 private:
  // A slot of the table: the member's position + 1 (0 when free) and its key's hash.
  struct Slot {
    std::uint32_t position = 0;
    std::uint32_t hash = 0;
  };
  static constexpr size_type kNoPosition = 0xFFFFFFFFu;

  bool indexed() const { return !slots_.empty(); }

  // At most half full, so a search meets a free slot within a few steps.
  static size_type tableSizeFor(size_type members) {
    size_type size = 64;
    while (size < 2 * members) size *= 2;
    return size;
  }

  template <detail::MemberKey KeyType>
  size_type positionOf(const KeyType& key) const {
    const std::string_view view(key);
    return positionOf(view, indexed() ? detail::memberKeyHash(view) : 0);
  }

  size_type positionOf(std::string_view key, std::uint32_t hash) const {
    if (!indexed()) {
      for (size_type i = 0; i < items_.size(); ++i)
        if (std::string_view(items_[i].first) == key) return i;
      return kNoPosition;
    }
    const size_type mask = slots_.size() - 1;
    for (size_type i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) return kNoPosition;
      if (slot.hash == hash && std::string_view(items_[slot.position - 1].first) == key) return slot.position - 1;
    }
  }

  void place(size_type position, std::uint32_t hash) {
    const size_type mask = slots_.size() - 1;
    size_type i = hash & mask;
    while (slots_[i].position != 0) i = (i + 1) & mask;
    slots_[i] = {static_cast<std::uint32_t>(position + 1), hash};
  }

  // The last member was just appended, its key hashed with `hash` when the table stands.
  void added(std::uint32_t hash) {
    if (!indexed()) {
      if (items_.size() > kLinearLimit) rehash(tableSizeFor(items_.size()));
      return;
    }
    if (2 * items_.size() > slots_.size()) rehash(slots_.size() * 2);
    place(items_.size() - 1, hash);
  }

  // A table of `size` slots: what the old one held moves with the hash it kept; without
  // one, every member is hashed.
  void rehash(size_type size) {
    const bool fresh = !indexed();
    const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
    for (const Slot& slot : old)
      if (slot.position != 0) place(slot.position - 1, slot.hash);
    if (fresh)
      for (size_type i = 0; i < items_.size(); ++i) place(i, detail::memberKeyHash(items_[i].first));
  }

  // Members [first, first + count) are gone and those after moved up by count.
  void removedFromIndex(size_type first, size_type count) {
    if (!indexed()) return;
    std::vector<Slot> old = std::exchange(slots_, {});
    if (items_.size() <= kLinearLimit) return;
    slots_.resize(tableSizeFor(items_.size()));
    for (const Slot& slot : old) {
      if (slot.position == 0) continue;
      size_type position = slot.position - 1;
      if (position >= first && position < first + count) continue;
      if (position >= first + count) position -= count;
      place(position, slot.hash);
    }
  }

  Container items_;
  std::vector<Slot> slots_;  // empty while the members are searched one by one
};

}  // namespace base
