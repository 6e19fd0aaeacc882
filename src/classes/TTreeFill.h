#pragma once

#include "DatabaseReaders.h"
#include "TreeFillResult.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QThread>

class QTreeWidget;

namespace zanvoro {

// Fills one class tree view on a worker thread. The worker reads the class table on a connection
// of its own to the same database file and hands the classes to the view's TreeFillNotifier, which
// shows them on the interface thread and emits treeFilled().
//
// Make it with new and start() it; it deletes itself when it has finished. A newer fill of the same
// view, or the view's destruction, tells it to stop, and its classes are then never shown. Fills
// still running when the application object is destroyed are stopped and waited for. A fill under
// way (or whose classes are not yet shown) while the database file is replaced is made again for
// its view, on the file put in its place.
class TTreeFill : public QThread {
    Q_OBJECT
public:
    TTreeFill(QTreeWidget* tree, QString filePath, QString table, QString rootCaption, QString keyField,
              QString parentField, QString displayField);
    ~TTreeFill() override;

    // Waits until every fill of the program has finished; false if the deadline came first.
    static bool waitForAll(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

Q_SIGNALS:
    // Emitted on the worker thread; received by the view's notifier.
    void nodesRead(const zanvoro::TreeFillResult& result);

protected:
    void run() override;

private:
    void stopForReplacement();
    void fillAgain();

    QPointer<QTreeWidget> m_tree;
    QString m_filePath;
    QString m_table;
    QString m_rootCaption;
    QString m_keyField;
    QString m_parentField;
    QString m_displayField;
    int m_generation = 0;
    const void* m_notifier = nullptr; // marks the hand-over of the classes; never read here
    bool m_fillAgain = false;
    DatabaseReaders::Membership m_reader{[this] { stopForReplacement(); }, [this] { fillAgain(); }};
};

} // namespace zanvoro
