#pragma once

#include "CardRecord.h"
#include "ClassPathTable.h"
#include "DbConnection.h"

#include <QString>

namespace zanvoro {

// Cards of a card database as CardRecords: the NameCard row, the class path of its class, its
// notes in the order they were written.
class StoredCards {
public:
    explicit StoredCards(DbConnection& connection);

    // Raises DbError when there is no such card.
    CardRecord read(qint64 id);
    // "select <the text columns> from NameCard": the columns in CardRecord::textColumns() order.
    static QString textColumnList();

private:
    DbConnection& m_connection;
    ClassPathTable m_classes;
};

} // namespace zanvoro
