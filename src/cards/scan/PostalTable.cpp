#include "PostalTable.h"

#include <QFile>
#include <QTextStream>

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

const PostalTable::Place* PostalTable::placeIn(const QString& address) const {
    const Place* found = nullptr;
    qsizetype foundAt = -1;
    for (const Place& place : m_places) {
        // A region's name without its last character (杭州 of 杭州市) where it has three or more.
        const QString shortName = place.name.size() >= 3 ? place.name.chopped(1) : place.name;
        qsizetype at = address.indexOf(place.name);
        if (at < 0 && place.name.endsWith(QStringLiteral("市")))
            at = address.indexOf(shortName);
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

} // namespace zanvoro
