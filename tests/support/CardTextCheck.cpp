/*
 * Cross-checks the quick search's copy of the card text against the database engine. For each
 * searched column and each text in searchTexts, the LIKE statement run on the connection and the
 * copy's find must list the same card IDs in the same order. waitForCardText must come before
 * copySearch, because the snapshot is only there once the copy has been read.
 */
#include "CardTextCheck.h"

#include "CardTextTable.h"
#include "LikePattern.h"
#include "TDM.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace zanvoro::test {

const QStringList& searchTexts() {
    static const QStringList texts{
        QString(),
        QStringLiteral("王"),
        QStringLiteral("王小"),
        QStringLiteral("有限公司"),
        QStringLiteral("ann"),
        QStringLiteral("ANN"),
        QStringLiteral("aNn"),
        QStringLiteral("Ltd."),
        QStringLiteral("%"),
        QStringLiteral("_"),
        QStringLiteral("__"),
        QStringLiteral("%%"),
        QStringLiteral("A_n"),
        QStringLiteral("王%司"),
        QStringLiteral("100%"),
        QStringLiteral("%_s"),
        QStringLiteral("'"),
        QStringLiteral("O'B"),
        QStringLiteral("\""),
        QStringLiteral("𠀀"),
        QStringLiteral("_𠀀"),
        QStringLiteral("𠀀_"),
        QStringLiteral("😀x"),
        QStringLiteral("Ä"),
        QStringLiteral("ä"),
        QStringLiteral("ab") + QChar(0) + QStringLiteral("zz"),
        QStringLiteral("无"),
        QStringLiteral("没有这个人"),
        QStringLiteral(" "),
    };
    return texts;
}

std::vector<qint64> engineSearch(TDM& dm, const QString& column, const QString& text) {
    // Both searches put '%' around the text without escaping it, so a typed '%' or '_' acts as a
    // wildcard. The value is bound, so quotes and NUL reach the engine as they are.
    QSqlQuery query = dm.conn.run(QStringLiteral("select ID from NameCard where ") + column +
                                      QStringLiteral(" Like :text Order By ID"),
                                  {{QStringLiteral("text"), QString(u'%' + text + u'%')}});
    std::vector<qint64> keys;
    while (query.next())
        keys.push_back(query.value(0).toLongLong());
    return keys;
}

std::vector<qint64> copySearch(TDM& dm, const QString& column, const QString& text) {
    const auto snapshot = dm.cardText.snapshot();
    const LikePattern pattern(u'%' + text + u'%');
    EXPECT_TRUE(pattern.isUsable());
    const std::atomic_bool running{false};
    // indexOf gives the column's position in CardTextTable::columns(), or -1 for a name that is
    // not in it.
    const auto keys =
        snapshot->find(static_cast<int>(CardTextTable::columns().indexOf(column)), pattern, running, 2);
    // When find gives no answer, the test fails here and the search counts as an empty list.
    EXPECT_TRUE(keys.has_value());
    return keys.value_or(std::vector<qint64>{});
}

void waitForCardText(TDM& dm) {
    // Delivering the queued meta-call events first lets the copy take in the cards written on the
    // connection before the wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    dm.cardText.waitForReading();
    ASSERT_TRUE(dm.cardText.snapshot()) << "the quick search's copy is not ready";
}

void dropCardText(TDM& dm) {
    dm.cardText.rebuild();
    dm.cardText.stop();
}

void expectCopyMatchesEngine(TDM& dm) {
    waitForCardText(dm);
    // A failed ASSERT inside waitForCardText ends only that helper, so the missing snapshot is
    // checked again here before any search.
    if (!dm.cardText.snapshot())
        return;
    for (const QString& column : CardTextTable::columns())
        for (const QString& text : searchTexts())
            EXPECT_EQ(copySearch(dm, column, text), engineSearch(dm, column, text))
                << column.toStdString() << " like '%" << text.toStdString() << "%'";
}

} // namespace zanvoro::test
