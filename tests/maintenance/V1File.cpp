/*
 * Builds a V1.0 card database for the upgrade tests and writes it as a Jet file. The constructor
 * sets the password from V1Upgrade and the two column lists. card() and note() make rows whose
 * values follow those lists position by position, so a test can change any column, row or table
 * name in the public fields and then call write(). dropColumn() finds a position through column()
 * and removes it from the column list and from every row together, which keeps values and columns
 * aligned.
 */
#include "V1File.h"

#include "JetFileWriter.h"
#include "V1Upgrade.h"

namespace zanvoro::test {

V1File::V1File()
    : password(V1Upgrade::password()) {
    // Tests index rows by these positions (0 ID, 4 Telphone, 11 CardMemo), so card() must give its
    // values in the same order.
    cardColumns = {{QStringLiteral("ID"), JetType::Integer},    {QStringLiteral("Name"), JetType::Text},
                   {QStringLiteral("Company"), JetType::Text},  {QStringLiteral("Post"), JetType::Text},
                   {QStringLiteral("Telphone"), JetType::Text}, {QStringLiteral("Address"), JetType::Text},
                   {QStringLiteral("Zip"), JetType::Text},      {QStringLiteral("Email"), JetType::Text},
                   {QStringLiteral("Http"), JetType::Text},     {QStringLiteral("Fax"), JetType::Text},
                   {QStringLiteral("Mobile"), JetType::Text},   {QStringLiteral("CardMemo"), JetType::Memo}};
    noteColumns = {{QStringLiteral("Note_date"), JetType::DateTime},
                   {QStringLiteral("Note_Txt"), JetType::Text},
                   {QStringLiteral("Card_ID"), JetType::Integer}};
}

QVariantList V1File::card(int id, const QString& name) {
    const QString n = QString::number(id);
    // Each field differs from card to card. For id 7, Zip is 100007, Mobile is 13900000007 and Fax
    // is 010-97, and the memo holds a line break.
    const QStringList text = {name,
                              name + QStringLiteral("公司"),
                              QStringLiteral("经理"),
                              QStringLiteral("010-") + n,
                              QStringLiteral("北京市") + n + QStringLiteral("号"),
                              QStringLiteral("100") + n.rightJustified(3, QLatin1Char('0')),
                              QStringLiteral("user") + n + QStringLiteral("@example.com"),
                              QStringLiteral("http://example.com/") + n,
                              QStringLiteral("010-9") + n,
                              QStringLiteral("139") + n.rightJustified(8, QLatin1Char('0')),
                              QStringLiteral("备注 ") + name + QStringLiteral("\n第二行")};
    // The number comes first to match the Integer ID column, and the eleven texts follow in column
    // order.
    QVariantList row = {qlonglong(id)};
    for (const QString& value : text)
        row.append(value);
    return row;
}

// cardId is a QVariant so a test can give a number, a text or a null.
QVariantList V1File::note(const QDateTime& date, const QString& text, const QVariant& cardId) {
    return {date, text, cardId};
}

// Only "Card" selects the card columns, and any other table name searches the note columns. Names
// must match exactly, and -1 comes back when none does.
int V1File::column(const QString& table, const QString& name) const {
    const QList<JetColumn>& columns = table == QLatin1String("Card") ? cardColumns : noteColumns;
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).name == name)
            return static_cast<int>(i);
    return -1;
}

void V1File::dropColumn(const QString& table, const QString& name) {
    const int at = column(table, name);
    const bool card = table == QLatin1String("Card");
    (card ? cardColumns : noteColumns).removeAt(at);
    for (QVariantList& row : card ? cards : notes)
        row.removeAt(at);
}

void V1File::write(const QString& path) const {
    JetFileWriter writer(password);
    if (!cardTable.isEmpty())
        writer.addTable(cardTable, cardColumns, cards);
    if (!noteTable.isEmpty())
        writer.addTable(noteTable, noteColumns, notes);
    writer.write(path);
}

} // namespace zanvoro::test
