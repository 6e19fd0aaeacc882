#pragma once

#include "JetColumn.h"

#include <QByteArrayView>
#include <QVariant>
#include <QtGlobal>

namespace zanvoro {

// One value of a row as the helper sent it, checked by the stream but not yet made into a Qt value.
// The bytes it points into belong to the stream: they are valid only while the row's handler runs.
struct JetValue {
    JetType type = JetType::Other; // the column's type
    bool null = true;
    qint64 integer = 0;   // Integer; Boolean: 0 or 1
    double real = 0;      // Real; DateTime: days since 1899-12-30, within the years 100 to 9999
    QByteArrayView bytes; // Text, Memo: UTF-16LE (whole characters); Binary, Other: the bytes

    // The value as JetReader::readRows gives it (see there).
    QVariant toVariant() const;
};

} // namespace zanvoro
