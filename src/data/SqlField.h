#pragma once

#include "FieldType.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zanvoro {

class SqlDataset;

// One field of a dataset's current row, read and written by name. Readers are strict: a null
// value raises ConversionError instead of becoming "" or 0.
class SqlField {
public:
    SqlField(SqlDataset* dataset, int column);

    QString name() const;
    FieldType type() const;
    bool isNull() const;
    QVariant value() const;
    QString asString() const;
    int asInteger() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;

    // Only while the dataset is being edited or appended to.
    void setValue(const QVariant& value);

private:
    SqlDataset* m_dataset;
    int m_column;
};

} // namespace zanvoro
