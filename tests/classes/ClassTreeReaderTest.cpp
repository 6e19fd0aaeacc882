/*
 * Tests ClassTreeReader, which reads the class table from a database file into a TreeFillResult: a
 * flat list of nodes, each holding its parent's index, and a flag telling whether the reading
 * finished. The cases check the order nodes arrive in, that orphans are left out, and that an
 * error or a stop request ends the reading with what was read before it.
 */
#include "ClassTreeReader.h"
#include "ClassTableFixture.h"

#include <QFile>

namespace zanvoro::test {
namespace {

class ClassTreeReaderTest : public ClassTableFixture {
protected:
    // Each call builds a fresh reader that opens the file by path rather than using the fixture's
    // connection; stop, when set, is asked during the reading and a true answer ends it.
    TreeFillResult read(const QString& table = QStringLiteral("ClassSet"),
                        const std::function<bool()>& stop = {}) const {
        TreeFillResult result;
        ClassTreeReader(connection.filePath(),
                        {table, QStringLiteral("ID"), QStringLiteral("PID"), QStringLiteral("Name")})
            .read(result, stop);
        return result;
    }
    // Each node as "key<parent's key:text", in the order read.
    static QStringList nodes(const TreeFillResult& result) {
        QStringList texts;
        // A negative parent index marks a top-level node and is written as parent key 0; otherwise
        // the parent's key is looked up by index, e.g. "9<2:Alpha".
        for (const TreeFillResult::Node& node : result.nodes)
            texts.append(QStringLiteral("%1<%2:%3")
                             .arg(node.id)
                             .arg(node.parent < 0 ? 0 : result.nodes.at(node.parent).id)
                             .arg(node.text));
        return texts;
    }
};

TEST_F(ClassTreeReaderTest, ReadsEachClassBeforeItsChildrenAndUnderItsParent) {
    // Keys are written out of order and one row points at a missing parent 99; the list expected
    // is depth first with siblings by key, e.g. Gamma 2 before Beta 5 and Echo 3 before Alpha 9,
    // and the orphan is absent.
    addClasses({{5, 0, QStringLiteral("Beta")},
                {2, 0, QStringLiteral("Gamma")},
                {9, 2, QStringLiteral("Alpha")},
                {7, 9, QStringLiteral("Delta")},
                {3, 2, QStringLiteral("Echo")},
                {20, 99, QStringLiteral("Orphan")}});
    const TreeFillResult result = read();
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(nodes(result), QStringList({QStringLiteral("2<0:Gamma"), QStringLiteral("3<2:Echo"),
                                          QStringLiteral("9<2:Alpha"), QStringLiteral("7<9:Delta"),
                                          QStringLiteral("5<0:Beta")}));
}

TEST_F(ClassTreeReaderTest, AnErrorEndsTheReadingWithTheClassesReadSoFar) {
    // Class 3 has a NULL name; depth first it comes after A and B, so its failure leaves those two
    // read.
    addClasses({{1, 0, QStringLiteral("A")}, {2, 1, QStringLiteral("B")}, {3, 0, QVariant()}});
    const struct {
        const char* what;
        std::function<void()> spoil;
        QString table;
        QStringList nodes;
    } cases[] = {
        {"a class without a name", [] {}, QStringLiteral("ClassSet"),
         QStringList({QStringLiteral("1<0:A"), QStringLiteral("2<1:B")})},
        {"no such table", [] {}, QStringLiteral("NoSuchTable"), QStringList()},
        {"no database file", [this] { ASSERT_TRUE(QFile::remove(connection.filePath())); },
         QStringLiteral("ClassSet"), QStringList()},
    };
    // The cases run in order on one fixture; the third deletes the database file, which any case
    // after it would also find gone, and its lambda captures this to reach the file path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const TreeFillResult result = read(c.table);
        EXPECT_FALSE(result.complete);
        EXPECT_EQ(nodes(result), c.nodes);
    }
}

TEST_F(ClassTreeReaderTest, AReadingToldToStopEndsIncomplete) {
    addClasses({{1, 0, QStringLiteral("A")}, {2, 1, QStringLiteral("B")}, {3, 0, QStringLiteral("C")}});
    int asked = 0;
    // The stop callback answers no on its first call and yes from then on, so only A is read
    // before the reading ends.
    const TreeFillResult result = read(QStringLiteral("ClassSet"), [&asked] { return ++asked > 1; });
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(nodes(result), QStringList{QStringLiteral("1<0:A")});
}

} // namespace
} // namespace zanvoro::test
