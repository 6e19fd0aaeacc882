#include "TTreeFill.h"

#include "ClassTreeReader.h"
#include "ThreadHandOver.h"
#include "TreeFillNotifier.h"

#include <QCoreApplication>
#include <QSet>
#include <QTreeWidget>

namespace zanvoro {
namespace {

// Every fill made and not yet deleted. Fills are made and deleted on the interface thread only.
QSet<TTreeFill*>& liveFills() {
    static QSet<TTreeFill*> fills;
    return fills;
}

// Runs while the application object is destroyed: no fill may outlive it, since a worker still
// reading would use the database registry while it is being torn down.
void stopLiveFills() {
    const QSet<TTreeFill*> fills = liveFills();
    for (TTreeFill* fill : fills)
        fill->requestInterruption();
    for (TTreeFill* fill : fills) {
        fill->wait();
        delete fill;
    }
}

} // namespace

TTreeFill::TTreeFill(QTreeWidget* tree, QString filePath, QString table, QString rootCaption,
                     QString keyField, QString parentField, QString displayField)
    : m_tree(tree)
    , m_filePath(std::move(filePath))
    , m_table(std::move(table))
    , m_rootCaption(std::move(rootCaption))
    , m_keyField(std::move(keyField))
    , m_parentField(std::move(parentField))
    , m_displayField(std::move(displayField)) {
    TreeFillNotifier* notifier = TreeFillNotifier::of(tree);
    m_notifier = notifier;
    m_generation = notifier->claim();
    connect(this, &TTreeFill::nodesRead, notifier, &TreeFillNotifier::apply, Qt::QueuedConnection);
    connect(notifier, &TreeFillNotifier::superseded, this, &QThread::requestInterruption);
    connect(notifier, &QObject::destroyed, this, &QThread::requestInterruption);
    ThreadHandOver::deleteWhenFinished(this);
    static const bool stopAtExit = (qAddPostRoutine(stopLiveFills), true);
    Q_UNUSED(stopAtExit);
    liveFills().insert(this);
}

TTreeFill::~TTreeFill() {
    ThreadHandOver::takeOver(this); // the thread has finished
    liveFills().remove(this);
}

bool TTreeFill::waitForAll(QDeadlineTimer deadline) {
    const QSet<TTreeFill*> fills = liveFills();
    for (TTreeFill* fill : fills)
        if (!fill->wait(deadline))
            return false;
    return true;
}

void TTreeFill::run() {
    TreeFillResult result;
    result.generation = m_generation;
    result.rootCaption = m_rootCaption;
    ClassTreeReader(m_filePath, {m_table, m_keyField, m_parentField, m_displayField}).read(result, [this] {
        return isInterruptionRequested();
    });
    if (!isInterruptionRequested())
        ThreadHandOver::queue(m_notifier, [&] { Q_EMIT nodesRead(result); });
}

void TTreeFill::stopForReplacement() {
    if (!isRunning() && !isFinished())
        return; // not started: it reads whatever file is there when it is
    // What it read (shown or not yet) is of the file being replaced: unless it was superseded or
    // its view is gone, the view is filled again afterwards.
    m_fillAgain = !isInterruptionRequested();
    requestInterruption();
    wait();
}

void TTreeFill::fillAgain() {
    if (!std::exchange(m_fillAgain, false) || !m_tree)
        return;
    auto* fill =
        new TTreeFill(m_tree, m_filePath, m_table, m_rootCaption, m_keyField, m_parentField, m_displayField);
    fill->start();
}

} // namespace zanvoro
