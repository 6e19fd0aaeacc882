/*
 * Tests V1Upgrade, which reads a V1.0 Jet file through the JetReader helper and adds its cards and
 * notes to the database of SampleDatabaseFixture. Each test shapes the V1File fixture, and
 * upgrade() writes it to Zanvoro.mdb in the temporary folder before running the upgrade. Refusals
 * go through refused(), which dumps every table before and after the attempt, so a refused upgrade
 * may not leave even some of its rows behind. SpoiledFile runs one refusal for each file that is
 * wrong in a single way. Further tests cover names that are no Jet file, damaged files and a
 * helper that hangs.
 */
#include "V1Upgrade.h"
#include "JetError.h"
#include "JetReader.h"
#include "JetTestHelper.h"
#include "SampleDatabaseFixture.h"
#include "TableDump.h"
#include "V1File.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

using namespace zanvoro;
using namespace std::chrono_literals;
using test::V1File;

namespace {

const QDateTime kMay6 = QDateTime(QDate(2003, 5, 6), QTime(7, 8, 9));

class Upgrade : public test::SampleDatabaseFixture {
protected:
    void SetUp() override {
        SampleDatabaseFixture::SetUp();
        test::useBuiltJetHelper();
        // There are three cards, 7, 8 and 9, with Chinese and Latin names. Card 7 gets two notes,
        // one of them dated 1999, card 9 gets one, and card 8 gets none.
        v1.cards = {V1File::card(7, QStringLiteral("赵七")), V1File::card(8, QStringLiteral("Ann")),
                    V1File::card(9, QStringLiteral("钱九"))};
        v1.notes = {
            V1File::note(kMay6, QStringLiteral("第一次见面"), 7),
            V1File::note(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), QStringLiteral("新年"), 7),
            V1File::note(kMay6, QStringLiteral("Ann's note"), 9)};
        path = dir.file(QStringLiteral("Zanvoro.mdb"));
    }
    void TearDown() override {
        // Clears any helper program a test set, such as the hanging script, so it does not reach
        // the next test.
        JetReader::setHelperProgram(QString());
        SampleDatabaseFixture::TearDown();
    }

    V1Upgrade::Result upgrade() {
        v1.write(path);
        // The 20-second limit bounds the helper. run() returns how many cards and notes were
        // added.
        return V1Upgrade(dm.conn, 20s).run(path);
    }
    // The attempt fails, changes nothing, and gives the cause.
    QString refused(const std::function<void()>& attempt) {
        // The dump is taken before the attempt, so any row it adds or changes shows up as a
        // difference.
        const QStringList before = test::tableDump(dm.conn.database());
        QString cause;
        try {
            attempt();
            // This is reached only if the attempt returns normally, and the cause then stays
            // empty. Exceptions other than AppError are not caught here.
            ADD_FAILURE() << "not refused";
        } catch (const AppError& error) {
            cause = error.message();
        }
        EXPECT_EQ(test::tableDump(dm.conn.database()), before);
        return cause;
    }
    void expectRefused(const std::function<void()>& attempt, const QString& cause) {
        const QString given = refused(attempt);
        // The expected cause only has to appear somewhere in the message.
        EXPECT_TRUE(given.contains(cause)) << given.toStdString();
    }

    V1File v1;
    QString path;
};

TEST_F(Upgrade, CarriesCardsAndNotesOverWithTheirNumbers) {
    const V1Upgrade::Result result = upgrade();
    EXPECT_EQ(result.cards, 3);
    EXPECT_EQ(result.notes, 3);

    QSqlQuery card(dm.conn.database());
    ASSERT_TRUE(
        card.exec(QStringLiteral("select ID, Name, Company, Post, Telephone, Address, Zip, Email, Http,"
                                 " Fax, Mobile, Class, ClassName, CardMemo from NameCard where ID = 7")));
    ASSERT_TRUE(card.next());
    const QVariantList v1Card = V1File::card(7, QStringLiteral("赵七"));
    // The select lists the fields in V1.0 order, so positions 1 to 10 match the V1.0 row. Position
    // 4 is Telephone here and Telphone in the file.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(card.value(i).toString(), v1Card.at(i).toString()) << i;
    EXPECT_EQ(card.value(0).toInt(), 7);
    EXPECT_EQ(card.value(4).toString(), QStringLiteral("010-7"));
    // Class and ClassName have no V1.0 field. An upgraded card gets class 0 and the class name
    // checked next.
    EXPECT_EQ(card.value(11).toInt(), 0);
    EXPECT_EQ(card.value(12).toString(), QStringLiteral("所有名片"));
    // CardMemo is position 13 here but 11 in the V1.0 row, and its line break is kept.
    EXPECT_EQ(card.value(13).toString(), QStringLiteral("备注 赵七\n第二行"));

    // Ordering by Note_date puts the 1999 note first. Dates come out as yyyy-MM-dd HH:mm:ss text.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Note_date || '/' || Note_Txt, ';') from"
                                    " (select * from NoteCard where Card_ID = 7 order by Note_date)"))
                  .toString(),
              QStringLiteral("1999-12-31 23:59:59/新年;2003-05-06 07:08:09/第一次见面"));
    EXPECT_EQ(scalar(QStringLiteral("select typeof(Card_ID) from NoteCard where Card_ID = 7")).toString(),
              QStringLiteral("integer"));
    // What was there before stays.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from NameCard")).toInt(), 6);
    // The fixture starts with three cards and two notes, so 6 and 5 are those plus the three of
    // each that were added.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from NoteCard")).toInt(), 5);
}

TEST_F(Upgrade, ReadsNumbersAsTextAndNamesInAnyLetterCase) {
    // Table names and the Telphone field are found whatever their letter case. ID and Card_ID
    // become text columns, Telphone a real one and Zip an integer one.
    v1.cardTable = QStringLiteral("CARD");
    v1.noteTable = QStringLiteral("note_card");
    v1.cardColumns[v1.column(QStringLiteral("Card"), QStringLiteral("Telphone"))] = {
        QStringLiteral("TELPHONE"), JetType::Real};
    v1.cardColumns[v1.column(QStringLiteral("Card"), QStringLiteral("Zip"))].type = JetType::Integer;
    v1.cardColumns[0].type = JetType::Text;
    v1.noteColumns[2].type = JetType::Text;
    v1.cards = {V1File::card(7, QStringLiteral("赵七"))};
    v1.cards[0][0] = QStringLiteral("7");
    // The real value 13812345678.0 must come out as 13812345678, with no fraction or exponent.
    v1.cards[0][4] = 13812345678.0;
    v1.cards[0][6] = qlonglong(100007);
    v1.notes = {V1File::note(kMay6, QStringLiteral("记事"), QStringLiteral("7"))};
    // Each row gets an extra binary column holding two bytes, and the upgrade has to read past it.
    v1.cardColumns.append({QStringLiteral("Photo"), JetType::Binary}); // not carried over
    for (QVariantList& row : v1.cards)
        row.append(QByteArray("\x01\x02", 2));

    upgrade();
    EXPECT_EQ(scalar(QStringLiteral("select Telephone || '/' || Zip from NameCard where ID = 7")).toString(),
              QStringLiteral("13812345678/100007"));
    EXPECT_EQ(scalar(QStringLiteral("select Note_Txt from NoteCard where Card_ID = 7")).toString(),
              QStringLiteral("记事"));
}

TEST_F(Upgrade, CardsWithoutNotesAreAllThereIs) {
    v1.notes.clear();
    const V1Upgrade::Result result = upgrade();
    EXPECT_EQ(result.cards, 3);
    EXPECT_EQ(result.notes, 0);
    // Only the fixture's two notes remain.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from NoteCard")).toInt(), 2);
}

TEST_F(Upgrade, KeepsLongMemosAndCharactersBeyondTheBasicPlane) {
    // Each repetition is eight UTF-16 units, two of them surrogate pairs, so the memo is 24000
    // units long and ends in a space.
    const QString memo = QStringLiteral("长备注𠀀😀 ").repeated(3000);
    v1.cards = {V1File::card(7, QStringLiteral("𠀀 Zhao"))};
    v1.cards[0][11] = memo;
    v1.notes.clear();
    upgrade();
    EXPECT_EQ(scalar(QStringLiteral("select CardMemo from NameCard where ID = 7")).toString(), memo);
    EXPECT_EQ(scalar(QStringLiteral("select Name from NameCard where ID = 7")).toString(),
              QStringLiteral("𠀀 Zhao"));
}

// Each case spoils the V1.0 file in one way; the upgrade then adds nothing at all.
struct Spoiled {
    // what names the test case, and cause must appear in the refusal message.
    const char* what;
    std::function<void(V1File&)> spoil;
    const char* cause;
};

class SpoiledFile : public Upgrade, public ::testing::WithParamInterface<Spoiled> {};

TEST_P(SpoiledFile, AddsNothing) {
    // The file is spoiled before upgrade() writes it.
    GetParam().spoil(v1);
    expectRefused([this] { upgrade(); }, QString::fromUtf8(GetParam().cause));
}

const char* const kPassword = "password does not match";
const char* const kNoValue = "holds no value";
// The fixture already holds a card numbered 2, and cards keep their own numbers, so a repeated
// number fails on NameCard's unique ID.
const char* const kTaken = "UNIQUE constraint failed: NameCard.ID";

// Nulls are placed on later rows as well as the first. NumberTwiceInTheFile gives card 9 the
// number of card 7, so the clash comes from the file itself, and the unchanged dump shows that
// card 7 is not kept either.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpoiledFile,
    ::testing::Values(
        Spoiled{"WrongPassword", [](V1File& f) { f.password = QStringLiteral("Alfzsd OqteGinnk"); },
                kPassword},
        Spoiled{"NoPassword", [](V1File& f) { f.password.clear(); }, kPassword},
        Spoiled{"NoCardTable", [](V1File& f) { f.cardTable.clear(); }, "no table Card"},
        Spoiled{"NoNoteTable", [](V1File& f) { f.noteTable.clear(); }, "no table Note_Card"},
        Spoiled{"NoTelphone",
                [](V1File& f) { f.dropColumn(QStringLiteral("Card"), QStringLiteral("Telphone")); },
                "no field Telphone"},
        Spoiled{"TelephoneSpelledTheNewWay",
                [](V1File& f) { f.cardColumns[4].name = QStringLiteral("Telephone"); }, "no field Telphone"},
        Spoiled{"NoCardMemo",
                [](V1File& f) { f.dropColumn(QStringLiteral("Card"), QStringLiteral("CardMemo")); },
                "no field CardMemo"},
        Spoiled{"NoNoteText",
                [](V1File& f) { f.dropColumn(QStringLiteral("Note_Card"), QStringLiteral("Note_Txt")); },
                "no field Note_Txt"},
        Spoiled{"NullFieldOnTheThirdCard", [](V1File& f) { f.cards[2][2] = QVariant(); }, kNoValue},
        Spoiled{"NullCardNumber", [](V1File& f) { f.cards[1][0] = QVariant(); }, kNoValue},
        Spoiled{"NullMemo", [](V1File& f) { f.cards[0][11] = QVariant(); }, kNoValue},
        Spoiled{"NullNoteDate", [](V1File& f) { f.notes[2][0] = QVariant(); }, kNoValue},
        Spoiled{"NullNoteCard", [](V1File& f) { f.notes[0][2] = QVariant(); }, kNoValue},
        Spoiled{"NumberAlreadyInUse", [](V1File& f) { f.cards[2][0] = qlonglong(2); }, kTaken},
        Spoiled{"NumberTwiceInTheFile", [](V1File& f) { f.cards[2][0] = qlonglong(7); }, kTaken},
        Spoiled{"NumberWithAFraction",
                [](V1File& f) {
                    // The column is made real so that 7.5 can be stored, and a fraction must be
                    // refused rather than rounded.
                    f.cardColumns[0].type = JetType::Real;
                    f.cards[2][0] = 7.5;
                },
                "'ID' of the V1.0 database cannot be read as a whole number"},
        Spoiled{"NoteCardThatIsNoNumber",
                [](V1File& f) {
                    // A text column lets the note's card number be a word instead of digits.
                    f.noteColumns[2].type = JetType::Text;
                    f.notes[1][2] = QStringLiteral("seven");
                },
                "'Card_ID' of the V1.0 database cannot be read as a whole number"}),
    [](const ::testing::TestParamInfo<Spoiled>& info) { return std::string(info.param.what); });

// The file has 20000 cards numbered 101 to 20100, and only the first lacks Post. Running out of
// the 20-second limit would give a different message.
TEST_F(Upgrade, AFaultyFirstCardOfALongFileStopsTheReading) {
    v1.cards.clear();
    for (int id = 1; id <= 20000; ++id)
        v1.cards.append(V1File::card(id + 100, QStringLiteral("名片")));
    v1.cards[0][3] = QVariant();
    expectRefused([this] { upgrade(); }, QStringLiteral("'Post' of the V1.0 database holds no value"));
}

TEST_F(Upgrade, RefusesFilesThatAreNoV1Database) {
    const QString text = dir.file(QStringLiteral("text.mdb"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This writes 6400 bytes of text, a 32-byte line repeated 200 times.
    file.write(QByteArray("Standard Jet DB, but not really\n").repeated(200));
    file.close();
    // An empty or blank name, a missing file, a text file, the fixture's own database and a
    // directory are each refused with their own cause.
    const QList<std::pair<QString, const char*>> cases = {
        {QString(), "No V1.0 database file"},
        {QStringLiteral("   "), "No V1.0 database file"},
        {dir.file(QStringLiteral("none.mdb")), "No such file"},
        {text, "not an Access"},
        {databasePath(), "not an Access"},
        {dir.path(), "directory"}};
    for (const auto& [name, cause] : cases)
        expectRefused([&] { V1Upgrade(dm.conn, 20s).run(name); }, QString::fromUtf8(cause));
}

TEST_F(Upgrade, RefusesDamagedFiles) {
    v1.write(path);
    const QByteArray whole = bytes(path);
    const QString damaged = dir.file(QStringLiteral("damaged.mdb"));
    const auto writeDamaged = [&](const QByteArray& content) {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    QByteArray flipped = whole;
    // Every byte after the first 4096-byte page is XORed with 0x5a, and the first page is left
    // whole.
    for (qsizetype i = 4096; i < flipped.size(); ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
    // Half the file, the first page plus 100 bytes, and the flipped file must each be reported as
    // unreadable.
    for (const QByteArray& content : {whole.left(whole.size() / 2), whole.left(4096 + 100), flipped}) {
        writeDamaged(content);
        expectRefused([&] { V1Upgrade(dm.conn, 20s).run(damaged); }, QStringLiteral("cannot be read"));
    }
}

TEST_F(Upgrade, AHelperThatHangsRunsOutOfTime) {
    v1.write(path);
    const QString script = dir.file(QStringLiteral("hang.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script replaces itself with a 60-second sleep, far beyond the 300 ms limit.
    file.write("#!/bin/sh\nexec sleep 60\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    JetReader::setHelperProgram(script);
    QElapsedTimer clock;
    clock.start();
    expectRefused([&] { V1Upgrade(dm.conn, 300ms).run(path); }, QStringLiteral("did not finish"));
    // Finishing under ten seconds shows that the upgrade gave up on the helper instead of waiting
    // out the sleep.
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(Upgrade, RefusesAccessFilesWithoutTheV1Tables) {
    ZANVORO_SKIP_WITHOUT_REAL_JET_FILES();
    // Files a real Access wrote, with their own passwords: they open, and have no table Card.
    const QList<std::pair<QString, QString>> files = {
        {QStringLiteral("V2000_with-password.mdb"), QStringLiteral("password")},
        {QStringLiteral("V2000_no-password.mdb"), QString()},
        {QStringLiteral("db-enc.mdb"), QString()},
        {QStringLiteral("test2V2000.mdb"), QString()},
        {QStringLiteral("testUnicodeCompV2003.mdb"), QString()}};
    for (const auto& [name, password] : files) {
        SCOPED_TRACE(name.toStdString());
        const QString file = test::realJetFile(name);
        // With each file's own password the file opens but has no table Card. With the default
        // V1.0 password it does not open at all.
        expectRefused([&] { V1Upgrade(dm.conn, 20s, password).run(file); }, QStringLiteral("no table Card"));
        expectRefused([&] { V1Upgrade(dm.conn, 20s).run(file); }, QString::fromUtf8(kPassword));
    }
}

} // namespace
