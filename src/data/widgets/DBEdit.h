#pragma once

#include <QLineEdit>

namespace zanvoro {

class FieldLink;
class SqlDataset;

// An edit box showing one field of a dataset's current row. Typing into it (when it is not
// read-only) puts the row into editing and changes the field.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void bind(SqlDataset* dataset, const QString& field);
    FieldLink* link() const { return m_link; }

private:
    void showValue();
    void onEdited(const QString& text);

    FieldLink* m_link;
    bool m_showing = false;
};

} // namespace zanvoro
