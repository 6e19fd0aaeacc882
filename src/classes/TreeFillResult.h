#pragma once

#include <QList>
#include <QString>

namespace zanvoro {

// The classes one fill read, as plain values that can cross from the worker thread to the
// interface thread.
struct TreeFillResult {
    struct Node {
        int id = 0;
        int parent = -1; // index into nodes of the parent; -1 for a child of the root
        QString text;
    };

    int generation = 0;    // which fill of the tree this is; only the latest is shown
    QString rootCaption;   // text of the root node (key 0)
    QList<Node> nodes;     // depth first, each class before its children
    bool complete = false; // false when the read stopped at an error
};

} // namespace zanvoro
