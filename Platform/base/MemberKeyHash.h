#pragma once
// The keys of a Value object's members and their hash: SipHash-2-4 keyed with a secret drawn
// once per process, so that keys a server chose cannot be made to collide in the table that
// finds a wide object's members (InsertionOrderedMap.h).

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace base::detail {

// SipHash-2-4 of `bytes` under the 128-bit key (k0, k1).
std::uint64_t sipHash24(std::uint64_t k0, std::uint64_t k1, std::string_view bytes);
// The hash of an object key, under this process's secret key.
std::uint32_t memberKeyHash(std::string_view key);
// What a member can be looked up by: a text, however it is held.
template <class K>
concept MemberKey = std::convertible_to<const std::remove_cvref_t<K>&, std::string_view>;

}  // namespace base::detail
