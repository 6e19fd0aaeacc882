/*
 * Splits a person's name into family and given parts and joins them back, using one shared table
 * of two-character compound surnames. split() works on text and picks Chinese or Latin rules by
 * the script of the first character. splitChinese() reaches the same cut straight from UTF-8 bytes
 * for names made only of common-block characters. join() puts the parts back in the order the
 * script calls for.
 */
#include "PersonName.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringView>

namespace zanvoro {
namespace {

// Compound surnames, in simplified and traditional forms.
const QSet<QString>& compoundSurnames() {
    // Built once from the space-separated list, so a name listed in both forms is stored once in
    // the set.
    static const QSet<QString> names = [] {
        const QString list = QStringLiteral(
            "欧阳 太史 端木 上官 司马 东方 独孤 南宫 万俟 闻人 夏侯 诸葛 尉迟 公羊 赫连 澹台 皇甫 宗政 濮阳 "
            "公冶 太叔 申屠 公孙 慕容 仲孙 钟离 长孙 宇文 司徒 鲜于 司空 闾丘 子车 亓官 司寇 巫马 公西 颛孙 "
            "壤驷 公良 漆雕 乐正 宰父 谷梁 拓跋 夹谷 轩辕 令狐 段干 百里 呼延 东郭 南门 羊舌 微生 公户 公玉 "
            "公仪 梁丘 公仲 公上 公门 公山 公坚 左丘 公伯 西门 公祖 第五 公乘 贯丘 公皙 南荣 东里 东宫 仲长 "
            "子书 子桑 即墨 达奚 褚师 "
            "歐陽 司馬 東方 獨孤 南宮 聞人 諸葛 尉遲 赫連 濮陽 公孫 鍾離 長孫 鮮於 閭丘 顓孫 壤駟 漆雕 樂正 "
            "穀梁 軒轅 東郭 南門 微生 梁丘 公門 左丘 西門 貫丘 東里 東宮 仲長 子書 即墨 達奚 褚師");
        QSet<QString> set;
        for (const QString& name : list.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            set.insert(name);
        return set;
    }();
    return names;
}

bool isHan(QStringView text) {
    // True when any character is Han, so in join() a name with mixed scripts counts as Chinese.
    for (const char32_t c : text.toUcs4())
        if (QChar::script(c) == QChar::Script_Han)
            return true;
    return false;
}

// The length in UTF-16 units of the first `count` characters of `text`.
qsizetype lengthOfCharacters(QStringView text, int count) {
    qsizetype i = 0;
    for (int n = 0; n < count && i < text.size(); ++n)
        i += text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return i;
}

} // namespace

bool PersonName::isCompoundSurname(QStringView text) {
    return text.size() == 2 && compoundSurnames().contains(text.toString());
}

PersonName PersonName::split(const QString& name) {
    const QString whole = name.trimmed();
    if (whole.isEmpty())
        return {};
    const QStringView view(whole);
    // Only the first character decides which rules apply, and a surrogate pair there is taken
    // whole.
    if (isHan(view.first(lengthOfCharacters(view, 1)))) {
        // A foreign name written in Chinese characters keeps its own order: 约翰·史密斯.
        static const QRegularExpression dots(QStringLiteral("[·•・]"));
        const qsizetype dot = whole.lastIndexOf(dots);
        // A dot that is first or last does not split. 约翰·史密斯 gives family 史密斯 and given 约翰.
        if (dot > 0 && dot + 1 < whole.size())
            return {whole.mid(dot + 1), whole.left(dot)};
        const qsizetype space = whole.indexOf(QLatin1Char(' '));
        // Here the part before the first space is the family name, the reverse of the Latin rule
        // below.
        if (space > 0)
            return {whole.left(space), whole.mid(space + 1).trimmed()};
        const qsizetype two = lengthOfCharacters(view, 2);
        // A compound surname is cut only when something follows it: 欧阳修 gives 欧阳 and 修, while 欧阳
        // alone gives 欧 and 阳.
        const qsizetype cut = whole.size() > two && compoundSurnames().contains(whole.left(two))
                                  ? two
                                  : lengthOfCharacters(view, 1);
        return {whole.left(cut), whole.mid(cut)};
    }
    const qsizetype space = whole.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return {whole, QString()};
    // Example: "John Smith" gives family Smith and given John.
    return {whole.mid(space + 1), whole.left(space).trimmed()};
}

bool PersonName::splitChinese(QByteArrayView utf8, qsizetype& familyBytes) {
    // Three bytes a character, each of U+4E00 to U+9FFF (lead bytes E4 to E9): no blank, no dot,
    // nothing to trim.
    if (utf8.isEmpty() || utf8.size() % 3 != 0)
        return false;
    for (qsizetype i = 0; i < utf8.size(); i += 3) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0xE4 || lead > 0xE9 || (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) != 0x80 ||
            (static_cast<unsigned char>(utf8[i + 2]) & 0xC0) != 0x80)
            return false;
    }
    // Decodes the first three-byte sequence to its code point. The lead-byte range also admits
    // some code points outside the Han script, and those go back to split().
    const auto first = char32_t(((static_cast<unsigned char>(utf8[0]) & 0x0F) << 12) |
                                ((static_cast<unsigned char>(utf8[1]) & 0x3F) << 6) |
                                (static_cast<unsigned char>(utf8[2]) & 0x3F));
    if (QChar::script(first) != QChar::Script_Han)
        return false;
    static const QSet<QByteArray> compound = [] {
        QSet<QByteArray> set;
        for (const QString& name : compoundSurnames())
            set.insert(name.toUtf8());
        return set;
    }();
    // This follows split(): six bytes (two characters) only when more than six bytes are there and
    // they form a compound surname, otherwise three.
    familyBytes = utf8.size() > 6 && compound.contains(utf8.first(6).toByteArray()) ? 6 : 3;
    return true;
}

QString PersonName::join(const QString& family, const QString& given) {
    // A Han character in either part joins them with nothing between.
    if (isHan(family) || isHan(given))
        return family + given;
    // With one part empty the other is returned alone, with no stray space.
    if (family.isEmpty() || given.isEmpty())
        return family + given;
    return given + QLatin1Char(' ') + family;
}

} // namespace zanvoro
