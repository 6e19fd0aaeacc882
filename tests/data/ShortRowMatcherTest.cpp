/*
 * Checks the short-row matcher, built from a folded like pattern, against the engine's own like on
 * the same text and pattern, and checks which patterns it accepts. For each text the matcher
 * either gives an answer or gives no value. Each text is folded, padded past its end and passed
 * with its real length. Both tests are skipped when the build has no SSE2.
 */
#include "ShortRowMatcher.h"
#include "LikePattern.h"
#include "TDM.h"
#include "TempDir.h"

#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// Without SSE2 the matcher takes no pattern, and the general matcher answers instead.
#ifdef __SSE2__
#define SKIP_WITHOUT_VECTORS()
#else
#define SKIP_WITHOUT_VECTORS() GTEST_SKIP() << "built without SSE2"
#endif

// Every pattern against every text, the engine's own like as the judge: pieces with and without
// "_", at the start, the end and across the sixteenth place, texts of 0 to 32 units, and texts
// with a character outside the basic plane, which a pattern with "_" leaves to the full matcher.
TEST(ShortRowMatcher, MatchesAsTheEngineDoesOrSaysItCannotTell) {
    SKIP_WITHOUT_VECTORS();
    const QStringList patterns{
        QStringLiteral("%a%"),       QStringLiteral("%有%司%"), QStringLiteral("%有_公司%"),
        QStringLiteral("%_%"),       QStringLiteral("%p%q%"),   QStringLiteral("%ab%ba%"),
        QStringLiteral("%a_c%d%"),   QStringLiteral("%q__%"),   QStringLiteral("%abcdefgh%"),
        QStringLiteral("%o%p%q%r%"), QStringLiteral("%𠀀%"),    QStringLiteral("%_𠀀%")};
    const QString filler = QStringLiteral("xyzxyzxyzxyzxyzxyzxyzxyzxyzxyzxyz");
    QStringList texts{QStringLiteral(""),       QStringLiteral("a"),        QStringLiteral("北京有限公司"),
                      QStringLiteral("有公司"), QStringLiteral("司有"),     QStringLiteral("司有xyz"),
                      QStringLiteral("qpxyz"),  QStringLiteral("aba"),      QStringLiteral("abba"),
                      QStringLiteral("a𠀀c d"), QStringLiteral("abcdefgh"), QStringLiteral("q𠀀"),
                      QStringLiteral("𠀀𠀀"),   QStringLiteral("opqr")};
    // Pieces are placed at offsets around 8, 16, 24 and 32, so they fall inside and across the
    // sixteen-unit places. Each text is also added with a trailing q, so a piece is seen both at
    // the very end and just before it.
    for (int at : {0, 7, 8, 14, 15, 16, 17, 24, 30, 31})
        for (const QString& piece : {QStringLiteral("p"), QStringLiteral("pq"), QStringLiteral("abcdefgh"),
                                     QStringLiteral("有限公司"), QStringLiteral("aXc d")}) {
            const QString text = QString(filler.left(at) + piece);
            // Texts of 32 units or more are left out, which keeps both forms within the length the
            // matcher is asserted to take.
            if (text.size() < 32)
                texts << text << QString(text + QStringLiteral("q"));
        }
    TempDir dir;
    TDM dm(dir.path());
    dm.DataModuleCreate();
    for (const QString& pattern : patterns) {
        // Pattern and text both go through LikePattern's folding before the matcher sees them.
        const ShortRowMatcher matcher(LikePattern(pattern).folded());
        ASSERT_TRUE(matcher.isUsable()) << pattern.toStdString();
        bool toldOnce = false;
        for (const QString& text : texts) {
            // Bound parameters make the engine treat %, _ and the text's characters as plain
            // values, with no quoting.
            QSqlQuery query = dm.conn.run(QStringLiteral("select :t like :p"),
                                          {{QStringLiteral("t"), text}, {QStringLiteral("p"), pattern}});
            ASSERT_TRUE(query.next());
            std::u16string buffer = LikePattern::foldText(text);
            const std::size_t length = buffer.size();
            ASSERT_LE(length, ShortRowMatcher::kMaxUnits) << text.toStdString();
            // Zero units after the text let the matcher read kReadUnits past its length without
            // leaving the buffer.
            buffer.resize(length + ShortRowMatcher::kReadUnits, u'\0');
            const std::optional<bool> answer = matcher.matches(buffer.data(), length);
            // Giving no answer is allowed only for a pattern with _ and a text holding a surrogate
            // pair, where one character takes two units.
            if (!answer) {
                EXPECT_TRUE(
                    pattern.contains(u'_') &&
                    std::any_of(text.begin(), text.end(), [](QChar c) { return c.isHighSurrogate(); }))
                    << "'" << text.toStdString() << "' like '" << pattern.toStdString() << "'";
                continue;
            }
            toldOnce = true;
            EXPECT_EQ(*answer, query.value(0).toBool())
                << "'" << text.toStdString() << "' like '" << pattern.toStdString() << "'";
        }
        // Each pattern must get a real answer at least once, so a matcher that always declined
        // would fail.
        EXPECT_TRUE(toldOnce);
    }
}

TEST(ShortRowMatcher, TakesOnlyPiecesBetweenPercentSigns) {
    SKIP_WITHOUT_VECTORS();
    // Refused: a pattern that does not both start and end with %, a pattern of only percent signs,
    // five pieces, and a piece of nine letters.
    for (const char* pattern : {"a%", "%a", "a", "%%", "%", "%a%b%c%d%e%", "%abcdefghi%"})
        EXPECT_FALSE(ShortRowMatcher(LikePattern(QString::fromUtf8(pattern)).folded()).isUsable()) << pattern;
    // Doubled percent signs count as one, so this is two pieces.
    EXPECT_TRUE(ShortRowMatcher(LikePattern(QStringLiteral("%%a%%b%")).folded()).isUsable());
}

} // namespace
