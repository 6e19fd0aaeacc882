/*
 * Shows a dataset field as a label: the FieldLink callback caches the whole value in m_fullText
 * and calls showText, which cuts it to m_elideWidth, puts the whole text in the tooltip when cut,
 * resizes the label and emits textShown.
 */
#include "DBText.h"

#include "FieldLink.h"

namespace zanvoro {

DBText::DBText(QWidget* parent)
    : QLabel(parent)
    , m_link(new FieldLink(this, [this] {
        m_fullText = m_link->text();
        showText();
    })) {
    setAttribute(Qt::WA_TranslucentBackground);
    setTextFormat(Qt::PlainText);
}

void DBText::bind(SqlDataset* dataset, const QString& field) {
    m_link->bind(dataset, field);
}

void DBText::setElideWidth(int width) {
    // A negative width counts as 0, no limit.
    m_elideWidth = std::max(width, 0);
    showText();
}

void DBText::showText() {
    const bool cut = m_elideWidth > 0 && fontMetrics().horizontalAdvance(m_fullText) > m_elideWidth;
    setText(cut ? fontMetrics().elidedText(m_fullText, Qt::ElideRight, m_elideWidth) : m_fullText);
    setToolTip(cut ? m_fullText : QString());
    adjustSize();
    Q_EMIT textShown();
}

} // namespace zanvoro
