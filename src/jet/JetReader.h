#pragma once

#include "JetColumn.h"
#include "JetValue.h"

#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <span>

namespace zanvoro {

// Reads a Jet 4 (Access 2000-2003) file through the helper program zanvoro-jet, which runs in a process
// of its own under a time limit, an idle limit and a memory limit: a damaged file may crash, hang or
// swell the library that helper uses, never this program. Everything the helper sends is checked
// before it is believed. The database password is checked here against the file's header, since the
// library does not check it.
class JetReader {
public:
    // The address space the helper may take. Reading a card table of 20,000 cards takes it about
    // 220 MB, the widest table of the Access files at hand (74 columns) 361 MB: mostly the 16 MB it
    // reserves, untouched, for each text column; its resident memory stays under 8 MB. A damaged
    // file can make the library ask for gigabytes: an allocation past the limit fails, and the
    // helper ends.
    static constexpr qint64 kHelperMemory = qint64(1) << 30;
#ifdef ZANVORO_JET_UNLIMITED_MEMORY
    static constexpr bool kMemoryLimited = false; // a sanitized build: see src/jet/CMakeLists.txt
#else
    static constexpr bool kMemoryLimited = true;
#endif
    // The helper sends its answer in parts of at most 1 MB as it reads; one that sends nothing for
    // this long is stuck on a damaged file, and is ended before the time limit.
    static constexpr std::chrono::milliseconds kIdleLimit = std::chrono::seconds(5);

    using RowHandler = std::function<void(const JetTable&, const QVariantList&)>;
    using ValueHandler = std::function<void(const JetTable&, std::span<const JetValue>)>;

    // `password`: the database password to check against the file's header ("" = no password).
    JetReader(QString file, QString password, std::chrono::milliseconds timeLimit = std::chrono::seconds(60));

    // The user tables with their columns. Throws JetError.
    QList<JetTable> tables();

    // Streams every row of `table` (name compared without regard to ASCII case) in stored order.
    // Values come in the table's column order: null = QVariant() (invalid); Text/Memo = QString;
    // Integer = qlonglong; Real (also currency) = double; DateTime = QDateTime (Qt::LocalTime);
    // Boolean = bool; Binary/Other = QByteArray. Throws JetError; rows already delivered before an
    // error stay delivered (the caller decides what to do with them).
    void readRows(const QString& table, const RowHandler& onRow);
    // The same rows with their values as the stream checked them, before any Qt value is made: for
    // a caller that turns many rows into something else. The values are valid only during the call.
    void readValues(const QString& table, const ValueHandler& onRow);

    // Where the helper program is looked for: beside the running program unless set (tests set it).
    static void setHelperProgram(const QString& path);
    static QString helperProgram();

private:
    QString m_file;
    QString m_password;
    std::chrono::milliseconds m_timeLimit;
};

} // namespace zanvoro
