#pragma once

#include <QLabel>

namespace zanvoro {

class FieldLink;
class SqlDataset;

// A label showing one field of a dataset's current row, sized to its text. Given a width to keep
// within, a longer value is cut at a character boundary and ends in an ellipsis.
class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    void bind(SqlDataset* dataset, const QString& field);

    // 0: no limit.
    void setElideWidth(int width);
    // The field's whole text, as the dataset holds it.
    QString fullText() const { return m_fullText; }

Q_SIGNALS:
    // The label took a new text and size.
    void textShown();

private:
    void showText();

    FieldLink* m_link;
    QString m_fullText;
    int m_elideWidth = 0;
};

} // namespace zanvoro
