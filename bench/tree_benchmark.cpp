// tree_benchmark [--classes N] [--subtree N] [--repetitions N]
//
// Times the class tree on a card database with a large class tree: the background fill of a tree
// view, from FillTree() until the classes are shown, and the card list of the class with the
// largest subtree (its keys read from the class table, then the list opened).
#include "AppError.h"
#include "BenchRunner.h"
#include "CardGenerator.h"
#include "CardListQueries.h"
#include "DbConnection.h"
#include "Samples.h"
#include "SqlDataset.h"
#include "TTreeUtils.h"
#include "TreeFillNotifier.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>

using namespace zanvoro;

namespace {

int countNodes(QTreeWidget& tree) {
    int nodes = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++nodes;
    return nodes;
}

QTreeWidgetItem* classNode(QTreeWidget& tree, int key) {
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == key && *it != tree.topLevelItem(0))
            return *it;
    return nullptr;
}

// The fill of the tree, then the list of the class with the largest subtree.
void measureTree(int classes, int subtree, int repetitions) {
    const QString path =
        QDir::temp().filePath(QStringLiteral("zanvoro-bench-tree-%1-%2.mdb").arg(classes).arg(subtree));
    if (!QFile::exists(path)) {
        std::printf("generating %s (100000 cards, %d classes)...\n", qPrintable(path), classes);
        bench::CardGenerator({100000, classes, subtree}).createDatabase(path);
    }
    DbConnection connection(path);
    QTreeWidget tree;
    TTreeUtils utils(&tree, connection, QStringLiteral("ClassSet"), QStringLiteral("ID"),
                     QStringLiteral("PID"), QStringLiteral("Name"), QStringLiteral("所有名片"));

    bench::Samples fill;
    for (int run = 0; run <= repetitions; ++run) {
        QSignalSpy filled(utils.FillNotifier(), &TreeFillNotifier::treeFilled);
        QElapsedTimer timer;
        timer.start();
        utils.FillTree();
        if (!filled.wait(60000))
            throw AppError(QStringLiteral("the fill did not finish"));
        if (run > 0) // the first run warms the file cache
            fill.add(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("fill of %d nodes: median %.1f ms (min %.1f, max %.1f)\n", countNodes(tree), fill.median(),
                fill.minimum(), fill.maximum());

    QTreeWidgetItem* big = classNode(tree, 1);
    if (!big)
        throw AppError(QStringLiteral("class 1 is not in the tree"));
    SqlDataset list(connection);
    bench::Samples keys;
    bench::Samples open;
    int keyCount = 0;
    for (int run = 0; run <= repetitions; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QList<int> subtreeKeys = utils.GetClassKeys(big);
        const double keysMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        CardListQueries::showClasses(list, subtreeKeys);
        const double openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        keyCount = static_cast<int>(subtreeKeys.size());
        if (run > 0) {
            keys.add(keysMs);
            open.add(openMs);
        }
    }
    std::printf(
        "class 1 with %d classes in its subtree: keys %.1f ms, card list of %d cards %.1f ms (medians)\n",
        keyCount, keys.median(), list.recordCount(), open.median());
}

} // namespace

int main(int argc, char** argv) {
    const bench::BenchRunner runner(argc, argv, bench::BenchRunner::Application::Widgets);
    int classes = 10000;
    int subtree = 5000;
    bench::BenchArguments settings;
    settings.takesPath = false;
    settings.takesCards = false;
    settings.addNumber("--classes", classes);
    settings.addNumber("--subtree", subtree, 0);
    if (!runner.parse(settings, "[--classes N] [--subtree N] [--repetitions N]"))
        return 2;
    return runner.run([&] { measureTree(classes, subtree, settings.repetitions); });
}
