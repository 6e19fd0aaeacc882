#include "CardNumbers.h"

#include <QRegularExpression>

namespace zanvoro {
namespace {

QString digitsOf(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits.append(c);
    return digits;
}

// Area codes of three digits are 010 and 02x; all others have four.
int areaCodeLength(const QString& digits) {
    return digits.startsWith(QLatin1String("01")) || digits.startsWith(QLatin1String("02")) ? 3 : 4;
}

} // namespace

bool CardNumbers::isMobile(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^(?:\\+?86)?1[3-9]\\d{9}$"));
    return shape
        .match(digitsOf(text).prepend(text.trimmed().startsWith(QLatin1Char('+')) ? QStringLiteral("+")
                                                                                  : QString()))
        .hasMatch();
}

QString CardNumbers::mobile(const QString& line) {
    static const QRegularExpression shape(QStringLiteral(
        "(?<![\\d-])(?:\\+?\\s*86[\\s-]*)?(1[3-9]\\d)[\\s-]?(\\d{4})[\\s-]?(\\d{4})(?![\\d-])"));
    const QRegularExpressionMatch match = shape.match(line);
    if (!match.hasMatch())
        return {};
    return match.captured(1) + match.captured(2) + match.captured(3);
}

QString CardNumbers::landline(const QString& line, const std::function<bool(const QString&)>& isAreaCode) {
    // An area code (in brackets or not, after +86 or not, its 0 sometimes dropped after +86), the
    // number in one or two groups, and an extension.
    static const QRegularExpression shape(
        QStringLiteral("(?<![\\d])(?:\\+?\\s*86[\\s-]*[(（]?\\s*0?|[(（]?\\s*0)([1-9]\\d{1,2})\\s*[)）]?[\\s-"
                       "]*([2-9]\\d{2,3})"
                       "[\\s-]?(\\d{4})"
                       "(?:\\s*(?:转|分机|ext\\.?|x|-)\\s*(\\d{1,5}))?(?!\\d)"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator matches = shape.globalMatch(line);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString area = QLatin1Char('0') + match.captured(1);
        QString number = match.captured(2) + match.captured(3);
        // Digits run together: the area code is as long as its kind says.
        QString all = area + number;
        const int length = areaCodeLength(all);
        area = all.left(length);
        number = all.mid(length);
        if (number.size() < 7 || number.size() > 8)
            continue;
        if (isAreaCode && !isAreaCode(area))
            continue;
        QString result = area + QLatin1Char('-') + number;
        if (!match.captured(4).isEmpty())
            result += QStringLiteral("转") + match.captured(4);
        return result;
    }
    return {};
}

QString CardNumbers::postalCode(const QString& line) {
    static const QRegularExpression shape(QStringLiteral("(?<![\\d-])(\\d{6})(?![\\d-])"));
    const QRegularExpressionMatch match = shape.match(line);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString CardNumbers::email(const QString& line) {
    static const QRegularExpression shape(
        QStringLiteral("[A-Za-z0-9][A-Za-z0-9._%+-]*\\s?@\\s?[A-Za-z0-9-]+(?:\\s?\\.\\s?[A-Za-z0-9-]+)+"));
    const QRegularExpressionMatch match = shape.match(line);
    if (!match.hasMatch())
        return {};
    QString address = match.captured(0);
    address.remove(QLatin1Char(' '));
    // An address printed in small letters, but for capitals the engine reads for other marks: a
    // capital first letter (a small one read large; "I" there is an "l"), O and I for the digit 0
    // and the letter l ("IvqO@" for "lvq0@"), an S beside a digit before the @ for a 5 ("lihS8@"
    // for "lih58@"), and a Q before the @ (the tail of the @ read apart).
    static const QRegularExpression tailOfAt(QStringLiteral("Q(?=@)"));
    static const QRegularExpression fiveByDigit(QStringLiteral("(?:(?<=\\d)S|S(?=\\d))(?=[^@]*@)"));
    static const QRegularExpression otherCapitals(QStringLiteral("[A-HJ-NP-Z]"));
    static const QRegularExpression small(QStringLiteral("[a-z]"));
    QString rest = address.mid(1);
    rest.remove(tailOfAt);
    rest.replace(fiveByDigit, QStringLiteral("5"));
    if (!rest.contains(otherCapitals) && rest.contains(small)) {
        const QChar first = address.front();
        rest.replace(QLatin1Char('O'), QLatin1Char('0'));
        rest.replace(QLatin1Char('I'), QLatin1Char('l'));
        address = (first == QLatin1Char('I') ? QChar(u'l') : first.toLower()) + rest;
    }
    return address;
}

QString CardNumbers::web(const QString& line) {
    static const QRegularExpression shape(
        QStringLiteral(
            "(?:https?://)?(?:www\\.|[A-Za-z0-9-]+\\.)+(?:com|cn|net|org|gov|edu|biz|info|io|cc|tv|top|"
            "xyz|hk|tw|us|uk|de|jp)(?:\\.cn)?(?:/[^\\s]*)?"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator matches = shape.globalMatch(line);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype start = match.capturedStart(0);
        if (start > 0 && line.at(start - 1) == QLatin1Char('@'))
            continue; // the domain of an e-mail address
        return match.captured(0);
    }
    return {};
}

QString CardNumbers::without(const QString& line, const QString& value) {
    QString rest = line;
    if (!value.isEmpty())
        rest.remove(value);
    return rest;
}

} // namespace zanvoro
