#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace zanvoro {

// The line at the top of a window whose work runs in the background: what it is doing, and beside
// it a bar of how far it has come. The text's control has the name the window gives it; the bar is
// ProBar1, called `barTitle` for assistive tools.
class ProgressLine : public QWidget {
    Q_OBJECT
public:
    ProgressLine(const QString& textName, const QString& barTitle, QWidget* parent = nullptr);

    QLabel* text() const { return m_text; }
    QProgressBar* bar() const { return m_bar; }
    // The work has come to `done` of `total`; while nothing is known of the total (0), the bar only
    // shows that it goes on.
    void showProgress(const QString& text, qint64 done, qint64 total);

private:
    QLabel* m_text;
    QProgressBar* m_bar;
};

} // namespace zanvoro
