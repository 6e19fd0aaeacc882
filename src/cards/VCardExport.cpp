#include "VCardExport.h"

#include "AppError.h"
#include "CardToVCard.h"
#include "CardUid.h"
#include "ClassPath.h"
#include "ClassPathTable.h"
#include "EngineStatement.h"
#include "KeptUids.h"
#include "MatchKey.h"
#include "NumberedRows.h"
#include "ReplacingFile.h"
#include "StoredCards.h"
#include "VCardWriter.h"

#include <QHash>
#include <QLocale>
#include <QSqlDatabase>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

namespace zanvoro {
namespace {

// The bytes gathered before they go to the file: few, large writes.
constexpr qsizetype kGather = 1024 * 1024;

// A value read from the engine as the UTF-8 the file gets. Text the engine holds that is not valid
// UTF-8 is mended (each bad sequence a replacement character), so that the file stays UTF-8; a
// number with a fraction (which a column of text never holds) is written as the toolkit writes it.
QByteArrayView utf8(const EngineStatement& row, int column, QByteArray& mended, bool mayBeReal = false) {
    if (mayBeReal && row.isReal(column)) {
        mended = QString::number(row.real(column), 'g', QLocale::FloatingPointShortest).toUtf8();
        return mended;
    }
    const QByteArrayView text = row.text(column);
    if (text.isValidUtf8())
        return text;
    mended = QString::fromUtf8(text).toUtf8();
    return mended;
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
        const ClassPathTable classes(connection);
        QHash<qint64, std::pair<bool, QByteArray>> classPaths; // each class's path, joined, once
        const QSqlDatabase db = connection.database();
        // Both read in number order, each found for the list's numbers in the list's order.
        EngineStatement cardRows(
            db, QStringLiteral("select ID, Class, %1 from NameCard where ID >= ? order by ID")
                    .arg(StoredCards::textColumnList()));
        EngineStatement noteRows(db, QStringLiteral("select Card_ID, Note_date, Note_Txt from NoteCard "
                                                    "where Card_ID >= ? order by Card_ID, rowid"));
        NumberedRows cardsByNumber(cardRows);
        NumberedRows notesByNumber(noteRows);
        // A card imported from another program or database goes back under the UID it came with.
        std::optional<EngineStatement> keptRows;
        std::optional<NumberedRows> keptByNumber;
        if (KeptUids::exist(connection)) {
            keptRows.emplace(db, KeptUids::rowsFrom());
            keptByNumber.emplace(*keptRows);
        }
        const QByteArray identity = databaseIdentity.toUtf8();

        VCardWriter writer(device, version, kGather);
        std::array<QByteArray, 11> mended;
        std::vector<QByteArray> noteTexts; // a card's note dates and texts, kept while it is written
        std::vector<CardBytes::Note> notes;
        for (const qint64 number : cards) {
            if (!cardsByNumber.find(number))
                continue;
            CardBytes card;
            for (int i = 0; i < 11; ++i)
                card.fields[std::size_t(i)] = utf8(cardRows, i + 2, mended[std::size_t(i)]);
            const qint64 classId = cardRows.integer(1);
            auto path = classPaths.constFind(classId);
            if (path == classPaths.constEnd()) {
                const QStringList names = classes.path(classId);
                path = classPaths.insert(classId, {!names.isEmpty(), ClassPath::join(names)});
            }
            card.inClass = path->first;
            card.classPath = path->second;

            std::size_t count = 0;
            for (bool more = notesByNumber.find(number); more; more = notesByNumber.nextOfSame()) {
                if (noteTexts.size() < 2 * (count + 1))
                    noteTexts.resize(2 * (count + 1));
                QByteArray& date = noteTexts[2 * count];
                QByteArray& text = noteTexts[2 * count + 1];
                QByteArray mendedNote;
                date = noteRows.isNull(1) ? QByteArray() : utf8(noteRows, 1, mendedNote, true).toByteArray();
                text = utf8(noteRows, 2, mendedNote).toByteArray();
                ++count;
            }
            notes.clear();
            for (std::size_t i = 0; i < count; ++i)
                notes.push_back({noteTexts[2 * i], noteTexts[2 * i + 1]});
            card.notes = notes;

            const bool keptUid = keptByNumber && keptByNumber->find(number) &&
                                 MatchKey::name(keptRows->text(2)) == MatchKey::name(card.fields[0]);
            CardToVCard::write(writer, card,
                               keptUid ? keptRows->text(1).toByteArray() : CardUid::utf8Of(identity, number));
            ++written;
        }
        writer.flush();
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
