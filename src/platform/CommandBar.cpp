/*
 * Lays out a vertical accordion by hand: each group is a header button over a page of tool
 * buttons, and placeGroups() stacks headers and pages with absolute geometry. When no slide is
 * running, only the open group's page has any height. A 15 ms timer drives slideStep(), which
 * grows the opening page and shrinks the open one over kSlideSteps ticks, then emits groupOpened.
 * fitItems() shrinks the items of a page that would overflow, and resizeEvent() reruns both
 * fitting and placement.
 */
#include "CommandBar.h"

#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zanvoro {
namespace {

// Every header stays visible, so a page gets the bar's height less one header height per group.
constexpr int kHeaderHeight = 24;
constexpr int kItemHeight = 26;
// Crowded items never go below this height, even if they then overflow their page.
constexpr int kSmallestItemHeight = 16;
constexpr int kPageMargin = 4;
constexpr int kItemSpacing = 2;

} // namespace

CommandBar::CommandBar(QWidget* parent)
    : QWidget(parent)
    , m_slide(new QTimer(this)) {
    m_slide->setInterval(15);
    connect(m_slide, &QTimer::timeout, this, &CommandBar::slideStep);
    setAutoFillBackground(true);
    QPalette shade = palette();
    // The grey backdrop sits behind the white item text set in addItem()'s style sheet.
    shade.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(shade);
}

int CommandBar::addGroup(const QString& title) {
    // The header's click handler captures this index, so groups must keep their positions once
    // added.
    const int index = static_cast<int>(m_groups.size());
    Group group;
    group.header = new QPushButton(title, this);
    group.header->setFocusPolicy(Qt::NoFocus);
    group.page = new QWidget(this);
    auto* layout = new QVBoxLayout(group.page);
    layout->setContentsMargins(6, kPageMargin, 6, kPageMargin);
    layout->setSpacing(kItemSpacing);
    // The stretch stays last: items are inserted ahead of it at the count kept in Group::items,
    // which keeps them packed at the top of the page.
    layout->addStretch(1);
    connect(group.header, &QPushButton::clicked, this, [this, index] { openGroupAnimated(index); });
    m_groups.append(group);
    placeGroups();
    return index;
}

QToolButton* CommandBar::addItem(int group, const QString& text, const QIcon& icon) {
    // group must be an index returned by addGroup().
    Group& g = m_groups[group];
    auto* item = new QToolButton(g.page);
    item->setText(text);
    item->setIcon(icon);
    item->setIconSize(QSize(20, 20));
    item->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    item->setFixedHeight(kItemHeight);
    item->setAutoRaise(true);
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The crowded property selects the padding-free rule; fitItems() repolishes a button whenever
    // that property changes.
    item->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; border: 1px solid transparent; padding: 2px; text-align: left; }"
        "QToolButton[crowded=\"true\"] { padding: 0px; }"
        "QToolButton:hover { border: 1px solid #d8d8d8; }"
        "QToolButton:pressed { border: 1px solid #404040; background: #707070; }"));
    auto* layout = static_cast<QVBoxLayout*>(g.page->layout());
    // The item goes in at the current count, which is then raised: with two items present the new
    // one lands at index 2, just before the stretch.
    layout->insertWidget(g.items++, item);
    // Refitting after each addition keeps every item of a page in view as the page fills up.
    fitItems(g);
    return item;
}

QPushButton* CommandBar::header(int group) const {
    return m_groups.at(group).header;
}

bool CommandBar::isSliding() const {
    return m_opening >= 0;
}

void CommandBar::openGroupAnimated(int group) {
    // Clicking the open group, or the one already opening, does nothing, so repeated clicks do not
    // restart a slide.
    if (group < 0 || group >= groupCount() || group == m_open || group == m_opening)
        return;
    if (isSliding()) { // finish the slide under way first
        // The interrupted target counts as open, so the new slide shrinks that group rather than
        // the one before it.
        m_open = m_opening;
        m_opening = -1;
    }
    m_opening = group;
    // Starting the step again at zero means every slide takes kSlideSteps ticks, about 105 ms at
    // 15 ms each.
    m_step = 0;
    m_slide->start();
}

void CommandBar::slideStep() {
    // With kSlideSteps at 7, ticks one to six draw the slide in progress; the seventh makes the
    // target the open group before the final placement and the signal.
    if (++m_step >= kSlideSteps) {
        m_slide->stop();
        m_open = m_opening;
        m_opening = -1;
        placeGroups();
        Q_EMIT groupOpened(m_open);
        return;
    }
    placeGroups();
}

int CommandBar::pageHeight() const {
    // Clamped at zero, so a bar shorter than its headers gives no negative page height.
    return std::max(0, height() - groupCount() * kHeaderHeight);
}

// A group with more items than its page holds at their usual height gets lower items, closer
// together and without padding, so that every command of the group stays in view.
void CommandBar::fitItems(Group& group) {
    const QList<QToolButton*> items = group.page->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    const int count = static_cast<int>(items.size());
    if (count == 0)
        return;
    // The room excludes the page's top and bottom margins.
    const int room = pageHeight() - 2 * kPageMargin;
    // Example: a page 150 high gives room 142; seven items need 7*26 + 6*2 = 194, so they are
    // crowded and get height max(16, 142/7) = 20 with no spacing.
    const bool crowded = count * kItemHeight + (count - 1) * kItemSpacing > room;
    const int spacing = crowded ? 0 : kItemSpacing;
    const int height = crowded ? std::max(kSmallestItemHeight, room / count) : kItemHeight;
    static_cast<QVBoxLayout*>(group.page->layout())->setSpacing(spacing);
    for (QToolButton* item : items) {
        // Style sheets read dynamic properties only when a widget is polished, so a button is
        // repolished just when its crowded state flips.
        if (item->property("crowded").toBool() != crowded) {
            item->setProperty("crowded", crowded);
            item->style()->unpolish(item);
            item->style()->polish(item);
        }
        item->setFixedHeight(height);
        // Icons shrink with the item and keep 4 pixels clear: a 20-pixel item gets 16-pixel icons.
        item->setIconSize(QSize(20, 20).boundedTo(QSize(height - 4, height - 4)));
    }
}

void CommandBar::placeGroups() {
    const int full = pageHeight();
    // During a slide the opening page gets m_step/kSlideSteps of the full height and the open page
    // the rest, so the headers below stay put; e.g. full 140 at step 3 gives 60 and 80.
    const int growing = isSliding() ? full * m_step / kSlideSteps : 0;
    int y = 0;
    for (int i = 0; i < groupCount(); ++i) {
        const Group& g = m_groups.at(i);
        g.header->setGeometry(0, y, width(), kHeaderHeight);
        y += kHeaderHeight;
        int pageHeight = 0;
        if (isSliding())
            pageHeight = i == m_opening ? growing : (i == m_open ? full - growing : 0);
        else if (i == m_open)
            pageHeight = full;
        g.page->setGeometry(0, y, width(), pageHeight);
        // A page with no height is hidden, so its items cannot be reached.
        g.page->setVisible(pageHeight > 0);
        y += pageHeight;
    }
}

void CommandBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every group is refitted, not just the open one, so closed pages already fit the new size
    // when they open.
    for (Group& group : m_groups)
        fitItems(group);
    placeGroups();
}

} // namespace zanvoro
