#include "crawl/run/MemberIdSet.h"

#include <optional>
#include <utility>

namespace crawl {
namespace {

// Digits beyond this could overflow the key; such an id is kept as text.
constexpr std::size_t MaxNumberDigits = 18;
constexpr std::size_t FirstSlotCount = 1024;

// The key of an id written as a number without leading zeros ("0" included), else nothing:
// "007" and "7" are different ids and must not share a key.
std::optional<std::uint64_t> NumberKey(std::u16string_view id)
{
    if (id.empty() || id.size() > MaxNumberDigits || (id.size() > 1 && id.front() == u'0')) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    for (const char16_t digit : id) {
        if (digit < u'0' || digit > u'9') {
            return std::nullopt;
        }
        number = number * 10 + (digit - u'0');
    }
    return number + 1;
}

} // namespace

bool MemberIdSet::Insert(std::u16string_view id)
{
    const std::optional<std::uint64_t> key = NumberKey(id);
    if (!key) {
        return texts_.emplace(id).second;
    }
    if ((numberCount_ + 1) * 2 > slots_.size()) {
        Grow();
    }
    std::uint64_t& slot = slots_[SlotOf(*key)];
    if (slot == *key) {
        return false;
    }
    slot = *key;
    ++numberCount_;
    return true;
}

bool MemberIdSet::Contains(std::u16string_view id) const
{
    const std::optional<std::uint64_t> key = NumberKey(id);
    if (!key) {
        return texts_.contains(std::u16string(id));
    }
    return !slots_.empty() && slots_[SlotOf(*key)] == *key;
}

std::size_t MemberIdSet::SlotOf(std::uint64_t key) const
{
    // Fibonacci hashing spreads the registry's consecutive ids (its upper bits are the mixed
    // ones); linear probing finds the rest.
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 28) & mask;
    while (slots_[slot] != 0 && slots_[slot] != key) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void MemberIdSet::Grow()
{
    std::vector<std::uint64_t> old = std::exchange(
        slots_, std::vector<std::uint64_t>(slots_.empty() ? FirstSlotCount : slots_.size() * 2));
    for (const std::uint64_t key : old) {
        if (key != 0) {
            slots_[SlotOf(key)] = key;
        }
    }
}

} // namespace crawl
