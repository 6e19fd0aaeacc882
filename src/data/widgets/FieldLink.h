#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "SqlDataset.h"

namespace zanvoro {

// Ties a control to one field of a dataset's current row: it calls back whenever the value shown
// may have changed (a move, a reload, an edit) and writes what the user typed into the field,
// putting the row into editing first.
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(QObject* parent, std::function<void()> onChanged);

    void bind(SqlDataset* dataset, const QString& field);
    SqlDataset* dataset() const { return m_dataset; }
    const QString& field() const { return m_field; }

    // The current row's value as text; "" for a null, no row or no such field.
    QString text() const;
    // Whether there is a row whose field the user may change.
    bool canModify() const;
    // Stores typed text in the current row (raises DbError / ConversionError).
    void modify(const QString& text);

private:
    int column() const;

    QPointer<SqlDataset> m_dataset;
    QString m_field;
    std::function<void()> m_onChanged;
};

} // namespace zanvoro
