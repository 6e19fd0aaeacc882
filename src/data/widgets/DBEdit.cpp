#include "DBEdit.h"

#include "ErrorDisplay.h"
#include "FieldLink.h"

namespace zanvoro {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(this, [this] { showValue(); })) {
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onEdited);
}

void DBEdit::bind(SqlDataset* dataset, const QString& field) {
    m_link->bind(dataset, field);
}

void DBEdit::showValue() {
    if (m_showing)
        return;
    const QString value = m_link->text();
    if (value == text())
        return;
    const int cursor = cursorPosition();
    setText(value);
    setCursorPosition(std::min(cursor, static_cast<int>(value.size())));
}

void DBEdit::onEdited(const QString& text) {
    if (!m_link->canModify()) {
        showValue(); // nothing to change: the box keeps showing what is stored
        return;
    }
    m_showing = true;
    const bool stored = ErrorDisplay::guard([this, &text] { m_link->modify(text); });
    m_showing = false;
    if (!stored)
        showValue();
}

} // namespace zanvoro
