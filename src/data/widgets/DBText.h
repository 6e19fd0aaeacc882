#pragma once

#include <QLabel>

namespace zanvoro {

class FieldLink;
class SqlDataset;

// A label showing one field of a dataset's current row, sized to its text.
class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    void bind(SqlDataset* dataset, const QString& field);

private:
    FieldLink* m_link;
};

} // namespace zanvoro
