#pragma once

#include <QSplitter>

namespace zanvoro {

// A side panel beside the rest of a window, divided by a grooved size bar: the user drags the bar
// to change the panel's width, and a button on the bar collapses the panel and restores it.
class SizeBar : public QSplitter {
    Q_OBJECT
public:
    SizeBar(QWidget* sidePanel, QWidget* rest, int panelWidth, QWidget* parent = nullptr);

    bool isCollapsed() const;
    void toggleCollapsed();
    int panelWidth() const;

protected:
    QSplitterHandle* createHandle() override;

private:
    int m_restoreWidth;
};

} // namespace zanvoro
