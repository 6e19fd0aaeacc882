#include "VCardImport.h"

#include "CardWrites.h"
#include "Utf8Text.h"
#include "VCardByteReader.h"
#include "VCardError.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace zanvoro {

VCardImport::VCardImport(DbConnection& connection, QString databaseIdentity)
    : m_connection(connection)
    , m_matcher(connection, std::move(databaseIdentity)) {}

bool VCardImport::canApply() const {
    for (const ImportProblem& problem : m_problems)
        if (problem.refusesFile)
            return false;
    return true;
}

void VCardImport::read(const QStringList& paths) {
    for (const QString& path : paths)
        readFile(path);
}

void VCardImport::readFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problems.append({name, 0, QStringLiteral("无法打开文件：%1！").arg(file.errorString()), true});
        return;
    }
    const int fileIndex = m_plan.addFile(name);
    try {
        VCardByteReader reader(file, name);
        VCardBytes vcard;
        ImportedCardBytes card;
        while (reader.next(vcard)) {
            VCardToCard::convert(vcard, card);
            for (const QString& problem : card.problems)
                m_problems.append({name, card.line, problem, false});
            if (Utf8Text::isBlank(QByteArrayView(card.fields[0].data(), qsizetype(card.fields[0].size()))))
                continue;
            const qsizetype place = m_plan.append(card, fileIndex);
            const CardMatcher::Found found = m_matcher.match(m_plan, place);
            m_plan.setMatch(place, found.match, found.existing, found.earlier);
            m_matched += found.match != PlannedCard::Match::None;
        }
    } catch (const VCardError& error) {
        m_problems.append({name, error.line(), error.reason(), true});
    }
}

VCardImport::Outcome VCardImport::apply(Matches matches) {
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
