#include "DuplicateFinder.h"

#include "ContactKey.h"
#include "DuplicateLinks.h"

#include <QSqlQuery>
#include <QVariant>
#include <limits>

namespace zanvoro {
namespace {

constexpr int kBlock = 4096;
const QChar kSeparator(0x1F);

// The keys of one card, by reason.
void addKeys(DuplicateLinks& links, const QString& name, const QString& company, const QString& telephone,
             const QString& email, const QString& fax, const QString& mobile) {
    const QString exactName = ContactKey::text(name);
    if (exactName.isEmpty())
        return;
    const QString looseName = ContactKey::name(name);
    const QString mail = ContactKey::email(email);
    const QString cell = ContactKey::phone(mobile);
    auto add = [&links](DuplicateReason reason, const QString& who, QLatin1StringView kind,
                        const QString& value) {
        if (!value.isEmpty())
            links.addKey(reason, who + kSeparator + kind + value);
    };
    add(DuplicateReason::NameAndContact, exactName, QLatin1StringView("tel:"), ContactKey::phone(telephone));
    add(DuplicateReason::NameAndContact, exactName, QLatin1StringView("tel:"), cell);
    add(DuplicateReason::NameAndContact, exactName, QLatin1StringView("tel:"), ContactKey::phone(fax));
    add(DuplicateReason::NameAndContact, exactName, QLatin1StringView("mail:"), mail);
    add(DuplicateReason::ContactUnderSimilarName, looseName, QLatin1StringView("tel:"), cell);
    add(DuplicateReason::ContactUnderSimilarName, looseName, QLatin1StringView("mail:"), mail);
    add(DuplicateReason::NameAndCompany, exactName, QLatin1StringView("org:"), ContactKey::text(company));
}

} // namespace

QList<DuplicateGroup> DuplicateFinder::find(DbConnection& connection, const Progress& progress,
                                            const std::atomic_bool* cancel) {
    DuplicateLinks links;
    bool cancelled = false;
    connection.transaction([&] {
        const qint64 total = connection.scalar(QStringLiteral("select count(*) from NameCard")).toLongLong();
        qint64 last = std::numeric_limits<qint64>::min();
        qint64 done = 0;
        for (;;) {
            if (cancel && cancel->load()) {
                cancelled = true;
                return;
            }
            QSqlQuery block = connection.run(
                QStringLiteral("select ID, Name, Company, Telephone, Email, Fax, Mobile from NameCard "
                               "where ID > :Last order by ID limit %1")
                    .arg(kBlock),
                {{QStringLiteral("Last"), last}});
            int rows = 0;
            while (block.next()) {
                last = block.value(0).toLongLong();
                links.addCard(last);
                addKeys(links, block.value(1).toString(), block.value(2).toString(),
                        block.value(3).toString(), block.value(4).toString(), block.value(5).toString(),
                        block.value(6).toString());
                ++rows;
            }
            block.finish();
            done += rows;
            if (progress)
                progress(std::min(done, total), total);
            if (rows < kBlock)
                break;
        }
    });
    if (cancelled || (cancel && cancel->load()))
        return {};
    return links.groups();
}

} // namespace zanvoro
