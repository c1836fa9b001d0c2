#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace crawl {

// The ids of the members a run has handled, small enough for a whole registry (hundreds of
// thousands): an id of decimal digits is kept as a number in an open-addressed table of 8 bytes
// a slot, at most half full; any other id as its text.
class MemberIdSet {
public:
    // True when the id was not in the set yet.
    bool Insert(std::u16string_view id);
    bool Contains(std::u16string_view id) const;
    std::size_t Size() const { return numberCount_ + texts_.size(); }

private:
    // The slot holding `key`, or the empty slot where it belongs.
    std::size_t SlotOf(std::uint64_t key) const;
    void Grow();

    // 0 is an empty slot; an id is kept as its number + 1.
    std::vector<std::uint64_t> slots_;
    std::size_t numberCount_ = 0;
    std::unordered_set<std::u16string> texts_;
};

} // namespace crawl
