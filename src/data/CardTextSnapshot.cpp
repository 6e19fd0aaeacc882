#include "CardTextSnapshot.h"

#include "LikePattern.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace zanvoro {

CardTextSnapshot::CardTextSnapshot(std::shared_ptr<const CardTextTable> table)
    : m_table(std::move(table)) {}

std::shared_ptr<const CardTextSnapshot>
CardTextSnapshot::withCards(const std::map<qint64, std::optional<Texts>>& cards) const {
    auto next = std::make_shared<CardTextSnapshot>(*this);
    for (const auto& [key, texts] : cards) {
        const int row = m_table->rowOf(key);
        if (row >= 0) {
            if (next->m_hidden.empty())
                next->m_hidden.assign(static_cast<std::size_t>(m_table->rowCount()), false);
            next->m_hidden[static_cast<std::size_t>(row)] = true;
        }
        if (texts)
            next->m_changed[key] = *texts;
        else
            next->m_changed.erase(key);
    }
    return next;
}

std::optional<std::vector<qint64>> CardTextSnapshot::find(int column, const LikePattern& pattern,
                                                          const std::atomic_bool& cancelled,
                                                          int threads) const {
    const auto rows = static_cast<qint64>(m_table->rowCount());
    const int parts = std::max(1, threads);
    std::vector<std::vector<qint64>> found(static_cast<std::size_t>(parts));
    std::vector<char> complete(static_cast<std::size_t>(parts), 0);
    auto scan = [&](int part) {
        const auto begin = static_cast<int>(rows * part / parts);
        const auto end = static_cast<int>(rows * (part + 1) / parts);
        // Filled here and moved out at the end: the vectors side by side share a cache line, which
        // every push_back of both threads would otherwise write.
        std::vector<qint64> keys;
        complete[static_cast<std::size_t>(part)] =
            m_table->find(column, pattern, begin, end, m_hidden, cancelled, keys);
        found[static_cast<std::size_t>(part)] = std::move(keys);
    };
    {
        std::vector<std::jthread> helpers;
        for (int part = 1; part < parts; ++part)
            helpers.emplace_back(scan, part);
        scan(0);
    }
    if (std::find(complete.begin(), complete.end(), 0) != complete.end())
        return std::nullopt;
    std::vector<qint64> keys = std::move(found[0]);
    for (std::size_t part = 1; part < found.size(); ++part)
        keys.insert(keys.end(), found[part].begin(), found[part].end());
    if (m_changed.empty())
        return keys;
    std::vector<qint64> changed;
    for (const auto& [key, texts] : m_changed) {
        const std::optional<std::u16string>& text = texts.at(static_cast<std::size_t>(column));
        if (text && pattern.matches(*text))
            changed.push_back(key);
    }
    std::vector<qint64> merged;
    merged.reserve(keys.size() + changed.size());
    std::merge(keys.begin(), keys.end(), changed.begin(), changed.end(), std::back_inserter(merged));
    return merged;
}

} // namespace zanvoro
