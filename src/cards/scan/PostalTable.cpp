#include "PostalTable.h"

#include "ScanText.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>

namespace zanvoro {

const PostalTable& PostalTable::builtIn() {
    static const PostalTable table = [] {
        PostalTable result;
        QFile file(QStringLiteral(":/zip.csv"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return result;
        QTextStream in(&file);
        in.setEncoding(QStringConverter::Utf8);
        in.readLine(); // the column names
        while (!in.atEnd()) {
            const QStringList cells = in.readLine().split(QLatin1Char(','));
            if (cells.size() != 4)
                continue;
            result.m_places.append({cells[0], cells[1], cells[2], cells[3]});
            ++result.m_areaCodes[cells[3]];
        }
        return result;
    }();
    return table;
}

bool PostalTable::isAreaCode(const QString& code) const {
    return m_areaCodes.contains(code);
}

namespace {

// Where a city's name without its 市 stands in an address, not where it names a street of another
// place (中山路 and 中山大道 are no 中山市, 杭州路 no 杭州市).
qsizetype shortNameAt(const QString& address, const QString& name) {
    static const QRegularExpression street(QStringLiteral("大道|大街|[路街道巷弄]"));
    for (qsizetype at = address.indexOf(name); at >= 0; at = address.indexOf(name, at + 1))
        if (!street
                 .match(address, at + name.size(), QRegularExpression::NormalMatch,
                        QRegularExpression::AnchorAtOffsetMatchOption)
                 .hasMatch())
            return at;
    return -1;
}

} // namespace

const PostalTable::Place* PostalTable::placeIn(const QString& address) const {
    const Place* found = nullptr;
    qsizetype foundAt = -1;
    for (const Place& place : m_places) {
        // A region's name without its last character (杭州 of 杭州市) where it has three or more.
        const QString shortName = place.name.size() >= 3 ? place.name.chopped(1) : place.name;
        qsizetype at = address.indexOf(place.name);
        if (at < 0 && place.name.endsWith(QStringLiteral("市")))
            at = shortNameAt(address, shortName);
        if (at < 0)
            continue;
        // The first place named (the city before its district), the longer name where two start
        // at the same place.
        if (!found || at < foundAt || (at == foundAt && place.name.size() > found->name.size())) {
            found = &place;
            foundAt = at;
        }
    }
    return found;
}

bool PostalTable::fits(const QString& zip, const QString& address) const {
    const Place* place = placeIn(address);
    return !place || place->zip.left(2) == zip.left(2);
}

QString PostalTable::mendedPlace(const QString& address, const QString& zip, const QString& areaCode) const {
    // Where a place's name starts: at the start, or after the province or city named first.
    QList<qsizetype> starts{0};
    for (const QChar end : {QChar(u'省'), QChar(u'市')})
        if (const qsizetype at = address.indexOf(end); at > 0 && at < 6)
            starts.append(at + 1);
    for (const qsizetype start : starts) {
        const QStringView rest = QStringView(address).mid(start);
        const auto named = [&rest](const Place& place) { return rest.startsWith(place.name); };
        if (std::any_of(m_places.cbegin(), m_places.cend(), named))
            continue;
        QString found;
        for (const Place& place : m_places) {
            if (place.name.size() < 2 || place.name.size() > rest.size())
                continue;
            // One character other than the last (市, 区, 县: the kind of place).
            qsizetype differs = 0;
            qsizetype at = 0;
            for (qsizetype i = 0; i < place.name.size(); ++i)
                if (rest[i] != place.name[i]) {
                    ++differs;
                    at = i;
                }
            if (differs != 1 || at == place.name.size() - 1 || !ScanText::isHan(rest[at]))
                continue;
            const bool agrees = (zip.size() == 6 && zip.left(4) == place.zip.left(4)) ||
                                (!areaCode.isEmpty() && areaCode == place.areaCode);
            if (!agrees)
                continue;
            if (!found.isEmpty() && found != place.name)
                return address; // two places fit
            found = place.name;
        }
        if (!found.isEmpty())
            return address.left(start) + found + address.mid(start + found.size());
    }
    return address;
}

} // namespace zanvoro
