#pragma once

#include "QtPrinters.h"

#include <QString>
#include <QTemporaryDir>

namespace zanvoro::test {

// A program folder of its own for one test: the card database is made in <path>/DataBase.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Creates the card database the program would make on first start; returns its path.
    QString makeCardDatabase() const;

private:
    QTemporaryDir m_dir;
};

} // namespace zanvoro::test
