/*
 * Builds match keys from raw UTF-8 card fields as a pair of seeded hashes over a normalised text.
 * Plain text (ASCII and common Chinese characters) is normalised byte by byte; any other text is
 * decoded and passed to ContactKey or CardUid. Each builder reuses a thread_local string, so calls
 * on one thread share its storage.
 */
#include "MatchKey.h"

#include "CardToVCard.h"
#include "CardUid.h"
#include "ContactKey.h"
#include "Utf8Text.h"
#include "VCardCharset.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <string>

namespace zanvoro {
namespace {

constexpr std::size_t kFirstSeed = 0x5a616e766f726f31u;
constexpr std::size_t kSecondSeed = 0x4d617463684b6579u;
constexpr QByteArrayView kNone("\xE6\x97\xA0"); // 无

// Whether every character is ASCII or a common Chinese character (U+4E00 to U+9FFF), all of which
// are their own compatibility forms: such text needs no folding, and is valid UTF-8.
bool isPlain(QByteArrayView utf8) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(utf8[i]); };
    for (qsizetype i = 0; i < utf8.size();) {
        const unsigned b = byte(i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes 0xE4 to 0xE9 start three-byte forms. With 0xE4 the second byte must be at
        // least 0xB8, as E4 B8 80 is U+4E00, and E9 BF BF is U+9FFF. A sequence cut short at the
        // end fails.
        if (b < 0xE4 || b > 0xE9 || i + 2 >= utf8.size())
            return false;
        const unsigned second = byte(i + 1);
        const unsigned third = byte(i + 2);
        if (second < (b == 0xE4 ? 0xB8u : 0x80u) || second > 0xBF || third < 0x80 || third > 0xBF)
            return false;
        i += 3;
    }
    return true;
}

bool isAsciiSpace(char c) {
    // The space plus tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A value holds a key when it is not blank and not "无" (both after trimming).
bool holdsPlain(QByteArrayView trimmed) {
    return !trimmed.isEmpty() && trimmed != kNone;
}

void append(std::string& to, QByteArrayView bytes) {
    to.append(bytes.data(), std::size_t(bytes.size()));
}

void appendUtf8(std::string& to, const QString& text) {
    append(to, text.toUtf8());
}

// ContactKey::name into `out`; false for none.
bool nameText(QByteArrayView utf8, std::string& out) {
    out.clear();
    if (!isPlain(utf8)) {
        appendUtf8(out, ContactKey::name(QString::fromUtf8(utf8)));
        return !out.empty();
    }
    if (!holdsPlain(Utf8Text::trimmed(utf8)))
        return false;
    // Every ASCII blank is dropped, inner ones too, and letters are lowered: "Li  Ming" gives
    // "liming".
    for (const char c : utf8)
        if (!isAsciiSpace(c))
            out += lower(c);
    return true;
}

// ContactKey::phone appended to `out`; false for none.
bool phoneText(QByteArrayView utf8, std::string& out) {
    if (!isPlain(utf8)) {
        const QString digits = ContactKey::phone(QString::fromUtf8(utf8));
        appendUtf8(out, digits);
        return !digits.isEmpty();
    }
    QByteArrayView number = Utf8Text::trimmed(utf8);
    if (!holdsPlain(number))
        return false;
    // The prefix is cut after trimming and after the "无" test. Example: "+86 010-1234" keeps the
    // digits 0101234 and drops the first digit because it is 0, leaving "101234". Only the first
    // digit can be dropped, so "0010" gives "010".
    if (number.startsWith("+86"))
        number = number.sliced(3);
    else if (number.startsWith("0086"))
        number = number.sliced(4);
    bool any = false;
    bool leading = true;
    for (const char c : number) {
        if (c < '0' || c > '9')
            continue;
        if (leading && c == '0') {
            leading = false;
            continue;
        }
        leading = false;
        out += c;
        any = true;
    }
    return any;
}

// ContactKey::email appended to `out`; false for none.
bool emailText(QByteArrayView utf8, std::string& out) {
    if (!isPlain(utf8)) {
        const QString address = ContactKey::email(QString::fromUtf8(utf8));
        appendUtf8(out, address);
        return !address.isEmpty();
    }
    const QByteArrayView address = Utf8Text::trimmed(utf8);
    if (!holdsPlain(address))
        return false;
    for (const char c : address)
        out += lower(c);
    return true;
}

} // namespace

MatchKey MatchKey::of(QByteArrayView text) {
    return {qHash(text, kFirstSeed), qHash(text, kSecondSeed)};
}

MatchKey MatchKey::name(QByteArrayView utf8) {
    thread_local std::string text;
    return nameText(utf8, text) ? of(QByteArrayView(text.data(), qsizetype(text.size()))) : MatchKey{};
}

void MatchKey::contacts(QByteArrayView name, QByteArrayView telephone, QByteArrayView mobile,
                        QByteArrayView email, std::vector<MatchKey>& keys) {
    keys.clear();
    thread_local std::string who;
    thread_local std::string key;
    if (!nameText(name, who))
        return;
    const auto add = [&](QByteArrayView kind, QByteArrayView value,
                         bool (*text)(QByteArrayView, std::string&)) {
        // Each key restarts from the name, so a value that gives no text leaves nothing behind.
        // The telephone and mobile share "tel:", and the loop below skips a key already made, such
        // as one number in both fields.
        key = who;
        key += '\x1F';
        append(key, kind);
        if (!text(value, key))
            return;
        const MatchKey made = of(QByteArrayView(key.data(), qsizetype(key.size())));
        for (const MatchKey& known : keys)
            if (known == made)
                return;
        keys.push_back(made);
    };
    add("tel:", telephone, phoneText);
    add("tel:", mobile, phoneText);
    add("mail:", email, emailText);
}

MatchKey MatchKey::same(const std::array<QByteArrayView, 11>& fields) {
    thread_local std::string text;
    text.clear();
    // A separator goes between every pair of fields, empty ones too, so each value keeps its
    // position and moving text between fields changes the key.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += '\x1F';
        if (!CardToVCard::holds(fields[i]))
            continue;
        const QByteArrayView field = fields[i];
        if (!field.contains('\r')) {
            append(text, field);
            continue;
        }
        // Only a carriage return directly before a line feed is dropped, so CRLF and LF line ends
        // compare alike, while a lone carriage return stays.
        for (qsizetype at = 0; at < field.size(); ++at)
            if (!(field[at] == '\r' && at + 1 < field.size() && field[at + 1] == '\n'))
                text += field[at];
    }
    return of(QByteArrayView(text.data(), qsizetype(text.size())));
}

MatchKey MatchKey::uid(QByteArrayView utf8) {
    thread_local std::string text;
    text.clear();
    if (!Utf8Text::isAscii(utf8)) {
        appendUtf8(text, CardUid::normalised(QString::fromUtf8(utf8)));
    } else {
        // ASCII UIDs are trimmed and lowered, then lose a "urn:uuid:" prefix: "URN:UUID:AB" gives
        // "ab".
        for (const char c : QByteArrayView(utf8).trimmed())
            text += lower(c);
        if (text.starts_with("urn:uuid:"))
            text.erase(0, 9);
    }
    // A UID that normalises to nothing gives the default key, as a missing name does.
    return text.empty() ? MatchKey{} : of(QByteArrayView(text.data(), qsizetype(text.size())));
}

} // namespace zanvoro
