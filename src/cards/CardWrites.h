#pragma once

#include "CardRecord.h"
#include "CardToVCard.h"
#include "ClassPathTable.h"
#include "DbConnection.h"
#include "EngineStatement.h"

#include <QSqlQuery>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zanvoro {

// The writes that store cards from outside, made for one transaction of the caller's: a new card
// (numbered one above the highest, filed under its class path, the missing classes made) with its
// notes, or an existing card updated. Raises DbError with the engine's text.
class CardWrites {
public:
    explicit CardWrites(DbConnection& connection);

    // The new card's number. The card's values as UTF-8, its class as its path (made where
    // missing).
    qint64 add(const CardBytes& card);
    // The same for a card as text; a null text is stored as null.
    qint64 add(const CardRecord& card);
    // Writes the fields the card fills (not empty, not "无"), moves the card to the card's class when
    // it names one, and adds the notes the stored card does not have yet.
    void update(qint64 id, const CardRecord& card);

private:
    // A class and its name as the card's ClassName takes it.
    struct Filed {
        qint64 id;
        QByteArray name;
    };

    void addNotes(qint64 id, const QList<CardNote>& notes, bool onlyMissing);
    // The class of a path as ClassPath writes it.
    const Filed& classOf(QByteArrayView path);

    DbConnection& m_connection;
    ClassPathTable m_classes;
    qint64 m_next;
    EngineStatement
        m_insertCard; // on the engine's own handle: a card costs little more than the engine's work
    EngineStatement m_insertNoteBytes;
    // The classes of the paths met so far, looked up without making a string of the path.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
    };
    std::unordered_map<std::string, Filed, PathHash, std::equal_to<>> m_classOfPath;
    QSqlQuery m_moveCard;
    QSqlQuery m_insertNote;
    QSqlQuery m_hasNote;
};

} // namespace zanvoro
