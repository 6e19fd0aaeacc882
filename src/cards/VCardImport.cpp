#include "VCardImport.h"

#include "CardToVCard.h"
#include "CardUid.h"
#include "ClassPathTable.h"
#include "ContactKey.h"
#include "DbError.h"
#include "StoredCards.h"
#include "VCardError.h"
#include "VCardReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <limits>

namespace zanvoro {
namespace {

// Every field of a card in one text, "无" and empty alike, line breaks of either kind alike.
QString sameKey(const CardRecord& card) {
    QStringList fields;
    for (const CardRecord::Column& column : CardRecord::textColumns()) {
        const QString& field = card.*column.field;
        fields.append(CardToVCard::holds(field)
                          ? QString(field).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                          : QString());
    }
    return fields.join(QChar(0x1F));
}

void prepare(QSqlQuery& query, const QString& sql) {
    if (!query.prepare(sql))
        throw DbError::fromSql(query.lastError());
}

void exec(QSqlQuery& query) {
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
}

QVariant noteDate(const QString& date) {
    return date.isEmpty() ? QVariant() : QVariant(date);
}

} // namespace

VCardImport::VCardImport(DbConnection& connection, QString databaseIdentity)
    : m_connection(connection)
    , m_identity(std::move(databaseIdentity)) {}

bool VCardImport::canApply() const {
    for (const ImportProblem& problem : m_problems)
        if (problem.refusesFile)
            return false;
    return true;
}

void VCardImport::indexExisting() {
    if (m_indexed)
        return;
    QSqlQuery rows = m_connection.run(
        QStringLiteral("select ID, %1 from NameCard order by ID").arg(StoredCards::textColumnList()));
    while (rows.next()) {
        const qint64 id = rows.value(0).toLongLong();
        CardRecord card;
        int i = 1;
        for (const CardRecord::Column& column : CardRecord::textColumns())
            card.*column.field = rows.value(i++).toString();
        m_byUid.insert(CardUid::normalised(CardUid::of(m_identity, int(id))), id);
        for (const QString& key : ContactKey::keys(card))
            m_byContact.insert(key, std::min(id, m_byContact.value(key, id)));
        m_bySame.insert(sameKey(card), std::min(id, m_bySame.value(sameKey(card), id)));
    }
    m_indexed = true;
}

void VCardImport::read(const QStringList& paths) {
    indexExisting();
    for (const QString& path : paths)
        readFile(path);
}

void VCardImport::readFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problems.append({name, 0, QStringLiteral("无法打开文件：%1！").arg(file.errorString()), true});
        return;
    }
    try {
        VCardReader reader(file, name);
        while (std::optional<VCard> vcard = reader.next())
            plan(name, VCardToCard::convert(*vcard));
    } catch (const VCardError& error) {
        m_problems.append({name, error.line(), error.reason(), true});
    }
}

void VCardImport::plan(const QString& file, ImportedCard imported) {
    for (const QString& problem : imported.problems)
        m_problems.append({file, imported.line, problem, false});
    if (imported.card.name.trimmed().isEmpty())
        return;
    PlannedCard planned{file, std::move(imported), PlannedCard::Match::None, 0};
    const CardRecord& card = planned.imported.card;
    if (const auto uid = m_byUid.constFind(CardUid::normalised(planned.imported.uid));
        uid != m_byUid.constEnd()) {
        planned.match = PlannedCard::Match::Uid;
        planned.existing = *uid;
    } else {
        for (const QString& key : ContactKey::keys(card)) {
            if (const auto found = m_byContact.constFind(key); found != m_byContact.constEnd()) {
                planned.match = PlannedCard::Match::Contact;
                planned.existing = *found;
                break;
            }
        }
        if (planned.match == PlannedCard::Match::None) {
            if (const auto same = m_bySame.constFind(sameKey(card)); same != m_bySame.constEnd()) {
                planned.match = PlannedCard::Match::Same;
                planned.existing = *same;
            }
        }
    }
    m_cards.append(std::move(planned));
}

VCardImport::Outcome VCardImport::apply(Matches matches) {
    if (!canApply())
        throw AppError(QStringLiteral("有文件不是vCard文件或无法读取，没有导入任何名片！"));
    if (m_applied)
        throw AppError(QStringLiteral("这些名片已经导入了！"));
    Outcome outcome;
    m_connection.transaction([&] {
        ClassPathTable classes(m_connection);
        QSqlDatabase db = m_connection.database();
        qint64 next = m_connection.scalar(QStringLiteral("select max(ID) from NameCard")).toLongLong() + 1;

        QStringList columns;
        QStringList values;
        QStringList assignments;
        for (const CardRecord::Column& column : CardRecord::textColumns()) {
            const QString name = QString::fromLatin1(column.name);
            columns.append(name);
            values.append(QLatin1Char(':') + name);
        }
        QSqlQuery insertCard(db);
        prepare(insertCard,
                QStringLiteral("insert into NameCard (ID, Class, ClassName, %1) values (:ID, :Class, "
                               ":ClassName, %2)")
                    .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        QSqlQuery moveCard(db);
        prepare(moveCard,
                QStringLiteral("update NameCard set Class = :Class, ClassName = :ClassName where ID = :ID"));
        QSqlQuery insertNote(db);
        prepare(
            insertNote,
            QStringLiteral("insert into NoteCard (Card_ID, Note_date, Note_Txt) values (:ID, :Date, :Text)"));
        QSqlQuery hasNote(db);
        prepare(hasNote,
                QStringLiteral("select count(*) from NoteCard where Card_ID = :ID and Note_date is :Date "
                               "and Note_Txt is :Text"));

        auto addNotes = [&](qint64 id, const QList<CardNote>& notes, bool onlyMissing) {
            for (const CardNote& note : notes) {
                if (onlyMissing) {
                    hasNote.bindValue(QStringLiteral(":ID"), id);
                    hasNote.bindValue(QStringLiteral(":Date"), noteDate(note.date));
                    hasNote.bindValue(QStringLiteral(":Text"), note.text);
                    exec(hasNote);
                    const bool has = hasNote.next() && hasNote.value(0).toLongLong() > 0;
                    hasNote.finish();
                    if (has)
                        continue;
                }
                insertNote.bindValue(QStringLiteral(":ID"), id);
                insertNote.bindValue(QStringLiteral(":Date"), noteDate(note.date));
                insertNote.bindValue(QStringLiteral(":Text"), note.text);
                exec(insertNote);
            }
        };

        for (const PlannedCard& planned : m_cards) {
            const CardRecord& card = planned.imported.card;
            if (planned.match != PlannedCard::Match::None) {
                if (matches == Matches::Skip) {
                    ++outcome.skipped;
                    continue;
                }
                QStringList set;
                QVariantMap params{{QStringLiteral("ID"), planned.existing}};
                for (const CardRecord::Column& column : CardRecord::textColumns()) {
                    if (!CardToVCard::holds(card.*column.field))
                        continue;
                    const QString name = QString::fromLatin1(column.name);
                    set.append(name + QStringLiteral(" = :") + name);
                    params.insert(name, card.*column.field);
                }
                if (!set.isEmpty())
                    m_connection.exec(QStringLiteral("update NameCard set %1 where ID = :ID")
                                          .arg(set.join(QStringLiteral(", "))),
                                      params);
                if (!card.classPath.isEmpty()) {
                    moveCard.bindValue(QStringLiteral(":Class"), classes.ensure(card.classPath));
                    moveCard.bindValue(QStringLiteral(":ClassName"), card.classPath.last());
                    moveCard.bindValue(QStringLiteral(":ID"), planned.existing);
                    exec(moveCard);
                }
                addNotes(planned.existing, card.notes, true);
                ++outcome.updated;
                outcome.cards.append(planned.existing);
                continue;
            }
            if (next > std::numeric_limits<int>::max())
                throw DbError(QStringLiteral("No card number is left above %1").arg(next - 1));
            const qint64 id = next++;
            insertCard.bindValue(QStringLiteral(":ID"), id);
            insertCard.bindValue(QStringLiteral(":Class"), classes.ensure(card.classPath));
            insertCard.bindValue(QStringLiteral(":ClassName"), card.classPath.isEmpty()
                                                                   ? ClassPathTable::rootName()
                                                                   : card.classPath.last());
            for (const CardRecord::Column& column : CardRecord::textColumns())
                insertCard.bindValue(QLatin1Char(':') + QString::fromLatin1(column.name), card.*column.field);
            exec(insertCard);
            addNotes(id, card.notes, false);
            ++outcome.added;
            outcome.cards.append(id);
        }
    });
    m_applied = true;
    return outcome;
}

} // namespace zanvoro
