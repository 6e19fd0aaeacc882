#include "ClassTableWriter.h"

#include "ClassTable.h"
#include "DbConnection.h"
#include "DbError.h"
#include "FieldType.h"

#include <limits>

namespace zanvoro {
namespace {

// Cards name their class in this column; a class number stays in use while a card carries it.
const QString kCardTable = QStringLiteral("NameCard");
const QString kCardClassField = QStringLiteral("Class");

} // namespace

ClassTableWriter::ClassTableWriter(DbConnection& connection, QString table, QString keyField,
                                   QString parentField, QString displayField)
    : m_connection(connection)
    , m_table(std::move(table))
    , m_keyField(std::move(keyField))
    , m_parentField(std::move(parentField))
    , m_displayField(std::move(displayField)) {}

int ClassTableWriter::nextKey() {
    // Only whole numbers count: the engine ranks text above every number.
    const QString sql = QStringLiteral("select max(coalesce((select max(") + m_keyField +
                        QStringLiteral(") from ") + m_table + QStringLiteral(" where typeof(") + m_keyField +
                        QStringLiteral(") = 'integer'), 0), coalesce((select max(") + kCardClassField +
                        QStringLiteral(") from ") + kCardTable + QStringLiteral(" where typeof(") +
                        kCardClassField + QStringLiteral(") = 'integer'), 0))");
    const int highest = FieldConvert::toInteger(m_connection.scalar(sql), m_keyField);
    if (highest == std::numeric_limits<int>::max())
        throw DbError(QStringLiteral("No class number is left above %1").arg(highest));
    return highest + 1;
}

void ClassTableWriter::add(int key, int parentKey, const QString& name) {
    // The name is bound, never spliced into the statement, so it is stored exactly as typed.
    m_connection.exec(QStringLiteral("Insert into ") + m_table + QStringLiteral(" (") + m_keyField +
                          QLatin1Char(',') + m_parentField + QLatin1Char(',') + m_displayField +
                          QStringLiteral(") values(:Key,:Parent,:Name)"),
                      {{QStringLiteral("Key"), key},
                       {QStringLiteral("Parent"), parentKey},
                       {QStringLiteral("Name"), name}});
}

void ClassTableWriter::deleteSubtree(int key) {
    // The whole subtree is read first; then every class is deleted after all classes below it, the
    // class's own row last, in one transaction, so a subtree of thousands of classes waits for the
    // disk once. The first statement that fails ends the transaction: the engine may have rolled
    // it back already (a full disk does), and a statement after that would be stored on its own.
    const QList<int> keys =
        ClassTable(m_connection.database(), {m_table, m_keyField, m_parentField, m_displayField})
            .subtree(key);
    m_connection.undoableTransaction([&] {
        for (auto it = keys.crbegin(); it != keys.crend(); ++it)
            m_connection.exec(QStringLiteral("Delete from ") + m_table + QStringLiteral(" where ") +
                              m_keyField + QStringLiteral(" = ") + QString::number(*it));
    });
}

} // namespace zanvoro
