#include "MaintenanceFixture.h"

#include "DbConnection.h"
#include "MessageBoxes.h"
#include "ProgressWorker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QThread>
#include <sys/stat.h>

namespace zanvoro::test {

void MaintenanceFixture::SetUp() {
    dm.DataModuleCreate();
    run(QStringLiteral("update UserName set Passwordchk = 'secret'"));
    run(QStringLiteral("insert into ClassSet values (1, 0, '公司'), (2, 1, '客户')"));
    run(QStringLiteral("insert into NameCard (ID, Name, Company, Class, ClassName) values"
                       " (1, '张三', '东方电子', 1, '公司'), (2, '李四', '西湖茶业', 2, '客户'),"
                       " (3, '王五', '无', 0, '所有名片')"));
    run(QStringLiteral("insert into NoteCard values (1, '2026-01-01 00:00:00', '张三 note'),"
                       " (2, '2026-01-02 00:00:00', '李四 note')"));
    dm.cardsReplaced();
    dm.cardText.waitForReading(); // no connection of the program reads the file behind a test's back
    MessageBoxes::clearShown();
}

void MaintenanceFixture::TearDown() {
    waitForWorkers();
    MessageBoxes::setWhileShown(nullptr);
    MessageBoxes::clearShown();
}

void MaintenanceFixture::run(const QString& sql) {
    dm.conn.exec(sql);
}

QVariant MaintenanceFixture::scalar(const QString& sql) {
    QSqlQuery query(dm.conn.database());
    EXPECT_TRUE(query.exec(sql) && query.next()) << sql.toStdString();
    return query.value(0);
}

QVariant MaintenanceFixture::scalarIn(const QString& path, const QString& sql) {
    DbConnection connection(path);
    QSqlQuery query(connection.database());
    EXPECT_TRUE(query.exec(sql) && query.next()) << sql.toStdString();
    return query.value(0);
}

QByteArray MaintenanceFixture::bytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

unsigned MaintenanceFixture::mode(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

QStringList MaintenanceFixture::filesIn(const QString& directory) {
    return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void MaintenanceFixture::runWorkersBehindMessages() {
    MessageBoxes::setWhileShown([] { waitForWorkers(); });
}

void MaintenanceFixture::waitForWorkers() {
    // Each step of a worker is one request; serve them as an event loop does, without pauses.
    const QDeadlineTimer deadline(10000);
    while (ProgressWorker::anyRunning() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::usleep(50);
    }
    EXPECT_FALSE(ProgressWorker::anyRunning());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList MaintenanceFixture::shownTexts() {
    QStringList texts;
    for (const ShownMessage& message : MessageBoxes::shown())
        texts.append(message.text);
    return texts;
}

} // namespace zanvoro::test
