#pragma once

#include <QLineEdit>

namespace zanvoro {

class FieldLink;
class SqlDataset;

// An edit box showing one field of a dataset's current row. Changing its text (when it is not
// read-only), by typing or through an assistive tool, puts the row into editing and changes the
// field.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void bind(SqlDataset* dataset, const QString& field);
    FieldLink* link() const { return m_link; }
    // Shows a text without changing the field; the stored value comes back with the next row.
    void showText(const QString& text);

private:
    void showValue();
    void onEdited(const QString& text);

    FieldLink* m_link;
    bool m_showing = false;
    bool m_setting = false;
};

} // namespace zanvoro
