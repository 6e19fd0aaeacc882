/*
 * Collects each card's duplicate keys as hash triples per reason and turns them into groups, with
 * one union-find pass per reason. A card must be added before its keys, as addKey tags each key
 * with the index of the last card added. groups() runs roots() for each reason in enum order. It
 * keeps a group only when no earlier reason already holds all its cards together.
 */
#include "DuplicateLinks.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <span>

namespace zanvoro {
namespace {

constexpr std::size_t kFirstSeed = 0x5a41'4e56'4f52'4f31ULL;
constexpr std::size_t kSecondSeed = 0x9e37'79b9'7f4a'7c15ULL;

// Path halving: each step points a card at its grandparent, which shortens later searches.
std::int32_t rootOf(std::vector<std::int32_t>& parent, std::int32_t card) {
    while (parent[card] != card) {
        parent[card] = parent[parent[card]];
        card = parent[card];
    }
    return card;
}

} // namespace

void DuplicateLinks::addCard(qint64 id) {
    m_ids.push_back(id);
}

void DuplicateLinks::addKey(DuplicateReason reason, const QString& key) {
    m_keys[static_cast<std::size_t>(reason)].push_back({qHash(key, kFirstSeed),
                                                        static_cast<std::uint32_t>(qHash(key, kSecondSeed)),
                                                        static_cast<std::int32_t>(m_ids.size() - 1)});
}

// Each card's group in one reason: the lowest card linked with it.
std::vector<std::int32_t> DuplicateLinks::roots(std::size_t reason) {
    std::vector<Key>& keys = m_keys[reason];
    // Sorting by the hash pair puts equal keys side by side, so comparing neighbours finds every
    // pair of cards that share a key.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    std::vector<std::int32_t> parent(m_ids.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].first != keys[i - 1].first || keys[i].second != keys[i - 1].second)
            continue;
        const std::int32_t a = rootOf(parent, keys[i - 1].card);
        const std::int32_t b = rootOf(parent, keys[i].card);
        if (a != b)
            parent[std::max(a, b)] = std::min(a, b);
    }
    // Flattening makes each entry the root itself, so groups() can index by it directly.
    for (std::int32_t card = 0; card < static_cast<std::int32_t>(parent.size()); ++card)
        parent[card] = rootOf(parent, card);
    return parent;
}

QList<DuplicateGroup> DuplicateLinks::groups() {
    QList<DuplicateGroup> found;
    std::vector<std::vector<std::int32_t>> stronger;
    for (std::size_t reason = 0; reason < kReasons; ++reason) {
        std::vector<std::int32_t> root = roots(reason);
        const auto cards = static_cast<std::int32_t>(root.size());
        // The cards ordered by their group (a counting sort): `first[r]` is where group r starts.
        std::vector<std::int32_t> first(root.size() + 1, 0);
        for (const std::int32_t r : root)
            ++first[r + 1];
        // Example: roots [0,0,2,0] give counts [0,3,0,1,0], which sum to [0,3,3,4,4]. Group 0
        // fills byGroup 0 to 3 with cards 0, 1 and 3. Group 2 has one card and is skipped below.
        std::partial_sum(first.begin(), first.end(), first.begin());
        std::vector<std::int32_t> byGroup(root.size());
        {
            std::vector<std::int32_t> next(first.begin(), first.end() - 1);
            for (std::int32_t card = 0; card < cards; ++card)
                byGroup[next[root[card]]++] = card;
        }
        // Cards are numbered in ascending order, and a group's root is its lowest card, so the
        // groups come out ordered by their lowest card, each with its cards in order.
        for (std::int32_t card = 0; card < cards; ++card) {
            if (root[card] != card || first[card + 1] - first[card] < 2)
                continue;
            const std::span<const std::int32_t> members(byGroup.data() + first[card],
                                                        byGroup.data() + first[card + 1]);
            // A group is dropped when, in one earlier reason's roots, all its members share the
            // root of its lowest card, because a stronger reason already listed them together.
            const bool known = std::any_of(stronger.begin(), stronger.end(), [&](const auto& earlier) {
                return std::all_of(members.begin(), members.end(),
                                   [&](std::int32_t m) { return earlier[m] == earlier[card]; });
            });
            if (known)
                continue;
            DuplicateGroup group{static_cast<DuplicateReason>(reason), {}};
            for (const std::int32_t m : members)
                group.cards.append(m_ids[m]);
            found.append(std::move(group));
        }
        stronger.push_back(std::move(root));
    }
    return found;
}

} // namespace zanvoro
