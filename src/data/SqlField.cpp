/*
 * Wraps one column of a dataset: every read goes to the dataset's current row at the time of the
 * call, so one SqlField follows the dataset's moves, and each typed read hands the value to
 * FieldConvert together with the field's name.
 */
#include "SqlField.h"

#include "SqlDataset.h"

namespace zanvoro {

SqlField::SqlField(SqlDataset* dataset, int column)
    : m_dataset(dataset)
    , m_column(column) {}

QString SqlField::name() const {
    return m_dataset->fieldNames().at(m_column);
}

FieldType SqlField::type() const {
    return m_dataset->fieldType(m_column);
}

QVariant SqlField::value() const {
    return m_dataset->currentValue(m_column);
}

bool SqlField::isNull() const {
    return value().isNull();
}

// Only the text conversion is given the field's type as well.
QString SqlField::asString() const {
    return FieldConvert::toText(value(), type(), name());
}

int SqlField::asInteger() const {
    return FieldConvert::toInteger(value(), name());
}

bool SqlField::asBoolean() const {
    return FieldConvert::toBoolean(value(), name());
}

QDateTime SqlField::asDateTime() const {
    return FieldConvert::toDateTime(value(), name());
}

void SqlField::setValue(const QVariant& value) {
    m_dataset->setFieldValue(m_column, value);
}

} // namespace zanvoro
