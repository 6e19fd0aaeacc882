#include "PinyinAutomaton.h"

#include "PinyinPattern.h"
#include "PinyinTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <span>
#include <string_view>
#include <unordered_map>

namespace zanvoro {
namespace {

constexpr std::size_t kMaxEntries = 0x10000;
constexpr std::size_t kMaxClasses = 256;

// Units, or rows matched one by one, between two looks at the cancel flag.
constexpr std::size_t kUnitsBetweenChecks = std::size_t{1} << 16;
constexpr std::size_t kRowsBetweenChecks = std::size_t{1} << 12;

// How many rows ahead readRows asks for the place of a row's text, and half that for the text.
constexpr std::ptrdiff_t kRowsAhead = 8;

// Where more than one row in this many may match, every unit is read.
constexpr std::size_t kDenseShare = 4;

// What a class of units does. Reading: takes the typed positions by its effect; PassedOver: keeps
// what was reached (no reading, not a Latin letter or digit); RowEnd: the NUL after a text;
// FamilyStart: a reading unit that starts a family name, which the pattern judges at a row's start.
enum Kind : std::uint64_t { Reading, PassedOver, RowEnd, FamilyStart };

bool isLatin(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9');
}

// The state at a row's start; bit 0, which no reached position uses, tells it from the state
// with nothing reached in the middle of a row.
constexpr std::uint64_t kRowStart = 1;

} // namespace

PinyinAutomaton::PinyinAutomaton(const PinyinPattern& pattern, bool names)
    : m_pattern(pattern)
    , m_names(names) {
    const std::string& letters = pattern.letters();
    const std::size_t size = letters.size();
    if (size == 0)
        return;
    const std::uint64_t done = std::uint64_t{1} << size;

    // Per syllable and typed position p, the positions it takes p to: bit q when the letters
    // from p up to q start the syllable.
    const auto syllables = static_cast<std::size_t>(PinyinTable::syllableCount());
    std::vector<std::uint64_t> syllableReach(syllables * size, 0);
    for (std::size_t s = 0; s < syllables; ++s) {
        const std::string_view spelling = PinyinTable::syllable(static_cast<int>(s));
        for (std::size_t p = 0; p < size; ++p)
            for (std::size_t k = 0; k < spelling.size() && p + k < size && spelling[k] == letters[p + k]; ++k)
                syllableReach[s * size + p] |= std::uint64_t{1} << (p + k + 1);
    }

    // A typed letter that no syllable takes on from a letter before it has to start a character
    // or be a Latin letter or digit of the text.
    m_needed = PinyinTable::letterBit(letters[0]);
    for (std::size_t p = 1; p < size; ++p) {
        bool goesOn = false;
        for (std::size_t s = 0; s < syllables && !goesOn; ++s)
            for (std::size_t q = 0; q < p && !goesOn; ++q)
                goesOn = (syllableReach[s * size + q] >> (p + 1)) & 1;
        if (!goesOn)
            m_needed |= PinyinTable::letterBit(letters[p]);
    }

    // A class is its effect: per typed position the positions reached, then its kind.
    using Effect = std::vector<std::uint64_t>;
    std::map<Effect, std::size_t> numbers;
    std::vector<Effect> classes;
    const auto classOf = [&](const Effect& effect) {
        const auto [it, added] = numbers.try_emplace(effect, classes.size());
        if (added)
            classes.push_back(effect);
        return it->second;
    };
    Effect effect(size + 1, 0);
    const auto readingEffect = [&](std::span<const std::uint16_t> readings, Kind kind) -> const Effect& {
        std::fill(effect.begin(), effect.end(), 0);
        for (const std::uint16_t reading : readings)
            for (std::size_t p = 0; p < size; ++p)
                effect[p] |= syllableReach[reading * size + p];
        effect[size] = kind;
        return effect;
    };
    const auto kindEffect = [&](Kind kind) -> const Effect& {
        std::fill(effect.begin(), effect.end(), 0);
        effect[size] = kind;
        return effect;
    };

    const std::size_t unaffected = classOf(kindEffect(Reading)); // readings that take no letter
    std::vector<std::size_t> setClass(static_cast<std::size_t>(PinyinTable::readingSetCount()));
    setClass[0] = classOf(kindEffect(PassedOver));
    for (std::size_t set = 1; set < setClass.size(); ++set) {
        const Effect& its = readingEffect(PinyinTable::setReadings(static_cast<int>(set)), Reading);
        setClass[set] = std::all_of(its.begin(), its.end(), [](std::uint64_t reach) { return reach == 0; })
                            ? unaffected
                            : classOf(its);
    }
    std::vector<std::size_t> unitClass(0x10000);
    for (std::size_t unit = 0x80; unit < unitClass.size(); ++unit)
        unitClass[unit] =
            setClass[static_cast<std::size_t>(PinyinTable::readingSet(static_cast<char16_t>(unit)))];
    for (char16_t unit = 0; unit < 0x80; ++unit) {
        if (!isLatin(unit)) {
            unitClass[unit] = setClass[0];
            continue;
        }
        std::fill(effect.begin(), effect.end(), 0);
        for (std::size_t p = 0; p < size; ++p)
            if (letters[p] == unit)
                effect[p] = std::uint64_t{1} << (p + 1);
        unitClass[unit] = classOf(effect);
    }
    unitClass[0] = classOf(kindEffect(RowEnd));
    if (names)
        for (const char16_t unit : PinyinTable::familyNameStarts())
            unitClass[unit] = classOf(readingEffect(PinyinTable::readings(unit), FamilyStart));
    if (classes.size() > kMaxClasses)
        return;
    m_classes = classes.size();
    for (const Effect& its : classes)
        m_asksPattern.push_back(its[size] == FamilyStart ? 1 : 0);

    // The states: the row's start, then a row settled (it matches, or starts with a family name
    // and is the pattern's to judge) up to its end, then the positions reached in a row so far.
    constexpr std::uint64_t kSettled = ~std::uint64_t{0};
    std::vector<std::uint64_t> states{kRowStart, kSettled};
    std::unordered_map<std::uint64_t, std::size_t> stateNumbers{{kRowStart, 0}, {kSettled, 1}};
    std::vector<std::size_t> next; // state numbers
    for (std::size_t s = 0; s < states.size(); ++s) {
        const std::uint64_t state = states[s];
        for (const Effect& its : classes) {
            std::uint64_t to = 0;
            const auto kind = static_cast<Kind>(its[size]);
            if (kind == RowEnd)
                to = kRowStart;
            else if (state == kSettled)
                to = kSettled;
            else if (kind == PassedOver)
                to = state & ~kRowStart;
            else if (kind == FamilyStart && state == kRowStart)
                to = kSettled;
            else
                for (std::uint64_t from = state | 1; from; from &= from - 1)
                    to |= its[static_cast<std::size_t>(std::countr_zero(from))];
            if (to & done)
                to = kSettled;
            const auto [it, added] = stateNumbers.try_emplace(to, states.size());
            if (added) {
                if (2 * (states.size() + 1) * m_classes > kMaxEntries)
                    return;
                states.push_back(to);
            }
            next.push_back(2 * m_classes * it->second + (to == kSettled && state != kSettled ? 1 : 0));
        }
    }
    // Every entry twice, for a state read with its lowest bit and without it.
    m_next.reserve(2 * next.size());
    for (const std::size_t to : next)
        m_next.insert(m_next.end(), 2, static_cast<std::uint16_t>(to));
    m_classOfUnit.assign(unitClass.begin(), unitClass.end());
}

inline std::size_t PinyinAutomaton::rowHolding(const std::uint32_t* starts, std::size_t row, std::size_t end,
                                               std::size_t at) {
    if (starts[row + 1] > at)
        return row;
    if (row + 2 >= end || starts[row + 2] > at)
        return row + 1; // the next row: the most common answer where most rows match
    // Gallop, then halve.
    std::size_t low = row + 1;
    std::size_t step = 1;
    while (low + step < end && starts[low + step] <= at) {
        low += step;
        step *= 2;
    }
    const std::size_t high = std::min(low + step, end);
    return static_cast<std::size_t>(std::upper_bound(starts + low, starts + high, at) - starts) - 1;
}

bool PinyinAutomaton::scan(const Rows& rows, int begin, int end, const std::atomic_bool& cancelled,
                           std::vector<std::uint32_t>& found) const {
    const auto first = static_cast<std::size_t>(begin);
    const auto last = static_cast<std::size_t>(end);
    if (first >= last)
        return true;
    // Rows without the letters the typed text needs are left out at a glance; where few are left,
    // those are read row by row, otherwise every unit in runs side by side.
    std::vector<std::uint32_t> listed(last - first + 1);
    std::size_t count = 0;
    const std::uint32_t needed = m_needed;
    for (std::size_t row = first; row < last; ++row) {
        listed[count] = static_cast<std::uint32_t>(row);
        count += (rows.startLetters[row] & needed) == needed;
    }
    listed.resize(count);
    if (!isUsable())
        return matchRows(rows, listed, cancelled, found);
    if (count * kDenseShare > last - first)
        return readRuns(rows, first, last, cancelled, found);
    return readRows(rows, listed, cancelled, found);
}

bool PinyinAutomaton::scanListed(const Rows& rows, const std::vector<std::uint32_t>& listed,
                                 const std::atomic_bool& cancelled, std::vector<std::uint32_t>& found) const {
    return isUsable() ? readRows(rows, listed, cancelled, found) : matchRows(rows, listed, cancelled, found);
}

inline bool PinyinAutomaton::settledRowMatches(const Rows& rows, std::size_t row, std::size_t at) const {
    if (!m_names || !m_asksPattern[m_classOfUnit[rows.text[at]]] || at != rows.starts[row])
        return true;
    const std::size_t nul = rows.starts[row + 1] - 1;
    return m_pattern.matches(std::u16string_view(rows.text + at, nul - at), true);
}

bool PinyinAutomaton::readRows(const Rows& rows, const std::vector<std::uint32_t>& listed,
                               const std::atomic_bool& cancelled, std::vector<std::uint32_t>& found) const {
    // As in readRuns, a row read alone waits on a lookup per unit: the rows listed are shared out
    // in turn among kRuns lanes, each reading its share row after row, side by side in one loop.
    // A lane writes its matching rows in the place of its share, so that they stay in order.
    const char16_t* const text = rows.text;
    const std::uint32_t* const starts = rows.starts;
    const std::uint8_t* const classOf = m_classOfUnit.data();
    const std::uint16_t* const next = m_next.data();
    struct Lane {
        const std::uint32_t* row = nullptr; // the listed row being read
        const std::uint32_t* end = nullptr; // past the lane's last row
        std::size_t at = 0;                 // the next unit
        std::size_t stop = 0;               // past the row's NUL
        std::size_t state = 0;
        std::uint32_t* matching = nullptr; // where the lane's next matching row goes
    };
    std::vector<std::uint32_t> matching(listed.size());
    std::array<Lane, kRuns> lanes{};
    bool allBusy = true;
    for (std::size_t k = 0; k < kRuns; ++k) {
        Lane& lane = lanes[k];
        const std::size_t first = listed.size() * k / kRuns;
        lane.row = listed.data() + first;
        lane.end = listed.data() + listed.size() * (k + 1) / kRuns;
        lane.matching = matching.data() + first;
        if (lane.row != lane.end) {
            lane.at = starts[*lane.row];
            lane.stop = starts[*lane.row + 1];
        }
        allBusy = allBusy && lane.row != lane.end;
    }
    // One unit of a lane; at a row settled or ended, the lane moves to its next row. False when it
    // has none left.
    const auto step = [&](Lane& lane) {
        lane.state = next[lane.state + 2 * std::size_t{classOf[text[lane.at]]}];
        ++lane.at;
        if (((lane.state & 1) | static_cast<std::size_t>(lane.at == lane.stop)) == 0)
            return true;
        if ((lane.state & 1) && settledRowMatches(rows, *lane.row, lane.at - 1))
            *lane.matching++ = *lane.row;
        if (++lane.row == lane.end)
            return false;
        // Rows listed far apart are each a miss of the cache: asked for a few rows ahead.
        if (lane.end - lane.row > kRowsAhead) {
            __builtin_prefetch(starts + lane.row[kRowsAhead]);
            __builtin_prefetch(text + starts[lane.row[kRowsAhead / 2]]);
        }
        lane.at = starts[*lane.row];
        lane.stop = starts[*lane.row + 1];
        lane.state = 0;
        return true;
    };
    static_assert(kRuns == 4);
    if (cancelled.load(std::memory_order_relaxed))
        return false;
    for (std::size_t round = 1; allBusy; ++round) {
        if (round % kUnitsBetweenChecks == 0 && cancelled.load(std::memory_order_relaxed))
            return false;
        // Every lane steps, whichever ran out.
        allBusy = step(lanes[0]) & step(lanes[1]) & step(lanes[2]) & step(lanes[3]);
    }
    for (Lane& lane : lanes)
        for (std::size_t round = 1; lane.row != lane.end && step(lane); ++round)
            if (round % kUnitsBetweenChecks == 0 && cancelled.load(std::memory_order_relaxed))
                return false;
    for (std::size_t k = 0; k < kRuns; ++k)
        found.insert(found.end(), matching.data() + listed.size() * k / kRuns, lanes[k].matching);
    return true;
}

bool PinyinAutomaton::readRuns(const Rows& rows, std::size_t first, std::size_t last,
                               const std::atomic_bool& cancelled, std::vector<std::uint32_t>& found) const {
    // Each unit's next state depends on the one before, so one pass waits on a lookup per unit.
    // The rows are cut into a few runs of about equal length, read side by side in one loop, whose
    // lookups the processor then makes together. A run writes where a row may settle at every
    // unit, and moves on only where one did, so that the loop has no branch on the text.
    const char16_t* const text = rows.text;
    const std::uint32_t* const starts = rows.starts;
    const std::size_t units = starts[last] - starts[first];
    std::array<Run, kRuns> runs{};
    // One place per row a run holds, and one for the write after its last settled row.
    std::vector<std::uint32_t> settled(last - first + kRuns);
    std::size_t row = first;
    for (std::size_t k = 0; k < kRuns; ++k) {
        // A run ends at the start of the row that holds the end of its share of the units.
        const std::size_t end =
            k + 1 == kRuns
                ? last
                : std::max(row, rowHolding(starts, first, last, starts[first] + units * (k + 1) / kRuns));
        Run& run = runs[k];
        run.start = starts[row];
        run.units = starts[end] - run.start;
        run.settled = settled.data() + (row - first) + k;
        run.end = run.settled;
        row = end;
    }
    const std::uint8_t* const classOf = m_classOfUnit.data();
    const std::uint16_t* const next = m_next.data();
    // One step of a run: its unit read, its state moved on, and the unit's place in the run
    // written as where a row may settle, kept when one did.
    const auto advance = [&](const char16_t* at, std::size_t& state, std::uint32_t*& settled,
                             std::uint32_t place) {
        state = next[state + 2 * std::size_t{classOf[*at]}];
        *settled = place;
        settled += state & 1;
    };
    static_assert(kRuns == 4);
    std::size_t done = 0; // units of each run read
    for (;;) {
        if (cancelled.load(std::memory_order_relaxed))
            return false;
        std::size_t steps = kUnitsBetweenChecks;
        for (const Run& run : runs)
            steps = std::min(steps, run.units - done);
        if (steps == 0)
            break;
        // The runs' state in locals, which the compiler keeps in registers.
        const char16_t* const at0 = text + runs[0].start;
        const char16_t* const at1 = text + runs[1].start;
        const char16_t* const at2 = text + runs[2].start;
        const char16_t* const at3 = text + runs[3].start;
        std::size_t state0 = runs[0].state, state1 = runs[1].state, state2 = runs[2].state,
                    state3 = runs[3].state;
        std::uint32_t *settled0 = runs[0].end, *settled1 = runs[1].end, *settled2 = runs[2].end,
                      *settled3 = runs[3].end;
        for (std::size_t i = done; i < done + steps; ++i) {
            const auto place = static_cast<std::uint32_t>(i);
            advance(at0 + i, state0, settled0, place);
            advance(at1 + i, state1, settled1, place);
            advance(at2 + i, state2, settled2, place);
            advance(at3 + i, state3, settled3, place);
        }
        runs[0].state = state0, runs[1].state = state1, runs[2].state = state2, runs[3].state = state3;
        runs[0].end = settled0, runs[1].end = settled1, runs[2].end = settled2, runs[3].end = settled3;
        done += steps;
    }
    for (Run& run : runs) {
        if (cancelled.load(std::memory_order_relaxed))
            return false;
        for (std::size_t i = done; i < run.units; ++i)
            advance(text + run.start + i, run.state, run.end, static_cast<std::uint32_t>(i));
    }

    std::size_t settledRows = 0;
    for (const Run& run : runs)
        settledRows += static_cast<std::size_t>(run.end - run.settled);
    found.reserve(found.size() + settledRows);
    row = first; // the row of a unit, or one before it
    for (const Run& run : runs) {
        for (const std::uint32_t* place = run.settled; place != run.end; ++place) {
            const std::size_t at = run.start + *place;
            row = rowHolding(starts, row, last, at);
            if (settledRowMatches(rows, row, at))
                found.push_back(static_cast<std::uint32_t>(row));
        }
    }
    return true;
}

bool PinyinAutomaton::matchRows(const Rows& rows, const std::vector<std::uint32_t>& listed,
                                const std::atomic_bool& cancelled, std::vector<std::uint32_t>& found) const {
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (i % kRowsBetweenChecks == 0 && cancelled.load(std::memory_order_relaxed))
            return false;
        const std::uint32_t row = listed[i];
        const std::size_t start = rows.starts[row];
        if (m_pattern.matches(std::u16string_view(rows.text + start, rows.starts[row + 1] - 1 - start),
                              m_names))
            found.push_back(row);
    }
    return true;
}

} // namespace zanvoro
