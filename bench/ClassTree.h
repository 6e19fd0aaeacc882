#pragma once

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace zanvoro::bench {

class Random;

// The card classes: rows of ClassSet, where a class with PID 0 is a top-level class. Keys are
// consecutive from 1, so a class is found by its key without a search.
class ClassTree {
public:
    struct Node {
        int id = 0;
        int parentId = 0;
        int depth = 0; // 0 for a top-level class
        QString name;
    };

    // A tree of `classes` classes. With bigSubtree > 0, class 1 is a top-level class with that many
    // descendants over several levels; the other classes make a tree of a few levels.
    static ClassTree generate(Random& random, int classes, int bigSubtree = 0);
    // The tree stored in ClassSet.
    static ClassTree load(QSqlDatabase db);
    // Writes the tree into ClassSet (inside the caller's transaction).
    void write(QSqlDatabase db) const;

    int size() const { return static_cast<int>(m_nodes.size()); }
    bool isEmpty() const { return m_nodes.empty(); }
    const Node& node(int id) const { return m_nodes.at(static_cast<std::size_t>(id - 1)); }
    // The key of a class and of all its descendants, the class first.
    std::vector<int> subtree(int id) const;
    // The first top-level class with at least `descendants` descendants; 0 when there is none.
    int topLevelWithDescendants(int descendants) const;

private:
    void add(int parentId, const QString& name);

    std::vector<Node> m_nodes;
};

} // namespace zanvoro::bench
