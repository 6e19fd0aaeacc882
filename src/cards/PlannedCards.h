#pragma once

#include "CardRecord.h"
#include "CardToVCard.h"
#include "VCardToCard.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace zanvoro {

// How a card found in a file is taken: new, or the card of the database (or found earlier in these
// files) it is taken to be.
struct PlannedCard {
    enum class Match {
        None,    // a new card
        Uid,     // the UID this database gave the card when it was exported (or kept from the file
                 // it came from), and the same name
        Contact, // the same name and the same telephone, mobile or e-mail (ContactKey)
        Same,    // the same name and every other field the same
        Earlier, // one of these ways, a card found earlier in these files that is new
    };

    QString file;
    int line = 0; // of the vCard's BEGIN
    Match match = Match::None;
    qint64 existing = 0;    // the database card matched
    qsizetype earlier = -1; // the place in the plan of the earlier card matched
};

// The cards an import found, kept compactly until they are stored: every value of every card as
// UTF-8 in one buffer, a few numbers a card beside it. So a hundred thousand cards take about the
// size of their values, are added without making a text for each, and go at once.
class PlannedCards {
public:
    qsizetype size() const { return qsizetype(m_cards.size()); }
    // The bytes of the cards' values.
    qsizetype byteSize() const { return qsizetype(m_bytes.size()); }
    // Room for `cards` more cards of `bytes` more bytes, so that the plan is not copied as it grows.
    void reserve(qsizetype cards, qsizetype bytes);

    // Adds a card found in the file `file` (an index into files()); its place in the plan.
    qsizetype append(const ImportedCardBytes& card, int file);
    // Adds the cards of another plan as found in the file `file`; the place of the first.
    qsizetype append(const PlannedCards& cards, int file);
    // The file names, each once; a new name's index.
    int addFile(const QString& name);
    void setMatch(qsizetype card, PlannedCard::Match match, qint64 existing, qsizetype earlier);

    PlannedCard planned(qsizetype card) const;
    PlannedCard::Match match(qsizetype card) const { return m_cards[std::size_t(card)].match; }
    QByteArrayView field(qsizetype card, std::size_t column) const { return string(card, column); }
    QByteArrayView uid(qsizetype card) const { return string(card, kUid); }
    QByteArrayView classPath(qsizetype card) const { return string(card, kClassPath); }
    // The card's values as the writes take them, its notes in `notes`, which must outlive the
    // values.
    CardBytes bytes(qsizetype card, std::vector<CardBytes::Note>& notes) const;
    // The card as a CardRecord (without a number).
    CardRecord record(qsizetype card) const;

private:
    static constexpr std::size_t kUid = 11;
    static constexpr std::size_t kClassPath = 12;
    static constexpr std::size_t kNotes = 13; // each note two strings, date and text, from here

    struct Entry {
        qsizetype firstString = 0; // in m_ends
        int noteCount = 0;
        int file = 0;
        int line = 0;
        PlannedCard::Match match = PlannedCard::Match::None;
        qint64 target = 0; // the database card, or the earlier card's place
    };

    QByteArrayView string(qsizetype card, std::size_t which) const;
    void keep(QByteArrayView text);

    std::vector<char> m_bytes;
    std::vector<qsizetype> m_ends; // where each string ends in m_bytes
    std::vector<Entry> m_cards;
    QStringList m_files;
};

} // namespace zanvoro
