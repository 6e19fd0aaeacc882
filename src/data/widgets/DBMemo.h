#pragma once

#include <QPlainTextEdit>

namespace zanvoro {

class FieldLink;
class SqlDataset;

// A multi-line box showing one long-text field of a dataset's current row. Lines are stored
// joined with a carriage return and a line feed.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    void bind(SqlDataset* dataset, const QString& field);
    FieldLink* link() const { return m_link; }

private:
    void showValue();
    void onChanged();

    FieldLink* m_link;
    bool m_showing = false;
};

} // namespace zanvoro
