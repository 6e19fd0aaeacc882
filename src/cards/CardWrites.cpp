/*
 * Stores cards from outside and updates stored ones within the caller's transaction. The
 * constructor reads the highest card number once and prepares every statement. add numbers each
 * new card from that counter and files it under a class from classOf, which caches
 * ClassPathTable::ensure per path. It then inserts the card and its notes through engine
 * statements. The CardRecord overload of add only converts to CardBytes. update rewrites the
 * filled columns, may move the card, and adds through addNotes only the notes not yet stored.
 */
#include "CardWrites.h"

#include "CardToVCard.h"
#include "ClassPath.h"
#include "DbError.h"

#include <QSqlError>
#include <QVariant>
#include <limits>

namespace zanvoro {
namespace {

// Both helpers turn a failed prepare or exec into DbError carrying the engine's error.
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
    // Adds one placeholder per text column after the three fixed ones; add binds them from
    // position 1.
    return QStringLiteral("insert into NameCard (ID, Class, ClassName, %1) values (?, ?, ?%2)")
        .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size()));
}

// An empty date becomes null, as add stores it, so the "is" test in m_hasNote finds notes without
// a date.
QVariant noteDate(const QString& date) {
    return date.isEmpty() ? QVariant() : QVariant(date);
}

} // namespace

// m_next starts one above the highest stored card number. Later numbers come from this counter,
// not from the table.
CardWrites::CardWrites(DbConnection& connection)
    : m_connection(connection)
    , m_classes(connection)
    , m_next(connection.scalar(QStringLiteral("select max(ID) from NameCard")).toLongLong() + 1)
    , m_insertCard(connection.database(), insertCardStatement())
    , m_insertNoteBytes(
          connection.database(),
          QStringLiteral("insert into NoteCard (Card_ID, Note_date, Note_Txt) values (?, ?, ?)"))
    , m_moveCard(connection.database())
    , m_insertNote(connection.database())
    , m_hasNote(connection.database()) {
    prepare(m_moveCard,
            QStringLiteral("update NameCard set Class = :Class, ClassName = :ClassName where ID = :ID"));
    prepare(m_insertNote,
            QStringLiteral("insert into NoteCard (Card_ID, Note_date, Note_Txt) values (:ID, :Date, :Text)"));
    // "is" rather than "=" makes a null date or text match a null one.
    prepare(m_hasNote,
            QStringLiteral("select count(*) from NoteCard where Card_ID = :ID and Note_date is :Date "
                           "and Note_Txt is :Text"));
}

const CardWrites::Filed& CardWrites::classOf(QByteArrayView path) {
    const std::string_view key(path.data(), std::size_t(path.size()));
    // The heterogeneous lookup finds a cached path without building a std::string.
    if (const auto found = m_classOfPath.find(key); found != m_classOfPath.end())
        return found->second;
    // The empty path is the root: ensure gives class 0 for no names, and ClassName becomes the
    // root's name.
    Filed filed{m_classes.ensure(ClassPath::split(path)),
                path.isEmpty() ? ClassPathTable::rootName().toUtf8() : ClassPath::last(path)};
    // References into an unordered_map survive its growth, so the returned Filed stays valid.
    return m_classOfPath.emplace(std::string(key), std::move(filed)).first->second;
}

qint64 CardWrites::add(const CardBytes& card) {
    // Checked before the counter moves, so a refused card leaves m_next unchanged. Card numbers
    // stay within int range.
    if (m_next > std::numeric_limits<int>::max())
        throw DbError(QStringLiteral("No card number is left above %1").arg(m_next - 1));
    const qint64 id = m_next++;
    const Filed& filed = classOf(card.inClass ? card.classPath : QByteArrayView());
    m_insertCard.bindInteger(1, id);
    m_insertCard.bindInteger(2, filed.id);
    m_insertCard.bindText(3, filed.name);
    int position = 4;
    // A null view is stored as NULL, an empty one as empty text.
    for (const QByteArrayView field : card.fields) {
        if (field.isNull())
            m_insertCard.bindNull(position++);
        else
            m_insertCard.bindText(position++, field);
    }
    m_insertCard.run();
    for (const CardBytes::Note& note : card.notes) {
        m_insertNoteBytes.bindInteger(1, id);
        // Both a null and an empty date are stored as NULL.
        if (note.date.isEmpty())
            m_insertNoteBytes.bindNull(2);
        else
            m_insertNoteBytes.bindText(2, note.date);
        if (note.text.isNull())
            m_insertNoteBytes.bindNull(3);
        else
            m_insertNoteBytes.bindText(3, note.text);
        m_insertNoteBytes.run();
    }
    return id;
}

qint64 CardWrites::add(const CardRecord& card) {
    // A null text stays null, an empty one empty.
    const auto bytesOf = [](const QByteArray& utf8, const QString& text) {
        // An empty UTF-8 buffer might give a null view, so an empty text gets an explicit non-null
        // empty view.
        return text.isNull()    ? QByteArrayView()
               : utf8.isEmpty() ? QByteArrayView("", 0)
                                : QByteArrayView(utf8);
    };
    std::array<QByteArray, 11> fields;
    CardBytes bytes;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString& field = card.*CardRecord::textColumns()[i].field;
        fields[i] = field.toUtf8();
        bytes.fields[i] = bytesOf(fields[i], field);
    }
    const QByteArray path = ClassPath::join(card.classPath);
    bytes.inClass = !card.classPath.isEmpty();
    bytes.classPath = path;
    // texts and fields own the bytes the views point into, and both live until add(bytes) returns.
    QList<QByteArray> texts;
    for (const CardNote& note : card.notes) {
        texts.append(note.date.toUtf8());
        texts.append(note.text.toUtf8());
    }
    std::vector<CardBytes::Note> notes;
    for (qsizetype i = 0; i < card.notes.size(); ++i)
        notes.push_back({texts[2 * i], bytesOf(texts[2 * i + 1], card.notes[i].text)});
    bytes.notes = notes;
    return add(bytes);
}

void CardWrites::update(qint64 id, const CardRecord& card) {
    QStringList set;
    QVariantMap params{{QStringLiteral("ID"), id}};
    for (const CardRecord::Column& column : CardRecord::textColumns()) {
        // A blank or "无" field leaves the stored column as it is rather than clearing it.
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
    // A card without a class path is not moved.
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
        // Each note is checked just before it is inserted, so a note repeated within the list is
        // stored once.
        if (onlyMissing) {
            m_hasNote.bindValue(QStringLiteral(":ID"), id);
            m_hasNote.bindValue(QStringLiteral(":Date"), noteDate(note.date));
            m_hasNote.bindValue(QStringLiteral(":Text"), note.text);
            exec(m_hasNote);
            const bool has = m_hasNote.next() && m_hasNote.value(0).toLongLong() > 0;
            // finish releases the count result so the statement can run again for the next note.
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
