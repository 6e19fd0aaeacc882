#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <string>
#include <vector>

namespace zanvoro {

// A class path as one text, as CATEGORIES carries it and an import keeps it: the class names below
// the root joined by "/". A "/" inside a name is written "\/", and a "\" that would otherwise be
// read so ("\\" or "\/" in the name, or one at its end) is written "\\"; every other "\" is
// written as it is. So a path of names without these reads as it always has, and any name comes
// back whole.
class ClassPath {
public:
    // The names, as UTF-8.
    static QByteArray join(const QStringList& names);
    // Adds a name (UTF-8) at the end of the path.
    static void append(std::string& path, QByteArrayView name);
    // The names of the path as UTF-8, in order; none for an empty path.
    static std::vector<std::string> names(QByteArrayView path);
    static QStringList split(QByteArrayView path);
    // The last name of the path, as UTF-8.
    static QByteArray last(QByteArrayView path);
};

} // namespace zanvoro
