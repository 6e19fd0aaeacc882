#pragma once

#include "DuplicateFinder.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace zanvoro {

// The keys of the cards as they are read, and the groups they make. A key is kept as a 96-bit
// hash of its text (two independent hashes), so memory grows by 16 bytes a key whatever the
// texts; two different keys share a hash once in about 10^28 pairs.
class DuplicateLinks {
public:
    // The next card (cards are numbered in the order they are added).
    void addCard(qint64 id);
    // A key of the last card added.
    void addKey(DuplicateReason reason, const QString& key);

    // The groups, strongest reason first, then by their lowest card. Sorts the keys it holds.
    QList<DuplicateGroup> groups();

private:
    struct Key {
        std::uint64_t first;
        std::uint32_t second;
        std::int32_t card;
    };
    static_assert(sizeof(Key) == 16);
    static constexpr std::size_t kReasons = 3;

    std::vector<std::int32_t> roots(std::size_t reason);

    std::vector<qint64> m_ids;
    std::array<std::vector<Key>, kReasons> m_keys;
};

} // namespace zanvoro
