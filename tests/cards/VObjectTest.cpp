// Exported files read by vobject, and files vobject wrote imported (vobject_check.py says how).
#include "AwkwardCards.h"
#include "CardToVCard.h"
#include "CardUid.h"
#include "CardsCoreData.h"
#include "ClassPath.h"
#include "NoteDate.h"
#include "PersonName.h"
#include "VCardToCard.h"
#include "VCardWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanvoro;
using namespace zanvoro::test;

namespace {

// The script runs through this fixed interpreter path, so these tests depend on a python3 at
// exactly that location.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Runs the script; gives its output, and fails the test on a non-zero exit.
QString runScript(const QStringList& arguments) {
    QProcess script;
    // Merged channels fold the script's error output into the same text. A failed check's messages
    // then show up in the message attached at the exit-code expectation.
    script.setProcessChannelMode(QProcess::MergedChannels);
    // The script path comes from the ZANVORO_VOBJECT_CHECK macro and is placed before the caller's
    // arguments, whose first element selects the mode ("check" or "write").
    script.start(kPython, QStringList{QStringLiteral(ZANVORO_VOBJECT_CHECK)} + arguments);
    // These are EXPECT and not ASSERT checks, so a timeout or a failed exit marks the test failed
    // but still returns whatever output was read.
    EXPECT_TRUE(script.waitForFinished(120000));
    const QString output = QString::fromUtf8(script.readAll());
    EXPECT_EQ(script.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(script.exitCode(), 0) << output.toStdString();
    return output;
}

// What vobject should find of a card: the properties the export writes, as vobject gives them.
QJsonObject expectedProperties(const CardRecord& card, const QString& uid) {
    // Builds the JSON the script compares against, mapping each property name to a string, to an
    // array of components, or for TEL and X-ZANVORO-NOTE to an array of pairs. Fields that
    // CardToVCard::holds rejects are left out, mirroring the export, which writes no line for
    // them.
    QJsonObject wanted;
    // put adds a text property only when holds accepts it. CR LF is turned into LF because the
    // escaped \n reads back as a single LF.
    auto put = [&wanted](const char* name, const QString& field) {
        if (CardToVCard::holds(field))
            wanted[QLatin1String(name)] =
                QString(field).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    // FN and N are always expected. N lists only family and given names; the export leaves its
    // other components empty.
    wanted[QStringLiteral("FN")] = card.name;
    const PersonName name = PersonName::split(card.name);
    wanted[QStringLiteral("N")] = QJsonArray{name.family, name.given};
    if (CardToVCard::holds(card.company))
        wanted[QStringLiteral("ORG")] = QJsonArray{card.company};
    put("TITLE", card.post);
    QJsonArray tels;
    // Each pair couples the TYPE value the export writes with a pointer to its field. One loop
    // thus covers telephone, mobile and fax in the export's order, skipping empty ones.
    for (const auto& [types, field] : {std::pair{"work,voice", &card.telephone},
                                       std::pair{"cell", &card.mobile}, std::pair{"work,fax", &card.fax}})
        if (CardToVCard::holds(*field))
            tels.append(QJsonArray{QLatin1String(types), *field});
    if (!tels.isEmpty())
        wanted[QStringLiteral("TEL")] = tels;
    put("EMAIL", card.email);
    put("URL", card.http);
    // ADR is expected when either the address or the zip holds, with the other part empty. Only
    // the street and postal-code components are compared.
    if (CardToVCard::holds(card.address) || CardToVCard::holds(card.zip))
        wanted[QStringLiteral("ADR")] =
            QJsonArray{CardToVCard::holds(card.address) ? card.address : QString(),
                       CardToVCard::holds(card.zip) ? card.zip : QString()};
    put("NOTE", card.cardMemo);
    if (!card.classPath.isEmpty())
        wanted[QStringLiteral("CATEGORIES")] = QJsonArray{QString::fromUtf8(ClassPath::join(card.classPath))};
    QJsonArray notes;
    // Notes are not filtered through holds. Each one is expected as a pair of its date in vCard
    // form and its text.
    for (const CardNote& note : card.notes)
        notes.append(QJsonArray{NoteDate::toVCard(note.date), note.text});
    if (!notes.isEmpty())
        wanted[QStringLiteral("X-ZANVORO-NOTE")] = notes;
    wanted[QStringLiteral("UID")] = uid;
    return wanted;
}

// ASSERT inside a void helper returns only from the helper, so the calling test carries on after a
// failed write.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

// For each vCard version, the shared awkwardCards set is exported to its own .vcf with a JSON list
// of expected properties beside it. The script's "check" mode compares the two. The test also
// requires the output to report the number of cards read.
TEST(VObject, ReadsEveryPropertyOfAnExportInBothVersions) {
    const QList<CardRecord> cards = awkwardCards();
    QTemporaryDir dir;
    for (VCardVersion version : {VCardVersion::V40, VCardVersion::V30}) {
        const QString name =
            version == VCardVersion::V40 ? QStringLiteral("cards40") : QStringLiteral("cards30");
        QFile file(dir.filePath(name + QStringLiteral(".vcf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        VCardWriter writer(file, version);
        QJsonArray expected;
        for (const CardRecord& card : cards) {
            // UIDs are numbered from the count of cards already expected, so card i gets
            // CardUid::of("db", i + 1). The numbering restarts at 1 for each version's file.
            const QString uid = CardUid::of(QStringLiteral("db"), int(expected.size()) + 1);
            CardToVCard::write(writer, card, uid);
            expected.append(expectedProperties(card, uid));
        }
        // The file is closed before the script opens it.
        file.close();
        writeFile(dir.filePath(name + QStringLiteral(".json")), QJsonDocument(expected).toJson());
        const QString output = runScript(
            {QStringLiteral("check"), file.fileName(), dir.filePath(name + QStringLiteral(".json"))});
        EXPECT_TRUE(output.contains(QStringLiteral("vobject read %1 cards").arg(cards.size())))
            << output.toStdString();
    }
}

// The class path has a step that contains a slash and one that contains a comma. vobject must
// still report exactly one category rather than splitting on either character.
TEST(VObject, FindsAClassNameHoldingASlashAsOneStepOfThePath) {
    CardRecord card;
    card.name = QStringLiteral("李四");
    card.classPath = {QStringLiteral("客户"), QStringLiteral("华东/上海"), QStringLiteral("a,b")};
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("card.vcf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    {
        // The writer lives in its own block, so it is destroyed before the file is closed below.
        VCardWriter writer(file, VCardVersion::V30);
        CardToVCard::write(writer, card, CardUid::of(QStringLiteral("db"), 1));
    }
    file.close();
    // One category: the path, each name's own "/" after a backslash, which our import reads back.
    const QJsonArray expected{
        QJsonObject{{QStringLiteral("CATEGORIES"), QJsonArray{QStringLiteral("客户/华东\\/上海/a,b")}}}};
    writeFile(dir.filePath(QStringLiteral("card.json")), QJsonDocument(expected).toJson());
    // Nothing in the output is checked here; the script's zero exit is the whole pass condition.
    runScript({QStringLiteral("check"), file.fileName(), dir.filePath(QStringLiteral("card.json"))});
}

// This is the reverse direction. The script's "write" mode creates a .vcf and a JSON of the fields
// each card should import as. readAll parses the file, VCardToCard::convert maps each card to a
// record, and the fields are compared in file order.
TEST(VObject, FilesVobjectWroteImportRight) {
    QTemporaryDir dir;
    const QString vcf = dir.filePath(QStringLiteral("vobject.vcf"));
    const QString json = dir.filePath(QStringLiteral("vobject.json"));
    runScript({QStringLiteral("write"), vcf, json});
    QFile written(json);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QJsonArray expected = QJsonDocument::fromJson(written.readAll()).array();
    QFile file(vcf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<VCard> cards = readAll(file.readAll());
    ASSERT_EQ(cards.size(), expected.size());
    // This guards against both lists being empty, which would pass every field check without
    // testing anything.
    ASSERT_GT(cards.size(), 0);
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const QJsonObject want = expected[i].toObject();
        // Only the card part of the conversion result is compared.
        const CardRecord card = VCardToCard::convert(cards[i]).card;
        SCOPED_TRACE(card.name.toStdString());
        EXPECT_EQ(card.name, want[QStringLiteral("name")].toString());
        EXPECT_EQ(card.company, want[QStringLiteral("company")].toString());
        EXPECT_EQ(card.post, want[QStringLiteral("post")].toString());
        EXPECT_EQ(card.telephone, want[QStringLiteral("telephone")].toString());
        EXPECT_EQ(card.mobile, want[QStringLiteral("mobile")].toString());
        EXPECT_EQ(card.fax, want[QStringLiteral("fax")].toString());
        EXPECT_EQ(card.email, want[QStringLiteral("email")].toString());
        EXPECT_EQ(card.http, want[QStringLiteral("http")].toString());
        EXPECT_EQ(card.address, want[QStringLiteral("address")].toString());
        EXPECT_EQ(card.zip, want[QStringLiteral("zip")].toString());
        EXPECT_EQ(card.cardMemo, want[QStringLiteral("memo")].toString());
        QStringList path;
        // The JSON classPath array becomes a QStringList so it can be compared with the record's
        // path as a whole.
        for (const QJsonValue& name : want[QStringLiteral("classPath")].toArray())
            path.append(name.toString());
        EXPECT_EQ(card.classPath, path);
    }
}
