#include "VCardImport.h"

#include "AppError.h"
#include "CardWrites.h"
#include "Utf8Text.h"
#include "VCardByteReader.h"
#include "VCardError.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <utility>

namespace zanvoro {

VCardImport::VCardImport(DbConnection& connection, QString databaseIdentity)
    : m_connection(connection)
    , m_identity(std::move(databaseIdentity)) {}

bool VCardImport::canApply() const {
    if (m_cancelled)
        return false;
    for (const ImportProblem& problem : m_problems)
        if (problem.refusesFile)
            return false;
    return true;
}

bool VCardImport::read(const QStringList& paths) {
    return read(paths, Reading());
}

bool VCardImport::read(const QStringList& paths, const Reading& reading) {
    if (std::exchange(m_read, true))
        throw AppError(QStringLiteral("这些文件已经读过了！"));
    qint64 bytes = 0;
    for (const QString& path : paths)
        bytes += QFileInfo(path).size();
    // The matcher's tables are needed only while reading.
    CardMatcher matcher(reading.database ? *reading.database : m_connection, m_identity, reading.cancel);
    qint64 bytesBefore = 0;
    for (const QString& path : paths) {
        if (!readFile(path, matcher, reading, bytesBefore, bytes)) {
            m_cancelled = true;
            return false;
        }
        bytesBefore += QFileInfo(path).size();
    }
    return true;
}

bool VCardImport::readFile(const QString& path, CardMatcher& matcher, const Reading& reading,
                           qint64 bytesBefore, qint64 bytes) {
    constexpr qsizetype kCardsBetweenReports = 512;
    const auto cancelled = [&reading] {
        return reading.cancel && reading.cancel->load(std::memory_order_relaxed);
    };
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problems.append({name, 0, QStringLiteral("无法打开文件：%1！").arg(file.errorString()), true});
        return !cancelled();
    }
    const int fileIndex = m_plan.addFile(name);
    try {
        VCardByteReader reader(file, name);
        VCardBytes vcard;
        ImportedCardBytes card;
        qsizetype cards = 0;
        while (reader.next(vcard)) {
            if (cancelled())
                return false;
            if (reading.progress && ++cards % kCardsBetweenReports == 0)
                reading.progress(m_plan.size(), bytesBefore + file.pos(), bytes);
            VCardToCard::convert(vcard, card);
            for (const QString& problem : card.problems)
                m_problems.append({name, card.line, problem, false});
            if (Utf8Text::isBlank(QByteArrayView(card.fields[0].data(), qsizetype(card.fields[0].size()))))
                continue;
            const qsizetype place = m_plan.append(card, fileIndex);
            const CardMatcher::Found found = matcher.match(m_plan, place);
            m_plan.setMatch(place, found.match, found.existing, found.earlier);
            m_matched += found.match != PlannedCard::Match::None;
        }
    } catch (const VCardError& error) {
        m_problems.append({name, error.line(), error.reason(), true});
    }
    if (reading.progress)
        reading.progress(m_plan.size(), bytesBefore + file.size(), bytes);
    return !cancelled();
}

VCardImport::Outcome VCardImport::apply(Matches matches) {
    if (m_cancelled)
        throw AppError(QStringLiteral("读取文件时取消了，没有导入任何名片！"));
    if (!canApply())
        throw AppError(QStringLiteral("有文件不是vCard文件或无法读取，没有导入任何名片！"));
    if (m_applied)
        throw AppError(QStringLiteral("这些名片已经导入了！"));
    Outcome outcome;
    m_connection.undoableTransaction([&] {
        CardWrites writes(m_connection);
        std::vector<qint64> numbers(std::size_t(m_plan.size()), 0); // the card each planned card became
        QSet<qint64> told; // the cards in outcome.cards: each once, however many vCards it took
        std::vector<CardBytes::Note> notes;
        for (qsizetype i = 0; i < m_plan.size(); ++i) {
            const PlannedCard planned = m_plan.planned(i);
            if (planned.match == PlannedCard::Match::None) {
                numbers[std::size_t(i)] = writes.add(m_plan.bytes(i, notes));
                ++outcome.added;
                outcome.cards.append(numbers[std::size_t(i)]);
                if (matches == Matches::Update)
                    told.insert(numbers[std::size_t(i)]);
                continue;
            }
            const qint64 number = planned.match == PlannedCard::Match::Earlier
                                      ? numbers[std::size_t(planned.earlier)]
                                      : planned.existing;
            numbers[std::size_t(i)] = number;
            if (matches == Matches::Skip) {
                ++outcome.skipped;
                continue;
            }
            writes.update(number, m_plan.record(i));
            ++outcome.updated;
            if (!told.contains(number)) {
                told.insert(number);
                outcome.cards.append(number);
            }
        }
    });
    m_applied = true;
    return outcome;
}

} // namespace zanvoro
