#include "DBEdit.h"

#include "ErrorDisplay.h"
#include "FieldLink.h"

namespace zanvoro {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(this, [this] { showValue(); })) {
    // Every change of the text counts, typed or set by an assistive tool, except the box's own
    // showing of the stored value.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_setting)
            onEdited(text);
    });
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
    m_setting = true;
    setText(value);
    m_setting = false;
    setCursorPosition(std::min(cursor, static_cast<int>(value.size())));
}

void DBEdit::showText(const QString& text) {
    m_setting = true;
    setText(text);
    m_setting = false;
}

void DBEdit::onEdited(const QString& text) {
    if (isReadOnly() || !m_link->canModify()) {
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
