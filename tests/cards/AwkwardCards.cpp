/*
 * Builds the shared list of hard-to-store cards that the import and export tests use. Each card is
 * made by the local card helper, which assigns the given strings to text columns in the order
 * CardRecord::textColumns() yields them, then sets the class path and the notes.
 */
#include "AwkwardCards.h"

namespace zanvoro::test {
namespace {

CardRecord card(std::initializer_list<QString> fields, QStringList path = {}, QList<CardNote> notes = {}) {
    CardRecord c;
    auto field = fields.begin();
    // Given fewer strings than columns, the rest keep their default null value, and extra strings
    // are ignored. The 路人甲 card gives only two, so only its first two columns are set.
    for (const CardRecord::Column& column : CardRecord::textColumns())
        if (field != fields.end())
            c.*column.field = *field++;
    c.classPath = std::move(path);
    c.notes = std::move(notes);
    return c;
}

} // namespace

// In the order of the NameCard columns: Name, Company, Post, Telephone, Address, Zip, Email, Http,
// Fax, Mobile, CardMemo.
QList<CardRecord> awkwardCards() {
    // A run of separators and escape characters, reused in several fields of one card so that
    // every field has to survive them.
    const QString punctuation = QStringLiteral("a;b,c\\d;;,,\\\\");
    // The 赵六 card alternates QString() and "" so that null and empty fields are both present. The
    // Anna card repeats one character 150 times and 'm' 400 times, has an eight-level class path,
    // and has one note without a date and one without text. The last card puts "/" and "\" into
    // its company and class names.
    return {
        card({QStringLiteral("欧阳娜娜"), QStringLiteral("理工科技有限公司"), QStringLiteral("总经理"),
              QStringLiteral("010-62345678"), QStringLiteral("北京市海淀区中关村南大街5号"),
              QStringLiteral("100081"), QStringLiteral("ouyang@example.com"),
              QStringLiteral("http://www.example.com.cn/"), QStringLiteral("010-62345679"),
              QStringLiteral("13800138000"), QStringLiteral("老客户\r\n喜欢喝茶")},
             {QStringLiteral("客户"), QStringLiteral("北京客户")},
             {{QStringLiteral("2024-05-01 09:30:00"), QStringLiteral("初次拜访")},
              {QStringLiteral("2024-06-12 14:00:00"), QStringLiteral("回访")}}),
        card({QStringLiteral("𠀋𠀌先生"), QStringLiteral("𝄞音乐社"), QStringLiteral("团长😀"),
              QStringLiteral("无"), QStringLiteral("无"), QStringLiteral("无"), QStringLiteral("无"),
              QStringLiteral("无"), QStringLiteral("无"), QStringLiteral("无"),
              QStringLiteral("🀄 麻将\r\n第二行 𠀋")},
             {QStringLiteral("𠀋类")}, {{QStringLiteral("2023-01-02 03:04:05"), QStringLiteral("𠀋 记事")}}),
        card({QStringLiteral("张;三,\\"), punctuation, punctuation, punctuation,
              QStringLiteral("第一行\n第二行;,\\"), punctuation, punctuation,
              QStringLiteral("http://x.cn/?a=1;b=2,c"), punctuation, punctuation,
              QStringLiteral("备注;\r\n,\\n\r\n\r\n")},
             {QStringLiteral("a;b"), QStringLiteral("c,d"), QStringLiteral("e\\f")},
             {{QStringLiteral("2024-02-29 23:59:59"), QStringLiteral("记事;有,标点\\和\n换行")}}),
        card({QStringLiteral("王五"), QStringLiteral("无"), QStringLiteral("无"), QStringLiteral("无"),
              QStringLiteral("无"), QStringLiteral("无"), QStringLiteral("无"), QStringLiteral("无"),
              QStringLiteral("无"), QStringLiteral("无"), QStringLiteral("无")}),
        card({QStringLiteral("赵六"), QString(), QStringLiteral(""), QString(), QStringLiteral(""), QString(),
              QStringLiteral(""), QString(), QStringLiteral(""), QString(), QString()}),
        card({QStringLiteral("Anna Maria Smith"), QString(150, QChar(0x957F)), QString(), QString(),
              QString(), QStringLiteral("100080"), QString(), QString(), QString(), QString(),
              QString(400, QLatin1Char('m'))},
             {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
              QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("七"), QStringLiteral("八")},
             {{QString(), QStringLiteral("没有日期的记事")},
              {QStringLiteral("2024-05-01 09:30:00"), QString()}}),
        card({QStringLiteral("路人甲"), QStringLiteral("华东/上海分公司")},
             {QStringLiteral("客户"), QStringLiteral("华东/上海"), QStringLiteral("\\/尾\\")}),
    };
}

} // namespace zanvoro::test
