/*
 * Lays out a label that takes all spare width and a fixed 240-pixel bar after it, with no margins.
 * showProgress scales done and total onto a fixed number of steps.
 */
#include "ProgressLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace zanvoro {

namespace {

// The bar's range while the total is known. For example, 3 done of 4 gives 3 * 1000 / 4 = 750. The
// product is taken in qint64, so large byte counts still fit.
constexpr int kSteps = 1000;

} // namespace

ProgressLine::ProgressLine(const QString& textName, const QString& barTitle, QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
    , m_bar(new QProgressBar(this)) {
    m_text->setObjectName(textName);
    m_bar->setObjectName(QStringLiteral("ProBar1"));
    m_bar->setAccessibleName(barTitle);
    m_bar->setFixedWidth(240);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_bar);
}

void ProgressLine::showProgress(const QString& text, qint64 done, qint64 total) {
    m_text->setText(text);
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a value.
    m_bar->setRange(0, total > 0 ? kSteps : 0);
    m_bar->setValue(total > 0 ? int(done * kSteps / total) : 0);
}

} // namespace zanvoro
