#pragma once

#include <QDialog>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <source_location>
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

// Fails the test at the caller's line and ends it there (the exception reaches the test's frame).
[[noreturn]] inline void failHere(const std::string& what, const std::source_location& where) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << what;
    throw std::logic_error(what);
}

// A window's control (or dataset, or timer) by its object name, as the tests find them. The test
// fails, naming the window and the control, when there is no control of that name and type, or
// more than one.
template <class T>
T* control(const QObject* window, const char* name,
           const std::source_location& where = std::source_location::current()) {
    if (!window)
        failHere(std::string("no window to find \"") + name + "\" in", where);
    QList<QObject*> found;
    collectNamed(window, QString::fromUtf8(name), found);
    if (found.size() == 1) {
        if (T* typed = qobject_cast<T*>(found.first()))
            return typed;
    }
    const std::string owner = window->metaObject()->className();
    if (found.size() > 1)
        failHere(owner + " has " + std::to_string(found.size()) + " controls named \"" + name + "\"", where);
    failHere(owner + " has no " + T::staticMetaObject.className() + " named \"" + name + "\"", where);
}

} // namespace zanvoro::test
