#pragma once

#include "CardTextTable.h"

#include <QtGlobal>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zanvoro {

class LikePattern;
class PinyinPattern;

// The quick search's copy of the cards at one moment: a CardTextTable as read, with the cards
// written since laid over it (their rows in the table hidden, their present text kept aside).
// Never changed once made; a change makes a new snapshot, so a search on another thread keeps
// reading the one it was given.
class CardTextSnapshot {
public:
    // One card's texts of the copied columns, folded; nullopt for no value.
    using Texts = std::vector<std::optional<std::u16string>>;

    explicit CardTextSnapshot(std::shared_ptr<const CardTextTable> table);

    const CardTextTable& table() const { return *m_table; }
    std::size_t changedCount() const { return m_changed.size(); }

    // A snapshot in which the cards of these keys hold these texts (nullopt: the card is gone).
    std::shared_ptr<const CardTextSnapshot>
    withCards(const std::map<qint64, std::optional<Texts>>& cards) const;

    // The keys of the cards whose column matches, in key order; nullopt when cancelled. The
    // table's rows are shared out among threads (this one and threads - 1 more). With pinyin, a
    // card whose column matches either the pattern or the pinyin.
    std::optional<std::vector<qint64>> find(int column, const LikePattern& pattern,
                                            const std::atomic_bool& cancelled, int threads = 1,
                                            const PinyinPattern* pinyin = nullptr) const;

private:
    std::shared_ptr<const CardTextTable> m_table;
    std::vector<bool> m_hidden;        // table rows written since it was read
    std::map<qint64, Texts> m_changed; // cards as they are now, where written since
};

} // namespace zanvoro
