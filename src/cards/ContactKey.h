#pragma once

#include "CardRecord.h"

#include <QString>
#include <QStringList>

namespace zanvoro {

// What makes two cards the same person: the same name and the same telephone number (office or
// mobile, either way round) or the same e-mail address, each compared in a normal form. Full-width
// letters and digits count as their ASCII forms; a name ignores blanks and letter case; a number
// keeps only its digits, less a leading +86 or 0086 and then a trunk 0 (010-62345678 and
// +86 10 6234 5678 are one number); an address ignores letter case. "无" and empty fields give no
// key.
class ContactKey {
public:
    // A text as written, full-width forms folded and outer blanks dropped; empty for no value.
    static QString text(const QString& text);
    static QString name(const QString& text);
    static QString phone(const QString& text);
    static QString email(const QString& text);

    // The card's keys: one for each number and address it holds, each with its name. Two cards
    // are the same person when they share a key.
    static QStringList keys(const CardRecord& card);
};

} // namespace zanvoro
