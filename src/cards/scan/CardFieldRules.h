#pragma once

#include "CardRecord.h"
#include "TextLine.h"

#include <QList>
#include <functional>

namespace zanvoro {

// Fills a card's fields from the lines read off it. A line (or each labelled part of it) goes by
// its label in either language (电话/Tel/T, 手机/Mobile/M, 传真/Fax/F, 邮箱/E-mail, 网址/Web,
// 地址/Add, 邮编/P.C.), else by the shape of its value (a mobile number, a landline with its area
// code, a six-digit postal code, an e-mail or web address), else by its words (a company's, a
// title's, an address's); the name is the short line set largest that is none of these. Where a
// card has both Chinese and English, the Chinese fills the fields and the English lines that gave
// no value go to the remark, one a line.
class CardFieldRules {
public:
    // Tells a real telephone area code (with its 0), and gives the area code of the place an
    // address names (empty when it names none), so a number printed without its area code gets
    // it; any may be empty.
    struct Checks {
        std::function<bool(const QString& areaCode)> isAreaCode;
        std::function<QString(const QString& address)> areaCodeFor;
        // The address with the name of its place mended where a character of it was misread, told
        // by the postal code and area code the card gives (either may be empty).
        std::function<QString(const QString& address, const QString& zip, const QString& areaCode)>
            placeMended;
    };
    // The checks of the program's own postal and area code table.
    static Checks postalTableChecks();

    static CardRecord fill(const QList<TextLine>& lines, const Checks& checks = {});
};

} // namespace zanvoro
