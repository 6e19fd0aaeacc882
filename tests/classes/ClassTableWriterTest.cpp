/*
 * Tests ClassTableWriter on the ClassSet table. The cases cover how it picks a new key from both
 * class and card numbers, that it stores a name exactly as given, and that deleting a subtree
 * takes one transaction that removes all of it or none of it while the cards stay.
 */
#include "ClassTableWriter.h"
#include "ClassTableFixture.h"
#include "DbError.h"

namespace zanvoro::test {
namespace {

class ClassTableWriterTest : public ClassTableFixture {
protected:
    // The writer works on the fixture's connection and is given the table and its key, parent and
    // name columns.
    ClassTableWriter writer{connection, QStringLiteral("ClassSet"), QStringLiteral("ID"),
                            QStringLiteral("PID"), QStringLiteral("Name")};
};

TEST_F(ClassTableWriterTest, ANewClassNumberIsAboveEveryNumberInUse) {
    const struct {
        const char* name;
        QList<ClassRow> classes;
        QVariantList cardClasses;
        int expected;
    } cases[] = {
        {"nothing in use", {}, {}, 1},
        {"classes only", {{4, 0, QStringLiteral("A")}}, {2}, 5},
        {"cards above the classes", {{4, 0, QStringLiteral("A")}}, {8, 3}, 9},
        {"text on a card is no number", {}, {QStringLiteral("x"), 2}, 3},
    };
    // Each case starts from empty tables; the key expected is one above the largest number among
    // class IDs and card Class values, e.g. class 4 with cards 8 and 3 gives 9, and a text Class
    // counts for nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("delete from ClassSet"));
        run(QStringLiteral("delete from NameCard"));
        addClasses(c.classes);
        addCards(c.cardClasses);
        EXPECT_EQ(writer.nextKey(), c.expected);
    }
    // After the last case the cards hold 'x' and 2; a card at the largest 32-bit int leaves no
    // number above it, so nextKey must throw.
    addCards({2147483647});
    EXPECT_THROW(writer.nextKey(), DbError);
}

TEST_F(ClassTableWriterTest, AddsTheClassUnderItsParentNamedAsTyped) {
    const QString name = QStringLiteral("客户 \"VIP\" it's");
    writer.add(3, 1, name);
    EXPECT_EQ(classRows(), QStringList{QStringLiteral("3/1/") + name});
}

TEST_F(ClassTableWriterTest, ASubtreeGoesInOneTransactionAndTheCardsStay) {
    addBranchesWithCards();
    // Deleting class 1 removes 1, 2, 3 and 4 under one commit, leaves E, and leaves the cards'
    // Class values as they were.
    EXPECT_EQ(commitsDuring([&] { writer.deleteSubtree(1); }), 1);
    EXPECT_EQ(classRows(), QStringList{QStringLiteral("5/0/E")});
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Class) from NameCard")).toString(),
              QStringLiteral("1,2,3"));
}

TEST_F(ClassTableWriterTest, ARefusedDeleteKeepsTheWholeSubtree) {
    addClasses({{1, 0, QStringLiteral("A")}, {2, 1, QStringLiteral("B")}, {3, 1, QStringLiteral("C")}});
    // The first delete (of a class below) goes through; the second is refused.
    run(QStringLiteral("create trigger Refuse before delete on ClassSet when old.ID = 2 begin"
                       " select raise(abort, 'refused'); end"));
    try {
        writer.deleteSubtree(1);
        ADD_FAILURE() << "the subtree was deleted";
    } catch (const DbError& error) {
        // The DbError carries the trigger's raise text unchanged.
        EXPECT_EQ(error.message(), QStringLiteral("refused"));
    }
    // All three rows come back, so the delete that went through before the refusal was undone with
    // the rest.
    EXPECT_EQ(classRows(),
              QStringList({QStringLiteral("1/0/A"), QStringLiteral("2/1/B"), QStringLiteral("3/1/C")}));
}

} // namespace
} // namespace zanvoro::test
