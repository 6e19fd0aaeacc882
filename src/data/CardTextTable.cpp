#include "CardTextTable.h"

#include "DbError.h"
#include "LikePattern.h"
#include "PinyinAutomaton.h"
#include "PinyinTable.h"
#include "RepeatedTexts.h"
#include "ShortRowMatcher.h"
#include "UnitSearch.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zanvoro {
namespace {

using unitsearch::findUnit;
using unitsearch::prefetchAhead;
using unitsearch::sameUnits;

constexpr int kRowsBetweenChecks = 1 << 14;

constexpr int kSliceRows = 1 << 16;

// A run this short, of a unit in more than one row in kDenseShare, is looked for row by row.
constexpr std::size_t kMaxDenseRun = 8;
constexpr qint64 kDenseShare = 4;

#ifdef __SSE2__
// Bit i is set when run (given as its units, each repeated across a register) starts at at + i,
// for i in [0, 16). Reads the units up to at + 15 + count - 1.
unsigned runStarts(const char16_t* at, const __m128i* units, std::size_t count) {
    __m128i low = _mm_set1_epi16(-1);
    __m128i high = low;
    for (std::size_t k = 0; k < count; ++k) {
        low = _mm_and_si128(
            low, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k)), units[k]));
        high = _mm_and_si128(
            high, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k + 8)), units[k]));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}
#endif

QSqlQuery runForward(QSqlDatabase& database, const QString& sql) {
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw DbError::fromSql(query.lastError());
    return query;
}

// sql with its one parameter, :after.
QSqlQuery runForward(QSqlDatabase& database, const QString& sql, qint64 after) {
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError::fromSql(query.lastError());
    query.bindValue(QStringLiteral(":after"), after);
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    return query;
}

// The copy reads rows by their key and in number order as one scan, which holds when the card
// number is the table's row key, as in every card database this program makes.
bool numberIsRowKey(QSqlDatabase& database) {
    QSqlQuery info = runForward(database, QStringLiteral("pragma table_info(NameCard)"));
    int keyColumns = 0;
    bool idIsKey = false;
    while (info.next()) {
        if (info.value(5).toInt() == 0)
            continue;
        ++keyColumns;
        idIsKey = info.value(1).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 &&
                  info.value(2).toString().compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0;
    }
    return keyColumns == 1 && idIsKey;
}

} // namespace

const QStringList& CardTextTable::columns() {
    static const QStringList names{QStringLiteral("Name"), QStringLiteral("Company")};
    return names;
}

QString CardTextTable::selectStatement() {
    // The engine's LIKE reads a stored value as text, as cast does; a blob, where the engine is
    // built not to match blobs, counts as no value.
    QStringList values;
    for (const QString& column : columns())
        values.append(QStringLiteral("case when typeof(%1) = 'blob' and "
                                     "sqlite_compileoption_used('LIKE_DOESNT_MATCH_BLOBS') then null "
                                     "else cast(%1 as text) end")
                          .arg(column));
    return QStringLiteral("select ID, ") + values.join(QStringLiteral(", ")) +
           QStringLiteral(" from NameCard");
}

std::shared_ptr<const CardTextTable> CardTextTable::read(QSqlDatabase database,
                                                         const std::atomic_bool& stop) {
    if (!numberIsRowKey(database))
        return nullptr;
    // The table is read in slices by number, each a statement of its own, so that no read lock is
    // held long enough to keep the program's own writes waiting. A card written meanwhile is
    // re-read by CardTextCopy once the reading is done, so the copy still ends up equal to the file.
    const QString slice =
        QStringLiteral(" where ID > :after order by ID limit ") + QString::number(kSliceRows);
    auto table = std::make_shared<CardTextTable>();
    table->m_columns.resize(static_cast<std::size_t>(columns().size()));

    // The sizes first, so that every buffer is made once at its size: a buffer grown by steps
    // leaves the memory of the steps behind in the process.
    QStringList lengths;
    for (const QString& name : columns())
        lengths.append(QStringLiteral("sum(length(cast(%1 as text)))").arg(name));
    const QString sizes = QStringLiteral("select count(*), max(ID), ") + lengths.join(u',') +
                          QStringLiteral(" from (select * from NameCard") + slice + u')';
    std::size_t rows = 0;
    std::vector<std::size_t> characters(table->m_columns.size(), 0);
    for (qint64 after = std::numeric_limits<qint64>::min();;) {
        if (stop.load(std::memory_order_relaxed))
            return nullptr;
        QSqlQuery query = runForward(database, sizes, after);
        if (!query.next() || query.value(0).toLongLong() == 0)
            break;
        rows += static_cast<std::size_t>(query.value(0).toLongLong());
        after = query.value(1).toLongLong();
        for (std::size_t c = 0; c < characters.size(); ++c)
            characters[c] += static_cast<std::size_t>(query.value(static_cast<int>(c) + 2).toLongLong());
    }
    table->m_keys.reserve(rows);
    for (std::size_t c = 0; c < table->m_columns.size(); ++c) {
        Column& column = table->m_columns[c];
        // Characters outside the basic plane take two units: a little room for them.
        column.text.reserve(characters[c] + characters[c] / 64 + rows + 1);
        column.starts.reserve(rows + 1);
        column.starts.push_back(0);
        column.nulls.reserve(rows);
        column.unitCounts.assign(0x10000, 0);
        column.startLetters.reserve(rows);
        column.names = holdsNames(static_cast<int>(c));
    }

    for (qint64 after = std::numeric_limits<qint64>::min();;) {
        if (stop.load(std::memory_order_relaxed))
            return nullptr;
        QSqlQuery query = runForward(database, selectStatement() + slice, after);
        const std::size_t before = table->m_keys.size();
        while (query.next()) {
            after = query.value(0).toLongLong();
            if (after < std::numeric_limits<qint32>::min() || after > std::numeric_limits<qint32>::max())
                return nullptr;
            table->m_keys.push_back(static_cast<qint32>(after));
            for (std::size_t c = 0; c < table->m_columns.size(); ++c)
                table->m_columns[c].append(query.value(static_cast<int>(c) + 1));
        }
        if (query.lastError().isValid())
            throw DbError::fromSql(query.lastError());
        if (table->m_keys.size() == before)
            break;
    }
    for (Column& column : table->m_columns) {
        if (column.text.capacity() - column.text.size() > column.text.size() / 32)
            column.text.shrink_to_fit();
        column.numberRepeatedTexts();
    }
    return table;
}

void CardTextTable::Column::append(const QVariant& value) {
    appendFolded(LikePattern::foldText(value.toString()), value.isNull());
}

void CardTextTable::Column::appendFolded(std::u16string_view folded, bool isNull) {
    for (char16_t unit : folded)
        ++unitCounts[unit];
    text.insert(text.end(), folded.begin(), folded.end());
    text.push_back(0);
    starts.push_back(static_cast<quint32>(text.size()));
    nulls.push_back(isNull);
    startLetters.push_back(PinyinTable::startLetters(folded, names));
}

void CardTextTable::Column::numberRepeatedTexts() {
    // The rows' numbers take the memory of their start letters, which then go per text.
    repeated = RepeatedTexts::of(text.data(), starts.data(), nulls.size(), startLetters);
    if (repeated.isEmpty())
        return;
    const std::vector<std::uint32_t>& firstRows = repeated.firstRows();
    auto texts = std::make_unique<Column>();
    texts->names = names;
    std::size_t units = 0;
    for (const std::uint32_t row : firstRows)
        units += starts[row + 1] - starts[row];
    texts->text.reserve(units);
    texts->starts.reserve(firstRows.size() + 1);
    texts->starts.push_back(0);
    texts->nulls.reserve(firstRows.size());
    texts->unitCounts.assign(0x10000, 0);
    texts->startLetters.reserve(firstRows.size());
    for (const std::uint32_t row : firstRows) {
        const std::u16string_view value = rowText(*this, static_cast<int>(row));
        if (value.empty())
            emptyText = texts->rowCount();
        texts->appendFolded(value, false); // a row without a value has the empty text
    }
    distinct = std::move(texts);
    // A row's text is now its number's: the rows' own are given up.
    // Swapped out, not assigned {}: an assignment keeps the memory.
    std::vector<char16_t>().swap(text);
    std::vector<quint32>().swap(starts);
    std::vector<quint32>().swap(unitCounts);
    std::vector<quint32>().swap(startLetters);
}

int CardTextTable::rowOf(qint64 key) const {
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    return it != m_keys.end() && qint64(*it) == key ? static_cast<int>(it - m_keys.begin()) : -1;
}

std::u16string_view CardTextTable::rowText(const Column& column, int row) {
    const quint32 start = column.starts[static_cast<std::size_t>(row)];
    const quint32 end = column.starts[static_cast<std::size_t>(row) + 1] - 1;
    return {column.text.data() + start, end - start};
}

std::optional<std::u16string_view> CardTextTable::text(int column, int row) const {
    const Column& data = m_columns.at(static_cast<std::size_t>(column));
    const auto r = static_cast<std::size_t>(row);
    if (data.nulls[r])
        return std::nullopt;
    if (data.distinct)
        return rowText(*data.distinct, static_cast<int>(data.repeated.textOf()[r]));
    return rowText(data, row);
}

bool CardTextTable::find(int column, const LikePattern& pattern, int begin, int end,
                         const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                         std::vector<quint32>& found) const {
    const Column& data = m_columns.at(static_cast<std::size_t>(column));
    if (data.distinct)
        return findAllTexts(column, &pattern, nullptr, begin, end, hidden, cancelled, found);
    return find(data, pattern, begin, end, hidden, cancelled, found);
}

bool CardTextTable::find(const Column& column, const LikePattern& pattern, int begin, int end,
                         const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                         std::vector<quint32>& found) const {
    if (pattern.isWildcardsOnly())
        return findWildcards(column, pattern, begin, end, hidden, cancelled, found);
    return findLiteral(column, pattern, begin, end, hidden, cancelled, found);
}

bool CardTextTable::holdsNames(int column) {
    return columns().at(column) == QStringLiteral("Name");
}

int CardTextTable::repeatedTextCount(int column) const {
    const Column& data = m_columns.at(static_cast<std::size_t>(column));
    return data.distinct ? data.distinct->rowCount() : 0;
}

bool CardTextTable::findTexts(int column, const LikePattern* pattern, const PinyinAutomaton* pinyin,
                              int begin, int end, const std::atomic_bool& cancelled,
                              std::vector<std::uint8_t>& matched) const {
    const Column& texts = *m_columns.at(static_cast<std::size_t>(column)).distinct;
    std::fill(matched.begin() + begin, matched.begin() + end, std::uint8_t{0});
    // The distinct texts are a column of their own, read as every column is.
    static const std::vector<bool> noneHidden;
    std::vector<quint32> found;
    if (pattern && !find(texts, *pattern, begin, end, noneHidden, cancelled, found))
        return false;
    if (pinyin && !pinyin->scan({texts.text.data(), texts.starts.data(), texts.startLetters.data()}, begin,
                                end, cancelled, found))
        return false;
    for (const quint32 text : found)
        matched[text] = 1;
    return true;
}

bool CardTextTable::findRowsOfTexts(int column, const std::vector<std::uint8_t>& matched, int begin, int end,
                                    const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                                    std::vector<quint32>& found) const {
    const Column& data = m_columns.at(static_cast<std::size_t>(column));
    // Each row takes its text's answer: the row written either way, kept where it matched. A row
    // without a value has the empty text, and is left out where that matched.
    std::array<quint32, 4096> batch{};
    std::size_t kept = 0;
    const std::uint8_t* const isMatched = matched.data();
    const std::uint32_t* const textOf = data.repeated.textOf().data();
    const int emptyText = data.emptyText;
    const bool valuesOnly = emptyText >= 0 && isMatched[emptyText];
    const bool noneHidden = hidden.empty();
    found.reserve(found.size() + static_cast<std::size_t>(end - begin)); // no regrowth where most match
    for (int row = begin; row < end; ++row) {
        if ((row - begin) % kRowsBetweenChecks == 0 && cancelled.load(std::memory_order_relaxed))
            return false;
        const auto r = static_cast<std::size_t>(row);
        batch[kept] = static_cast<quint32>(row);
        kept += isMatched[textOf[r]] & (noneHidden || !hidden[r]) & (!valuesOnly || !data.nulls[r]);
        if (kept == batch.size()) {
            found.insert(found.end(), batch.begin(), batch.end());
            kept = 0;
        }
    }
    found.insert(found.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(kept));
    return true;
}

bool CardTextTable::findAllTexts(int column, const LikePattern* pattern, const PinyinAutomaton* pinyin,
                                 int begin, int end, const std::vector<bool>& hidden,
                                 const std::atomic_bool& cancelled, std::vector<quint32>& found) const {
    std::vector<std::uint8_t> matched(static_cast<std::size_t>(repeatedTextCount(column)));
    return findTexts(column, pattern, pinyin, 0, repeatedTextCount(column), cancelled, matched) &&
           findRowsOfTexts(column, matched, begin, end, hidden, cancelled, found);
}

bool CardTextTable::findPinyin(int column, const PinyinAutomaton& pinyin, int begin, int end,
                               const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                               std::vector<quint32>& found) const {
    const Column& data = m_columns.at(static_cast<std::size_t>(column));
    if (data.distinct)
        return findAllTexts(column, nullptr, &pinyin, begin, end, hidden, cancelled, found);
    const std::size_t before = found.size();
    if (!pinyin.scan({data.text.data(), data.starts.data(), data.startLetters.data()}, begin, end, cancelled,
                     found))
        return false;
    // A card without a value has an empty text, which no typed pinyin matches.
    if (!hidden.empty())
        found.erase(std::remove_if(found.begin() + static_cast<std::ptrdiff_t>(before), found.end(),
                                   [&hidden](quint32 row) { return hidden[row]; }),
                    found.end());
    return true;
}

bool CardTextTable::findWildcards(const Column& column, const LikePattern& pattern, int begin, int end,
                                  const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                                  std::vector<quint32>& found) const {
    // "%" and "_" only: the answer depends on the number of characters alone.
    const auto least = static_cast<quint32>(pattern.minimumLength());
    for (int row = begin; row < end; ++row) {
        if ((row - begin) % kRowsBetweenChecks == 0 && cancelled.load(std::memory_order_relaxed))
            return false;
        const auto r = static_cast<std::size_t>(row);
        if (column.nulls[r] || (!hidden.empty() && hidden[r]))
            continue;
        bool match = false;
        if (!pattern.hasAnyRun()) {
            match = pattern.matches(rowText(column, row));
        } else {
            const quint32 units = column.starts[r + 1] - column.starts[r] - 1;
            // A character is one or two code units.
            match = units >= 2 * least ||
                    (units >= least && LikePattern::characterCount(rowText(column, row)) >= least);
        }
        if (match)
            found.push_back(static_cast<quint32>(r));
    }
    return true;
}

bool CardTextTable::findLiteral(const Column& column, const LikePattern& pattern, int begin, int end,
                                const std::vector<bool>& hidden, const std::atomic_bool& cancelled,
                                std::vector<quint32>& found) const {
    // Every matching text holds each of the pattern's plain runs, so the buffer is searched for
    // the run with the rarest code unit in this column, by that unit (rows end in NUL, which no run
    // holds, so a hit lies within one row), and only the rows hit are matched against the whole
    // pattern.
    std::u16string_view literal;
    std::size_t anchor = 0;
    for (const std::u16string& run : pattern.literals())
        for (std::size_t i = 0; i < run.size(); ++i)
            if (literal.empty() || column.unitCounts[run[i]] < column.unitCounts[literal[anchor]]) {
                literal = run;
                anchor = i;
            }
    const quint32 anchorCount = column.unitCounts[literal[anchor]];
    if (anchorCount == 0)
        return true; // no text holds it
    // A row is found at most once and the unit's count bounds the hits: reserving this part's
    // share of it spares the result's regrowth, which costs most where most rows match.
    const auto rows = static_cast<std::size_t>(end - begin);
    found.reserve(
        found.size() +
        std::min(rows, static_cast<std::size_t>(static_cast<double>(anchorCount) * static_cast<double>(rows) /
                                                static_cast<double>(column.rowCount())) +
                           rows / 64 + 16));
    if (literal.size() <= kMaxDenseRun && static_cast<qint64>(anchorCount) * kDenseShare > column.rowCount())
        return findDense(column, pattern, literal, begin, end, hidden, cancelled, found);
    const char16_t anchorUnit = literal[anchor];
    const char16_t* const text = column.text.data();
    const quint32* const starts = column.starts.data();
    const std::size_t stop = starts[end];
    std::size_t from = starts[begin];
    std::size_t row = static_cast<std::size_t>(begin);
    std::size_t hits = 0;
    while (from + literal.size() <= stop) {
        prefetchAhead(starts + row);
        const std::size_t candidate =
            static_cast<std::size_t>(findUnit(text + from + anchor, text + stop, anchorUnit) - text) - anchor;
        if (candidate + literal.size() > stop)
            break;
        if (++hits % kRowsBetweenChecks == 0 && cancelled.load(std::memory_order_relaxed))
            return false;
        if (!sameUnits(text + candidate, literal)) {
            from = candidate + 1;
            continue;
        }
        // Hits mostly fall in the next row or a few on: step, then gallop.
        if (starts[row + 1] <= candidate && starts[row + 2] > candidate)
            ++row;
        else if (starts[row + 1] <= candidate)
            row = rowAt(column, row, static_cast<std::size_t>(end), candidate);
        if (!column.nulls[row] && (hidden.empty() || !hidden[row]) &&
            (pattern.isContains() || pattern.matches(rowText(column, static_cast<int>(row)))))
            found.push_back(static_cast<quint32>(row));
        from = starts[row + 1];
    }
    return true;
}

bool CardTextTable::findDense(const Column& column, const LikePattern& pattern, std::u16string_view run,
                              int begin, int end, const std::vector<bool>& hidden,
                              const std::atomic_bool& cancelled, std::vector<quint32>& found) const {
    // Most rows hold the run here, so following its occurrences row to row would mostly guess
    // wrong at each branch. Each row is instead tested whole, sixteen places at a time, and its
    // key written whether or not it matched, to be kept or overwritten. A row that holds the run
    // then goes through the whole pattern, unless the pattern is that run between two "%".
    const char16_t* const text = column.text.data();
    const quint32* const starts = column.starts.data();
    [[maybe_unused]] const std::size_t size = run.size();
    // Other patterns are matched piece by piece in one go where the row is short enough.
    const ShortRowMatcher shortRows(pattern.folded());
    const bool byPieces = !pattern.isContains() && shortRows.isUsable();
    std::array<quint32, 4096> batch{};
    std::size_t kept = 0;
#ifdef __SSE2__
    __m128i units[kMaxDenseRun] = {};
    for (std::size_t k = 0; k < size; ++k)
        units[k] = _mm_set1_epi16(static_cast<short>(run[k]));
#endif
    for (int row = begin; row < end; ++row) {
        if ((row - begin) % kRowsBetweenChecks == 0 && cancelled.load(std::memory_order_relaxed))
            return false;
        const auto r = static_cast<std::size_t>(row);
        prefetchAhead(text + starts[r]);
        prefetchAhead(starts + r);
        const std::size_t from = starts[r];
        const std::size_t nul = starts[r + 1] - 1;
        std::optional<bool> matched;
        if (byPieces && nul - from <= ShortRowMatcher::kMaxUnits &&
            from + ShortRowMatcher::kReadUnits <= column.text.size())
            matched = shortRows.matches(text + from, nul - from);
        bool hit = false;
        if (matched) {
            hit = *matched;
        } else {
#ifdef __SSE2__
            if (nul + 16 <= column.text.size()) {
                for (std::size_t at = from; at + size <= nul; at += 16) {
                    const std::size_t last = nul - size - at; // the last place the run can start, from at
                    const unsigned places = last >= 15 ? 0xFFFFu : (2u << last) - 1;
                    hit |= (runStarts(text + at, units, size) & places) != 0;
                }
            } else
#endif
            {
                hit = std::u16string_view(text + from, nul - from).find(run) != std::u16string_view::npos;
            }
            if (hit && !pattern.isContains())
                hit = pattern.matches(std::u16string_view(text + from, nul - from));
        }
        hit = hit & !column.nulls[r] & (hidden.empty() || !hidden[r]);
        batch[kept] = static_cast<quint32>(r);
        kept += hit ? 1 : 0;
        if (kept == batch.size()) {
            found.insert(found.end(), batch.begin(), batch.end());
            kept = 0;
        }
    }
    found.insert(found.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(kept));
    return true;
}

std::size_t CardTextTable::rowAt(const Column& column, std::size_t from, std::size_t end, std::size_t at) {
    // Gallop, then halve.
    const auto& starts = column.starts;
    std::size_t low = from;
    std::size_t step = 1;
    while (low + step < end && starts[low + step] <= at) {
        low += step;
        step *= 2;
    }
    const std::size_t high = std::min(low + step, end);
    return static_cast<std::size_t>(std::upper_bound(starts.begin() + static_cast<std::ptrdiff_t>(low),
                                                     starts.begin() + static_cast<std::ptrdiff_t>(high),
                                                     static_cast<quint32>(at)) -
                                    starts.begin()) -
           1;
}

std::size_t CardTextTable::bytes() const {
    std::size_t total = m_keys.capacity() * sizeof(qint32);
    for (const Column& column : m_columns)
        total += columnBytes(column);
    return total;
}

std::size_t CardTextTable::columnBytes(const Column& column) {
    return column.text.capacity() * sizeof(char16_t) + column.starts.capacity() * sizeof(quint32) +
           column.nulls.capacity() / 8 + column.unitCounts.capacity() * sizeof(quint32) +
           (column.startLetters.capacity() + column.repeated.textOf().capacity() +
            column.repeated.firstRows().capacity()) *
               sizeof(quint32) +
           (column.distinct ? columnBytes(*column.distinct) : 0);
}

std::size_t CardTextTable::pinyinBytes() const {
    std::size_t total = 0;
    for (const Column& column : m_columns)
        total += (column.startLetters.capacity() + column.repeated.textOf().capacity() +
                  column.repeated.firstRows().capacity() +
                  (column.distinct ? column.distinct->startLetters.capacity() : 0)) *
                 sizeof(quint32);
    return total;
}

} // namespace zanvoro
