/*
 * Keeps a plain-text box in step with one dataset field through a FieldLink: the link's callback
 * redraws the text, and each text change is written back, with m_showing stopping either path from
 * setting off the other.
 */
#include "DBMemo.h"

#include "ErrorDisplay.h"
#include "FieldLink.h"

namespace zanvoro {

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_link(new FieldLink(this, [this] { showValue(); })) {
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::onChanged);
}

void DBMemo::bind(SqlDataset* dataset, const QString& field) {
    m_link->bind(dataset, field);
}

void DBMemo::showValue() {
    if (m_showing)
        return;
    QString value = m_link->text();
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (value == toPlainText())
        return;
    m_showing = true;
    setPlainText(value);
    m_showing = false;
}

void DBMemo::onChanged() {
    if (m_showing || isReadOnly())
        return;
    // With no row to change, the typed change is undone by redrawing the stored value.
    if (!m_link->canModify()) {
        showValue();
        return;
    }
    QString text = toPlainText();
    // The box joins lines with a line feed only; the field is given carriage return and line feed,
    // which showValue turns back before comparing.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_showing = true;
    const bool stored = ErrorDisplay::guard([this, &text] { m_link->modify(text); });
    m_showing = false;
    if (!stored)
        showValue();
}

} // namespace zanvoro
