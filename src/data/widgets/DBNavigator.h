#pragma once

#include <QWidget>

class QToolButton;

namespace zanvoro {

class SqlDataset;

// Four buttons that move a dataset's current row: first, prior, next, last.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget* parent = nullptr);
    void bind(SqlDataset* dataset);

private:
    void updateButtons();
    QToolButton* makeButton(int bars, bool forward, const QString& tip);

    QToolButton* firstButton = nullptr;
    QToolButton* priorButton = nullptr;
    QToolButton* nextButton = nullptr;
    QToolButton* lastButton = nullptr;

    SqlDataset* m_dataset = nullptr;
};

} // namespace zanvoro
