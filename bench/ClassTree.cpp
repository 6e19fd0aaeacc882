/*
 * Builds, loads and stores the card class tree held in ClassSet, keeping keys consecutive from 1
 * so that a key is also a position in m_nodes. generate() lays a tree out with a seeded Random and
 * load() reads one back in key order. Both go through add(), which gives each class the next key
 * and takes its depth from its parent's, so a parent must be added before its children. subtree()
 * and topLevelWithDescendants() walk the finished tree, and write() stores it inside the caller's
 * transaction.
 */
#include "ClassTree.h"

#include "CardVocabulary.h"
#include "DbError.h"
#include "Random.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace zanvoro::bench {
namespace {

constexpr int kMaxDepth = 4;        // levels of the ordinary tree
constexpr int kBigSubtreeDepth = 6; // levels under the top-level class of the big subtree
constexpr int kNumberedAbove = 100; // trees larger than this number their class names

// Runs one statement forward-only and raises DbError with the driver's error when it fails.
QSqlQuery run(QSqlDatabase db, const QString& sql) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw DbError::fromSql(query.lastError());
    return query;
}

} // namespace

ClassTree ClassTree::generate(Random& random, int classes, int bigSubtree) {
    ClassTree tree;
    if (classes <= 0)
        return tree;
    tree.m_nodes.reserve(static_cast<std::size_t>(classes));
    // Above 100 classes, grown subclasses carry their key after the word, so repeated words stay
    // distinct.
    const bool numbered = classes > kNumberedAbove;
    // Grows the tree by `count` classes, each under a class picked from `parents`; a new class that
    // is not at the deepest level may itself get children.
    auto grow = [&](std::vector<int>& parents, int count, int maxDepth) {
        for (int i = 0; i < count; ++i) {
            const int parentId = random.pick(parents);
            const QString word = random.pick(CardVocabulary::subClassNames()).toString();
            const int id = tree.size() + 1;
            tree.add(parentId, numbered ? word + QString::number(id) : word);
            // Only a class above depth maxDepth - 1 joins the parents. With kMaxDepth 4 the
            // ordinary tree spans depths 0 to 3; with kBigSubtreeDepth 6 the big subtree reaches
            // depth 5.
            if (tree.node(id).depth < maxDepth - 1)
                parents.push_back(id);
        }
    };
    // The cap of classes - 1 leaves room for class 1 itself; with a single class no big subtree is
    // made.
    bigSubtree = std::clamp(bigSubtree, 0, classes - 1);
    if (bigSubtree > 0) {
        tree.add(0, QStringLiteral("重点客户"));
        std::vector<int> parents{1};
        grow(parents, bigSubtree, kBigSubtreeDepth);
    }
    const int ordinary = classes - tree.size();
    // About a tenth of the remaining classes are top-level, with at least one: 95 left gives 9 and
    // 5 left gives 1. None are made when the big subtree took every class.
    const int topLevel = std::min(ordinary, std::max(1, ordinary / 10));
    const auto topNames = CardVocabulary::topClassNames();
    std::vector<int> parents;
    for (int i = 0; i < topLevel; ++i) {
        const QString word = topNames[static_cast<std::size_t>(i) % topNames.size()].toString();
        // Names past the end of the list repeat, so those get the key they are about to receive
        // appended.
        tree.add(0, i < static_cast<int>(topNames.size()) ? word : word + QString::number(tree.size() + 1));
        parents.push_back(tree.size());
    }
    grow(parents, classes - tree.size(), kMaxDepth);
    return tree;
}

void ClassTree::add(int parentId, const QString& name) {
    // node() uses at(), so a parent key not yet added throws std::out_of_range. In load(), each
    // PID must therefore be 0 or a smaller key.
    const int depth = parentId == 0 ? 0 : node(parentId).depth + 1;
    m_nodes.push_back(Node{size() + 1, parentId, depth, name});
}

ClassTree ClassTree::load(QSqlDatabase db) {
    ClassTree tree;
    QSqlQuery query = run(db, QStringLiteral("select ID, PID, Name from ClassSet order by ID"));
    while (query.next()) {
        const int id = query.value(0).toInt();
        // Rows come ordered by ID, so a gap, or a first key other than 1, is caught here.
        if (id != tree.size() + 1)
            throw DbError(QStringLiteral("ClassSet keys are not consecutive from 1"));
        tree.add(query.value(1).toInt(), query.value(2).toString());
    }
    return tree;
}

void ClassTree::write(QSqlDatabase db) const {
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("insert into ClassSet (ID, PID, Name) values (?, ?, ?)")))
        throw DbError::fromSql(insert.lastError());
    for (const Node& node : m_nodes) {
        insert.bindValue(0, node.id);
        insert.bindValue(1, node.parentId);
        insert.bindValue(2, node.name);
        if (!insert.exec())
            throw DbError::fromSql(insert.lastError());
    }
}

std::vector<int> ClassTree::subtree(int id) const {
    // Child lists are rebuilt on every call, with slot 0 unused; parents outside 1..size() are
    // skipped.
    std::vector<std::vector<int>> children(m_nodes.size() + 1);
    for (const Node& node : m_nodes)
        if (node.parentId > 0 && node.parentId <= size())
            children[static_cast<std::size_t>(node.parentId)].push_back(node.id);
    std::vector<int> keys{id};
    // The loop uses an index rather than iterators because push_back can reallocate keys. The walk
    // is breadth-first, so a class comes before its descendants.
    for (std::size_t next = 0; next < keys.size(); ++next)
        for (int child : children[static_cast<std::size_t>(keys[next])])
            keys.push_back(child);
    return keys;
}

int ClassTree::topLevelWithDescendants(int descendants) const {
    for (const Node& node : m_nodes)
        if (node.parentId == 0 && static_cast<int>(subtree(node.id).size()) - 1 >= descendants)
            return node.id;
    return 0;
}

} // namespace zanvoro::bench
