#include "VCardExport.h"

#include "AppError.h"
#include "CardToVCard.h"
#include "CardUid.h"
#include "ClassPathTable.h"
#include "ReplacingFile.h"
#include "StoredCards.h"
#include "VCardWriter.h"

#include <QBuffer>
#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zanvoro {
namespace {

constexpr qsizetype kBlock = 256;

QString numberList(const QList<qint64>& cards, qsizetype from, qsizetype to) {
    QStringList numbers;
    for (qsizetype i = from; i < to; ++i)
        numbers.append(QString::number(cards[i]));
    return numbers.join(QLatin1Char(','));
}

// The temporary file's descriptor as a device: each write goes to the system at once, and a failed
// one keeps the system's own cause (a full disk says so).
class DescriptorDevice : public QIODevice {
public:
    explicit DescriptorDevice(int descriptor)
        : m_descriptor(descriptor) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_descriptor, data + done, static_cast<size_t>(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                setErrorString(QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC)));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_descriptor;
};

} // namespace

int VCardExport::write(DbConnection& connection, const QList<qint64>& cards, QIODevice& device,
                       VCardVersion version, const QString& databaseIdentity) {
    int written = 0;
    connection.transaction([&] {
        ClassPathTable classes(connection);
        // Each block's cards are gathered and written at once: a file device unbuffered (so a failed
        // write gives the system's own cause) still gets few, large writes.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        VCardWriter writer(buffer, version);
        for (qsizetype from = 0; from < cards.size(); from += kBlock) {
            const qsizetype to = std::min(cards.size(), from + kBlock);
            const QString numbers = numberList(cards, from, to);
            QHash<qint64, CardRecord> block;
            QSqlQuery rows =
                connection.run(QStringLiteral("select ID, Class, %1 from NameCard where ID in (%2)")
                                   .arg(StoredCards::textColumnList(), numbers));
            while (rows.next()) {
                CardRecord card;
                card.id = rows.value(0).toInt();
                int i = 2;
                for (const CardRecord::Column& column : CardRecord::textColumns())
                    card.*column.field = rows.value(i++).toString();
                card.classPath = classes.path(rows.value(1).toLongLong());
                block.insert(card.id, std::move(card));
            }
            QSqlQuery notes = connection.run(
                QStringLiteral(
                    "select Card_ID, Note_date, Note_Txt from NoteCard where Card_ID in (%1) order by rowid")
                    .arg(numbers));
            while (notes.next()) {
                const auto card = block.find(notes.value(0).toLongLong());
                if (card != block.end())
                    card->notes.append({notes.value(1).toString(), notes.value(2).toString()});
            }
            for (qsizetype i = from; i < to; ++i) {
                const auto card = block.constFind(cards[i]);
                if (card == block.constEnd())
                    continue;
                CardToVCard::write(writer, *card, CardUid::of(databaseIdentity, card->id));
                ++written;
            }
            if (device.write(bytes) != bytes.size())
                throw AppError(QStringLiteral("写入vCard文件出错：%1").arg(device.errorString()));
            bytes.clear();
            buffer.seek(0);
        }
    });
    return written;
}

int VCardExport::writeFile(DbConnection& connection, const QList<qint64>& cards, const QString& path,
                           VCardVersion version, const QString& databaseIdentity) {
    ReplacingFile target(path);
    DescriptorDevice file(target.descriptor());
    const int written = write(connection, cards, file, version, databaseIdentity);
    target.commit();
    return written;
}

} // namespace zanvoro
