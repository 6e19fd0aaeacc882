#pragma once

#include "MatchKey.h"

#include <cstddef>
#include <vector>

namespace zanvoro {

// MatchKeys with a value each, the first value given for a key kept: an open table probed in
// line, as the keys are hashes already; a slot is a key and its value, a free one's key null. A lookup or an
// insertion looks at one or two slots most of the time, with no allocation but the table's own when it grows.
template <typename Value> class MatchKeyTable {
public:
    // The value of the key, or null.
    const Value* find(const MatchKey& key) const {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t i = key.first & m_mask;; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.key.isNull())
                return nullptr;
            if (slot.key == key)
                return &slot.value;
        }
    }
    bool contains(const MatchKey& key) const { return find(key) != nullptr; }
    // Asks for the key's slot to be brought near, so that several lookups wait for memory at once.
    void prefetch(const MatchKey& key) const {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[key.first & m_mask]);
    }

    // Keeps the value unless the key has one already. A null key is never kept.
    void keepFirst(const MatchKey& key, const Value& value) {
        if (key.isNull())
            return;
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        for (std::size_t i = key.first & m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.key.isNull()) {
                slot = {key, value};
                ++m_count;
                return;
            }
            if (slot.key == key)
                return;
        }
    }

private:
    struct Slot {
        MatchKey key; // null in a slot not used
        Value value{};
    };

    void grow() {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        m_mask = m_slots.size() - 1;
        m_count = 0;
        for (const Slot& slot : old)
            if (!slot.key.isNull())
                keepFirst(slot.key, slot.value);
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

} // namespace zanvoro
