#pragma once

#include <QDialog>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace zanvoro::test {

// The objects of a window with that object name, its own controls only: a dialog opened over the
// window (a child of it) keeps its controls to itself.
inline void collectNamed(const QObject* parent, const QString& name, QList<QObject*>& found) {
    for (QObject* child : parent->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && widget->isWindow() && qobject_cast<const QDialog*>(widget))
            continue;
        if (child->objectName() == name)
            found.append(child);
        collectNamed(child, name, found);
    }
}

// A window's control (or dataset, or timer) by its object name, as a user's tests find it. The
// test fails, naming the window and the control, when there is no such control of that type or
// more than one; the exception that follows ends the test there.
template <class T> T* control(const QObject* window, const char* name) {
    QList<QObject*> found;
    collectNamed(window, QString::fromUtf8(name), found);
    T* typed = found.size() == 1 ? qobject_cast<T*>(found.first()) : nullptr;
    if (typed)
        return typed;
    const std::string what = std::string(window->metaObject()->className()) + " has " +
                             (found.isEmpty()     ? "no control"
                              : found.size() == 1 ? std::string("no ") + T::staticMetaObject.className()
                                                  : std::to_string(found.size()) + " controls") +
                             " named \"" + name + "\"";
    ADD_FAILURE() << what;
    throw std::logic_error(what);
}

} // namespace zanvoro::test
