#pragma once

#include "RepeatedTexts.h"

#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSqlDatabase;
class QVariant;

namespace zanvoro {

class LikePattern;
class PinyinAutomaton;

// The text of the quick search's columns of every card, read once and kept compact: per column
// one buffer holding each card's text (folded as LikePattern reads it) followed by a NUL, the
// start of each card's text in it, and which cards have no value. Cards are kept in number order
// with their row keys, so that a scan gives its answer in the card list's order. Never changed
// once read; CardTextSnapshot lays later changes over it.
class CardTextTable {
public:
    // The columns a quick search looks in.
    static const QStringList& columns();
    // The statement that reads the columns of the cards, ordered by number ("where ..." may follow).
    static QString selectStatement();

    // Reads every card. Null when the card table is not the one this copy is made for (its ID is
    // not the row key, or a number beyond 32 bits) or when stop became true; raises DbError on
    // engine errors.
    static std::shared_ptr<const CardTextTable> read(QSqlDatabase database, const std::atomic_bool& stop);

    int rowCount() const { return static_cast<int>(m_keys.size()); }
    // The row of a key, or -1.
    int rowOf(qint64 key) const;
    std::optional<std::u16string_view> text(int column, int row) const;

    qint64 key(int row) const { return m_keys[static_cast<std::size_t>(row)]; }

    // Appends to found the rows in [begin, end) whose text in column matches, in order, leaving
    // out rows marked in hidden (when it is not empty). False when cancelled. Rows, not keys: half
    // the memory where a search finds most cards.
    bool find(int column, const LikePattern& pattern, int begin, int end, const std::vector<bool>& hidden,
              const std::atomic_bool& cancelled, std::vector<quint32>& found) const;

    // As find, the rows whose text in column matches typed pinyin, made into an automaton for
    // this column (in the Name column, a family name at the start is read as one).
    bool findPinyin(int column, const PinyinAutomaton& pinyin, int begin, int end,
                    const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                    std::vector<quint32>& found) const;

    // Where a column's texts repeat (RepeatedTexts) it keeps each distinct text once, and a search
    // reads each of them once: their number, or 0 where the column keeps every row's text.
    int repeatedTextCount(int column) const;
    // Sets matched[t] to 1 for the texts t in [begin, end) of such a column that match pattern or
    // pinyin (either may be null), and to 0 for the others. False when cancelled.
    bool findTexts(int column, const LikePattern* pattern, const PinyinAutomaton* pinyin, int begin, int end,
                   const std::atomic_bool& cancelled, std::vector<std::uint8_t>& matched) const;
    // Appends to found the rows in [begin, end) of such a column whose text has matched set, with
    // a value, leaving out rows marked in hidden. False when cancelled.
    bool findRowsOfTexts(int column, const std::vector<std::uint8_t>& matched, int begin, int end,
                         const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                         std::vector<quint32>& found) const;
    // Whether column's texts are names.
    static bool holdsNames(int column);

    // Bytes held, and of them those for the pinyin search, for the benchmark.
    std::size_t bytes() const;
    std::size_t pinyinBytes() const;

private:
    struct Column {
        std::vector<char16_t> text;
        std::vector<quint32> starts; // one more than the rows: the end of the last row's NUL
        std::vector<bool> nulls;
        std::vector<quint32> unitCounts; // how often each code unit occurs, to pick a rare one
        // For a pinyin search (PinyinTable::startLetters), per row.
        std::vector<quint32> startLetters;
        // Where the texts repeat, the number of each row's text, and the distinct texts as a
        // column of their own (with their start letters); text, starts and the start letters
        // of this one are then left empty.
        RepeatedTexts repeated;
        std::unique_ptr<Column> distinct;
        int emptyText = -1; // of the distinct texts, the empty one, which rows without a value have
        bool names = false;

        int rowCount() const { return static_cast<int>(nulls.size()); }
        void append(const QVariant& value);
        void appendFolded(std::u16string_view folded, bool isNull);
        // Numbers the texts where they repeat and keeps each distinct text once.
        void numberRepeatedTexts();
    };

    bool find(const Column& column, const LikePattern& pattern, int begin, int end,
              const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
              std::vector<quint32>& found) const;
    // Every text of a column whose texts repeat, then its rows [begin, end).
    bool findAllTexts(int column, const LikePattern* pattern, const PinyinAutomaton* pinyin, int begin,
                      int end, const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                      std::vector<quint32>& found) const;
    bool findWildcards(const Column& column, const LikePattern& pattern, int begin, int end,
                       const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                       std::vector<quint32>& found) const;
    bool findLiteral(const Column& column, const LikePattern& pattern, int begin, int end,
                     const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                     std::vector<quint32>& found) const;
    bool findDense(const Column& column, const LikePattern& pattern, std::u16string_view run, int begin,
                   int end, const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                   std::vector<quint32>& found) const;
    static std::u16string_view rowText(const Column& column, int row);
    static std::size_t columnBytes(const Column& column);
    // The row whose text holds the buffer position at, searching onwards from row from.
    static std::size_t rowAt(const Column& column, std::size_t from, std::size_t end, std::size_t at);

    std::vector<qint32> m_keys; // card numbers are 32-bit
    std::vector<Column> m_columns;
};

} // namespace zanvoro
