#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace zanvoro {

// The program's own postal and area code table (the rows a new card database is given): which area
// codes exist, and the area code and postal codes of the places an address names.
class PostalTable {
public:
    // The table the program carries.
    static const PostalTable& builtIn();

    struct Place {
        QString name;     // 杭州市, 西湖区
        QString province; // 浙江
        QString zip;
        QString areaCode;
    };

    bool isAreaCode(const QString& code) const;
    // The place an address names, the longest name found in it first ("杭州市西湖区" names 西湖区
    // of 杭州市's area code); none when it names no place of the table.
    const Place* placeIn(const QString& address) const;
    // Whether a postal code fits an address: the address names no place, or a place whose postal
    // codes begin with the same two digits (the province's).
    bool fits(const QString& zip, const QString& address) const;
    // The address with the name of the place it starts with mended where one of its characters was
    // misread (疗中市 for 阆中市): to the one place of the table whose name differs there alone and
    // whose postal code (its first four digits) or area code the card also gives; as it was where
    // it starts with a place of the table, or no place or more than one fits.
    QString mendedPlace(const QString& address, const QString& zip, const QString& areaCode) const;

private:
    QList<Place> m_places;
    QHash<QString, int> m_areaCodes; // area code: places with it
};

} // namespace zanvoro
