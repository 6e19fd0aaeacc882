#include "CardWrites.h"

#include "CardToVCard.h"
#include "DbError.h"

#include <QSqlError>
#include <QVariant>
#include <limits>

namespace zanvoro {
namespace {

void prepare(QSqlQuery& query, const QString& sql) {
    if (!query.prepare(sql))
        throw DbError::fromSql(query.lastError());
}

void exec(QSqlQuery& query) {
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
}

// The new card's number, class, class name and text columns, bound by position in that order.
QString insertCardStatement() {
    QStringList columns;
    for (const CardRecord::Column& column : CardRecord::textColumns())
        columns.append(QString::fromLatin1(column.name));
    return QStringLiteral("insert into NameCard (ID, Class, ClassName, %1) values (?, ?, ?%2)")
        .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size()));
}

// A text as the toolkit binds it: a null text stays null.
void bindText(EngineStatement& statement, int position, const QString& text) {
    if (text.isNull())
        statement.bindNull(position);
    else
        statement.bind(position, text);
}

QVariant noteDate(const QString& date) {
    return date.isEmpty() ? QVariant() : QVariant(date);
}

} // namespace

CardWrites::CardWrites(DbConnection& connection)
    : m_connection(connection)
    , m_classes(connection)
    , m_next(connection.scalar(QStringLiteral("select max(ID) from NameCard")).toLongLong() + 1)
    , m_insertCard(connection.database(), insertCardStatement())
    , m_moveCard(connection.database())
    , m_insertNote(connection.database())
    , m_hasNote(connection.database()) {
    prepare(m_moveCard,
            QStringLiteral("update NameCard set Class = :Class, ClassName = :ClassName where ID = :ID"));
    prepare(m_insertNote,
            QStringLiteral("insert into NoteCard (Card_ID, Note_date, Note_Txt) values (:ID, :Date, :Text)"));
    prepare(m_hasNote,
            QStringLiteral("select count(*) from NoteCard where Card_ID = :ID and Note_date is :Date "
                           "and Note_Txt is :Text"));
}

qint64 CardWrites::add(const CardRecord& card) {
    if (m_next > std::numeric_limits<int>::max())
        throw DbError(QStringLiteral("No card number is left above %1").arg(m_next - 1));
    const qint64 id = m_next++;
    m_insertCard.bindInteger(1, id);
    m_insertCard.bindInteger(2, m_classes.ensure(card.classPath));
    bindText(m_insertCard, 3, card.classPath.isEmpty() ? ClassPathTable::rootName() : card.classPath.last());
    int position = 4;
    for (const CardRecord::Column& column : CardRecord::textColumns())
        bindText(m_insertCard, position++, card.*column.field);
    m_insertCard.run();
    addNotes(id, card.notes, false);
    return id;
}

void CardWrites::update(qint64 id, const CardRecord& card) {
    QStringList set;
    QVariantMap params{{QStringLiteral("ID"), id}};
    for (const CardRecord::Column& column : CardRecord::textColumns()) {
        if (!CardToVCard::holds(card.*column.field))
            continue;
        const QString name = QString::fromLatin1(column.name);
        set.append(name + QStringLiteral(" = :") + name);
        params.insert(name, card.*column.field);
    }
    if (!set.isEmpty())
        m_connection.exec(
            QStringLiteral("update NameCard set %1 where ID = :ID").arg(set.join(QStringLiteral(", "))),
            params);
    if (!card.classPath.isEmpty()) {
        m_moveCard.bindValue(QStringLiteral(":Class"), m_classes.ensure(card.classPath));
        m_moveCard.bindValue(QStringLiteral(":ClassName"), card.classPath.last());
        m_moveCard.bindValue(QStringLiteral(":ID"), id);
        exec(m_moveCard);
    }
    addNotes(id, card.notes, true);
}

void CardWrites::addNotes(qint64 id, const QList<CardNote>& notes, bool onlyMissing) {
    for (const CardNote& note : notes) {
        if (onlyMissing) {
            m_hasNote.bindValue(QStringLiteral(":ID"), id);
            m_hasNote.bindValue(QStringLiteral(":Date"), noteDate(note.date));
            m_hasNote.bindValue(QStringLiteral(":Text"), note.text);
            exec(m_hasNote);
            const bool has = m_hasNote.next() && m_hasNote.value(0).toLongLong() > 0;
            m_hasNote.finish();
            if (has)
                continue;
        }
        m_insertNote.bindValue(QStringLiteral(":ID"), id);
        m_insertNote.bindValue(QStringLiteral(":Date"), noteDate(note.date));
        m_insertNote.bindValue(QStringLiteral(":Text"), note.text);
        exec(m_insertNote);
    }
}

} // namespace zanvoro
