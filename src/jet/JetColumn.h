#pragma once

#include <QList>
#include <QString>

namespace zanvoro {

// The kinds of values a Jet column holds, as this program reads them.
enum class JetType { Boolean, Integer, Real, DateTime, Text, Memo, Binary, Other };

struct JetColumn {
    QString name;
    JetType type = JetType::Other;
    friend bool operator==(const JetColumn&, const JetColumn&) = default;
};

struct JetTable {
    QString name;
    QList<JetColumn> columns;
    friend bool operator==(const JetTable&, const JetTable&) = default;
};

} // namespace zanvoro
