/*
 * Joins class names into one escaped path text and splits it back. join goes through append for
 * each name, and split and last go through names, which undoes append's escaping.
 */
#include "ClassPath.h"

namespace zanvoro {

QByteArray ClassPath::join(const QStringList& names) {
    std::string path;
    for (const QString& name : names)
        append(path, name.toUtf8());
    return QByteArray(path.data(), qsizetype(path.size()));
}

void ClassPath::append(std::string& path, QByteArrayView name) {
    if (!path.empty())
        path += '/';
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '/') {
            path += "\\/";
        } else if (c == '\\' && (i + 1 == name.size() || name[i + 1] == '\\' || name[i + 1] == '/')) {
            path += "\\\\";
        } else {
            path += c;
        }
    }
}

std::vector<std::string> ClassPath::names(QByteArrayView path) {
    std::vector<std::string> names;
    if (path.isEmpty())
        return names;
    names.emplace_back();
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char c = path[i];
        // For "a\/b/c" this yields "a/b" and "c"; a path of just "/" gives two empty names.
        if (c == '\\' && i + 1 < path.size() && (path[i + 1] == '\\' || path[i + 1] == '/')) {
            names.back() += path[++i];
        } else if (c == '/') {
            names.emplace_back();
        } else {
            names.back() += c;
        }
    }
    return names;
}

QStringList ClassPath::split(QByteArrayView path) {
    QStringList list;
    for (const std::string& name : names(path))
        list.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
    return list;
}

QByteArray ClassPath::last(QByteArrayView path) {
    const std::vector<std::string> all = names(path);
    return all.empty() ? QByteArray() : QByteArray(all.back().data(), qsizetype(all.back().size()));
}

} // namespace zanvoro
