#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

class QPushButton;
class QTimer;
class QToolButton;

namespace zanvoro {

// A command bar of groups: each group a header with its items under it, one group open at a
// time. Clicking another group's header slides that group open in a few steps.
class CommandBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideSteps = 7;

    explicit CommandBar(QWidget* parent = nullptr);

    int addGroup(const QString& title);
    QToolButton* addItem(int group, const QString& text, const QIcon& icon = {});
    QPushButton* header(int group) const;
    int groupCount() const { return static_cast<int>(m_groups.size()); }
    int openGroup() const { return m_open; }
    // Opens the group with the sliding animation (at once when it is already open).
    void openGroupAnimated(int group);
    bool isSliding() const;

Q_SIGNALS:
    void groupOpened(int group);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Group {
        QPushButton* header = nullptr;
        QWidget* page = nullptr;
        int items = 0;
    };

    void fitItems(Group& group);
    void slideStep();
    void placeGroups();
    int pageHeight() const;

    QList<Group> m_groups;
    int m_open = 0;
    int m_opening = -1;
    int m_step = 0;
    QTimer* m_slide = nullptr;
};

} // namespace zanvoro
