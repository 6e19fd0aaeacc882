#include "DBText.h"

#include "FieldLink.h"

namespace zanvoro {

DBText::DBText(QWidget* parent)
    : QLabel(parent)
    , m_link(new FieldLink(this, [this] {
        setText(m_link->text());
        adjustSize();
    })) {
    setAttribute(Qt::WA_TranslucentBackground);
    setTextFormat(Qt::PlainText);
}

void DBText::bind(SqlDataset* dataset, const QString& field) {
    m_link->bind(dataset, field);
}

} // namespace zanvoro
