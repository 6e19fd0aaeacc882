#include "CardTextSnapshot.h"

#include "LikePattern.h"
#include "PinyinAutomaton.h"
#include "PinyinPattern.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>

namespace zanvoro {
namespace {

constexpr int kPiecesPerThread = 8;

} // namespace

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
                                                          const std::atomic_bool& cancelled, int threads,
                                                          const PinyinPattern* pinyin) const {
    // The rows are cut into more pieces than threads and each thread takes the next piece left,
    // so a thread slowed down by other work on its core does not hold up the answer.
    const auto rows = static_cast<qint64>(m_table->rowCount());
    const int helpers = std::max(0, threads - 1);
    const int pieces = helpers == 0 ? 1 : kPiecesPerThread * (helpers + 1);
    std::vector<std::vector<quint32>> found(static_cast<std::size_t>(pieces));
    std::atomic_int next{0};
    std::atomic_bool stopped{false};
    std::optional<PinyinAutomaton> automaton;
    if (pinyin)
        automaton.emplace(*pinyin, CardTextTable::holdsNames(column));
    // Where the column's texts repeat, each distinct text is read once first, in pieces taken in
    // turn as the rows are, and every row then takes its text's answer.
    const int texts = m_table->repeatedTextCount(column);
    std::vector<std::uint8_t> matchedTexts(static_cast<std::size_t>(texts));
    const int textPieces = texts == 0 ? 0 : pieces;
    std::atomic_int nextText{0};
    std::atomic_int textPiecesDone{0};
    std::atomic_int rowPiecesDone{0};
    // The threads wait for each other between the steps: each piece taken is counted when done,
    // also where it stopped the search.
    const auto waitForAll = [&stopped](std::atomic_int& done, int all) {
        for (int seen = done; seen < all && !stopped; seen = done)
            done.wait(seen);
    };
    // The answer's keys, made in place by both threads once every piece is read.
    std::vector<qint64> keys;
    std::vector<std::size_t> places(static_cast<std::size_t>(pieces));
    std::atomic_bool keysMade{false};
    std::atomic_int nextKeys{0};
    auto scan = [&](bool first) {
        for (int piece = nextText++; piece < textPieces && !stopped; piece = nextText++) {
            const auto begin = static_cast<int>(qint64{texts} * piece / textPieces);
            const auto end = static_cast<int>(qint64{texts} * (piece + 1) / textPieces);
            if (!m_table->findTexts(column, &pattern, automaton ? &*automaton : nullptr, begin, end,
                                    cancelled, matchedTexts))
                stopped = true;
            ++textPiecesDone;
            textPiecesDone.notify_all();
        }
        waitForAll(textPiecesDone, textPieces); // the pieces the other thread took
        for (int piece = next++; piece < pieces && !stopped; piece = next++) {
            const auto begin = static_cast<int>(rows * piece / pieces);
            const auto end = static_cast<int>(rows * (piece + 1) / pieces);
            // Filled here and moved out at the end: vectors side by side share a cache line,
            // which every push_back of both threads would otherwise write.
            std::vector<quint32> rowsFound; // rows, made keys at the end
            if (texts > 0) {
                if (!m_table->findRowsOfTexts(column, matchedTexts, begin, end, m_hidden, cancelled,
                                              rowsFound))
                    stopped = true;
            } else if (!m_table->find(column, pattern, begin, end, m_hidden, cancelled, rowsFound)) {
                stopped = true;
            }
            if (automaton && texts == 0 && !stopped) {
                // Both answers are in row order: merged, each card once.
                std::vector<quint32> byPinyin;
                if (!m_table->findPinyin(column, *automaton, begin, end, m_hidden, cancelled, byPinyin))
                    stopped = true;
                if (rowsFound.empty()) {
                    rowsFound = std::move(byPinyin);
                } else if (!byPinyin.empty()) {
                    std::vector<quint32> either;
                    either.reserve(rowsFound.size() + byPinyin.size());
                    std::set_union(rowsFound.begin(), rowsFound.end(), byPinyin.begin(), byPinyin.end(),
                                   std::back_inserter(either));
                    rowsFound = std::move(either);
                }
            }
            found[static_cast<std::size_t>(piece)] = std::move(rowsFound);
            ++rowPiecesDone;
            rowPiecesDone.notify_all();
        }
        // Every piece's place in the answer is known once all are read: the first thread makes
        // the answer that size, then each thread takes pieces again and writes their keys.
        waitForAll(rowPiecesDone, pieces);
        if (first) {
            if (!stopped) {
                std::size_t total = 0;
                for (std::size_t piece = 0; piece < found.size(); ++piece) {
                    places[piece] = total;
                    total += found[piece].size();
                }
                keys.resize(total);
            }
            keysMade = true;
            keysMade.notify_all();
        } else {
            keysMade.wait(false);
        }
        for (int piece = nextKeys++; piece < pieces && !stopped; piece = nextKeys++) {
            std::vector<quint32>& rowsFound = found[static_cast<std::size_t>(piece)];
            qint64* place = keys.data() + places[static_cast<std::size_t>(piece)];
            for (const quint32 row : rowsFound)
                *place++ = m_table->key(static_cast<int>(row));
            std::vector<quint32>().swap(rowsFound); // freed once made keys
        }
    };
    {
        std::vector<std::jthread> started;
        for (int helper = 0; helper < helpers; ++helper)
            started.emplace_back(scan, false);
        scan(true);
    }
    if (stopped)
        return std::nullopt;
    if (m_changed.empty())
        return keys;
    std::vector<qint64> changed;
    for (const auto& [key, texts] : m_changed) {
        const std::optional<std::u16string>& text = texts.at(static_cast<std::size_t>(column));
        if (text &&
            (pattern.matches(*text) || (pinyin && pinyin->matches(*text, CardTextTable::holdsNames(column)))))
            changed.push_back(key);
    }
    std::vector<qint64> merged;
    merged.reserve(keys.size() + changed.size());
    std::merge(keys.begin(), keys.end(), changed.begin(), changed.end(), std::back_inserter(merged));
    return merged;
}

} // namespace zanvoro
