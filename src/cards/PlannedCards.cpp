/*
 * Stores imported cards as strings packed into one byte vector, with a running end offset for each
 * string and a small Entry for each card. An Entry holds the card's first string, note count,
 * file, line and match. A card's strings follow a fixed order: its text fields, the UID at kUid,
 * the class path at kClassPath, then a date and a text for each note from kNotes on. append()
 * writes that order and string() reads it back by index, and the other accessors build views,
 * CardBytes or CardRecord values from those strings on request.
 */
#include "PlannedCards.h"

#include "ClassPath.h"

namespace zanvoro {

int PlannedCards::addFile(const QString& name) {
    m_files.append(name);
    // The index is the position of the name just appended, and entries store it as file.
    return int(m_files.size() - 1);
}

void PlannedCards::reserve(qsizetype cards, qsizetype bytes) {
    // A card has its fields, UID and class path, and seldom notes.
    constexpr std::size_t kStrings = kNotes + 2;
    m_cards.reserve(m_cards.size() + std::size_t(cards));
    m_ends.reserve(m_ends.size() + std::size_t(cards) * kStrings);
    m_bytes.reserve(m_bytes.size() + std::size_t(bytes));
}

void PlannedCards::keep(QByteArrayView text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    // Each end is cumulative, so a string starts where the previous string ends.
    m_ends.push_back(qsizetype(m_bytes.size()));
}

qsizetype PlannedCards::append(const ImportedCardBytes& card, int file) {
    const auto view = [](const std::string& text) {
        return QByteArrayView(text.data(), qsizetype(text.size()));
    };
    Entry entry;
    entry.firstString = qsizetype(m_ends.size());
    entry.noteCount = int(card.notes.size());
    entry.file = file;
    entry.line = card.line;
    // The order of these keep() calls fixes the indices string() uses: fields first, then the UID,
    // the class path and the notes in pairs.
    for (const std::string& field : card.fields)
        keep(view(field));
    keep(view(card.uid));
    keep(view(card.classPath));
    for (const auto& [date, text] : card.notes) {
        keep(view(date));
        keep(view(text));
    }
    m_cards.push_back(entry);
    return qsizetype(m_cards.size() - 1);
}

qsizetype PlannedCards::append(const PlannedCards& cards, int file) {
    const qsizetype first = size();
    const qsizetype bytesBefore = qsizetype(m_bytes.size());
    const qsizetype stringsBefore = qsizetype(m_ends.size());
    m_bytes.insert(m_bytes.end(), cards.m_bytes.begin(), cards.m_bytes.end());
    for (const qsizetype end : cards.m_ends)
        m_ends.push_back(bytesBefore + end);
    for (Entry entry : cards.m_cards) {
        // firstString moves by the number of strings already here. The file is replaced, while
        // match and target are copied as they were.
        entry.firstString += stringsBefore;
        entry.file = file;
        m_cards.push_back(entry);
    }
    // With 5 cards here and 3 added, this returns 5 and the new cards are at 5 to 7.
    return first;
}

void PlannedCards::setMatch(qsizetype card, PlannedCard::Match match, qint64 existing, qsizetype earlier) {
    Entry& entry = m_cards[std::size_t(card)];
    entry.match = match;
    // One field holds either the earlier card's place or the database number, and match tells
    // which.
    entry.target = match == PlannedCard::Match::Earlier ? earlier : existing;
}

QByteArrayView PlannedCards::string(qsizetype card, std::size_t which) const {
    const qsizetype index = m_cards[std::size_t(card)].firstString + qsizetype(which);
    // Example: ends 3, 3, 8 give string 1 a size of 0 and string 2 the bytes 3 to 7.
    const qsizetype begin = index == 0 ? 0 : m_ends[std::size_t(index - 1)];
    const qsizetype size = m_ends[std::size_t(index)] - begin;
    // An empty value is an empty text, never a null one.
    return size == 0 ? QByteArrayView("", 0) : QByteArrayView(m_bytes.data() + begin, size);
}

PlannedCard PlannedCards::planned(qsizetype card) const {
    const Entry& entry = m_cards[std::size_t(card)];
    PlannedCard planned;
    planned.file = m_files.value(entry.file);
    planned.line = entry.line;
    planned.match = entry.match;
    // Only one of earlier and existing is set; the other keeps its default of -1 or 0.
    if (entry.match == PlannedCard::Match::Earlier)
        planned.earlier = qsizetype(entry.target);
    else
        planned.existing = entry.target;
    return planned;
}

CardBytes PlannedCards::bytes(qsizetype card, std::vector<CardBytes::Note>& notes) const {
    CardBytes bytes;
    for (std::size_t i = 0; i < bytes.fields.size(); ++i)
        bytes.fields[i] = string(card, i);
    bytes.classPath = classPath(card);
    bytes.inClass = !bytes.classPath.isEmpty();
    notes.clear();
    for (int n = 0; n < m_cards[std::size_t(card)].noteCount; ++n)
        notes.push_back(
            {string(card, kNotes + 2 * std::size_t(n)), string(card, kNotes + 2 * std::size_t(n) + 1)});
    // The views point into m_bytes, so appending more cards can reallocate the bytes under them.
    bytes.notes = notes;
    return bytes;
}

CardRecord PlannedCards::record(qsizetype card) const {
    CardRecord record;
    for (std::size_t i = 0; i < CardRecord::textColumns().size(); ++i)
        record.*CardRecord::textColumns()[i].field = QString::fromUtf8(string(card, i));
    // The path is split only when there is one, so an empty path leaves classPath empty.
    if (!classPath(card).isEmpty())
        record.classPath = ClassPath::split(classPath(card));
    for (int n = 0; n < m_cards[std::size_t(card)].noteCount; ++n)
        record.notes.append({QString::fromUtf8(string(card, kNotes + 2 * std::size_t(n))),
                             QString::fromUtf8(string(card, kNotes + 2 * std::size_t(n) + 1))});
    return record;
}

} // namespace zanvoro
