/*
 * Builds the tables of a Windows card database as column lists and row values, then writes them to
 * a Jet file through JetFileWriter. Helpers in the anonymous namespace define each table with the
 * name spellings given here and fill in fixed rows. sample() and generated() return the six tables
 * in the order cards, notes, classes, user, backup log and postal codes, and the conversion tests
 * rely on that order to pair them with the converted tables. write() adds the tables in list order
 * under one password.
 */
#include "V20JetFile.h"

#include "JetFileWriter.h"

#include <QDateTime>

namespace zanvoro::test {
namespace {

// Names are read as UTF-8 so the Chinese column names of Zip are kept.
QList<JetColumn> columns(std::initializer_list<std::pair<const char*, JetType>> list) {
    QList<JetColumn> result;
    for (const auto& [name, type] : list)
        result.append({QString::fromUtf8(name), type});
    return result;
}

// The columns follow the value order of card(), and the rows are left for the caller.
V20Table cardTable() {
    return {QStringLiteral("NameCard"),
            columns({{"ID", JetType::Integer},
                     {"NAME", JetType::Text},
                     {"Company", JetType::Text},
                     {"post", JetType::Text},
                     {"Telephone", JetType::Text},
                     {"Address", JetType::Text},
                     {"ZIP", JetType::Text},
                     {"Email", JetType::Text},
                     {"Http", JetType::Text},
                     {"Fax", JetType::Text},
                     {"Mobile", JetType::Text},
                     {"class", JetType::Integer},
                     {"ClassName", JetType::Text},
                     {"CardMemo", JetType::Memo}}),
            {}};
}

V20Table noteTable() {
    return {
        QStringLiteral("notecard"),
        columns(
            {{"card_id", JetType::Integer}, {"Note_Date", JetType::DateTime}, {"Note_Txt", JetType::Text}}),
        {}};
}

// PID points at a parent class. Class 2 lies under class 1, and classes 1 and 3 sit at the top
// under 0.
V20Table classTable() {
    return {
        QStringLiteral("ClassSet"),
        columns({{"ID", JetType::Integer}, {"PID", JetType::Integer}, {"Name", JetType::Text}}),
        {{1, 0, QStringLiteral("客户")}, {2, 1, QStringLiteral("北京客户")}, {3, 0, QStringLiteral("朋友")}}};
}

V20Table userTable(const QString& password, bool firstRun) {
    return {QStringLiteral("UserName"),
            columns({{"PasswordChk", JetType::Text}, {"Regchk", JetType::Boolean}}),
            {{password, firstRun}}};
}

// The third row has a null region and code but an empty phone code, so null and empty text are
// told apart.
V20Table zipTable() {
    return {QStringLiteral("Zip"),
            columns({{"ID", JetType::Integer},
                     {"地区名称", JetType::Text},
                     {"所属", JetType::Text},
                     {"邮政编码", JetType::Text},
                     {"电话区号", JetType::Text}}),
            {{1, QStringLiteral("东城区"), QStringLiteral("北京"), QStringLiteral("100010"),
              QStringLiteral("010")},
             {2, QStringLiteral("浦东新区"), QStringLiteral("上海"), QStringLiteral("200120"),
              QStringLiteral("021")},
             {3, QStringLiteral("无名"), QVariant(), QVariant(), QString()}}};
}

// Numbers are padded to four digits: id 7 gives 010-65120007 and 13912340007. A five-digit id
// keeps all five digits, since arg pads but never cuts.
QVariantList card(int id, const QString& name, int classId, const QString& className, const QVariant& memo) {
    return {id,
            name,
            QStringLiteral("华星贸易有限公司"),
            QStringLiteral("经理"),
            QStringLiteral("010-6512%1").arg(id, 4, 10, QLatin1Char('0')),
            QStringLiteral("北京市东城区长安街%1号").arg(id),
            QStringLiteral("100010"),
            QStringLiteral("card%1@example.com").arg(id),
            QStringLiteral("无"),
            QStringLiteral("无"),
            QStringLiteral("1391234%1").arg(id, 4, 10, QLatin1Char('0')),
            classId,
            className,
            memo};
}

} // namespace

QList<V20Table> V20JetFile::sample() {
    V20Table cards = cardTable();
    // Card 2's memo is 600 repetitions of four characters, 2400 in all. Card 7 is in class 0 and
    // has no memo.
    cards.rows = {card(1, QStringLiteral("张三"), 2, QStringLiteral("北京客户"), QStringLiteral("老客户")),
                  card(2, QStringLiteral("李四"), 3, QStringLiteral("朋友"),
                       QString(QStringLiteral("长备注。")).repeated(600)),
                  card(7, QStringLiteral("Wang Wu"), 0, QStringLiteral("所有名片"), QVariant())};
    cards.rows[2][2] = QVariant(); // no company at all
    cards.rows[2][3] = QString();  // an empty title
    V20Table notes = noteTable();
    // Card 1 has a note dated 1899-12-30 at midnight with no text, and card 7 has one with no
    // date. Card 99 has no card row but still has a note.
    notes.rows = {{1, QDateTime(QDate(2006, 2, 3), QTime(8, 0)), QStringLiteral("初次见面")},
                  {1, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QVariant()},
                  {7, QVariant(), QStringLiteral("no date")},
                  {99, QDateTime(QDate(2010, 12, 31), QTime(23, 59, 59)), QStringLiteral("名片已删除")}};
    // The backup date is stored as text, not as a date column.
    V20Table backups = {QStringLiteral("BackDate"),
                        columns({{"backdate", JetType::Text}, {"BackDir", JetType::Text}}),
                        {{QStringLiteral("2008-5-6 14:03:22"), QStringLiteral("D:\\备份\\名片.KX")}}};
    return {cards, notes, classTable(), userTable(QStringLiteral("旧密码"), false), backups, zipTable()};
}

// Class ids cycle with id % 4: id 1 is class 1 with the first name, and id 4 is class 0 with the
// name sample() gives class 0.
QList<V20Table> V20JetFile::generated(int count) {
    V20Table cards = cardTable();
    V20Table notes = noteTable();
    const QStringList classNames = {QStringLiteral("客户"), QStringLiteral("北京客户"),
                                    QStringLiteral("朋友")};
    for (int id = 1; id <= count; ++id) {
        const int classId = id % 4;
        cards.rows.append(card(id, QStringLiteral("名片%1").arg(id), classId,
                               classId == 0 ? QStringLiteral("所有名片") : classNames[classId - 1],
                               QStringLiteral("备注 %1").arg(id)));
        // Dates repeat every 3000 ids, so id 3001 is dated 2005-01-02 like id 1.
        notes.rows.append({id, QDateTime(QDate(2005, 1, 1).addDays(id % 3000), QTime(9, 30)),
                           QStringLiteral("记事 %1").arg(id)});
    }
    // This backup log has no rows, and its first column is spelled BackDate rather than backdate.
    V20Table backups = {
        QStringLiteral("BackDate"), columns({{"BackDate", JetType::Text}, {"BackDir", JetType::Text}}), {}};
    return {cards, notes, classTable(), userTable(QStringLiteral("secret"), false), backups, zipTable()};
}

void V20JetFile::write(const QString& path, const QList<V20Table>& tables, const QString& password) {
    // Only a null password falls back to the Windows one. The default argument is null, but
    // QString("") is empty and not null, so it writes a file with no password.
    JetFileWriter writer(password.isNull() ? windowsPassword() : password);
    for (const V20Table& table : tables)
        writer.addTable(table.name, table.columns, table.rows);
    writer.write(path);
}

} // namespace zanvoro::test
