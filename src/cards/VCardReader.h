#pragma once

#include "VCard.h"
#include "VCardCharset.h"
#include "VCardLines.h"

#include <QIODevice>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zanvoro {

// Reads the vCards of a file one at a time, a line at a time from the device, so a file of any
// size takes little memory. Versions 2.1, 3.0 and 4.0 as phones and programs write them: groups
// ("item1.TEL"), parameters in the old bare form and as TYPE lists, quoted-printable values in a
// named character set, base64 values (photos) passed over. A value without a character set is
// UTF-8, unless the file is not valid UTF-8: then it is GB18030, as older Chinese programs write.
// Whether the file is valid UTF-8 is looked at once, before the first card, where the device can
// seek; otherwise each value is judged by itself. A value that is not valid UTF-8 (quoted-printable
// GB2312 of a phone that names no character set) is GB18030 in any file.
//
// Anything that is not a vCard raises a VCardError with the file line: text outside a card,
// BEGIN:VCARD without END:VCARD, a line that is no property, an unknown character set or
// encoding, a broken quoted-printable sequence.
class VCardReader {
public:
    // `source` names the file in messages (may be empty).
    explicit VCardReader(QIODevice& device, QString source = {});

    // The next card, or none at the end of the file. A file without any card is not a vCard file.
    std::optional<VCard> next();

private:
    enum class DefaultCharset { Unknown, Utf8, Gb18030 };

    VCard readCard(int beginLine);
    VCardProperty parse(const QByteArray& line, int lineNumber);
    QString decode(QByteArrayView bytes, const QString* charset, int lineNumber);
    // The text of a short name or parameter, made once and shared by every line that has it.
    QString shared(QByteArrayView utf8);
    // An ASCII name in upper case, shared; other names as the toolkit writes them in upper case.
    QString upperName(QByteArrayView utf8);
    QByteArray fromQuotedPrintable(QByteArrayView value, int lineNumber) const;
    [[noreturn]] void fail(int line, const QString& reason) const;

    QString m_source;
    VCardLines m_lines;
    VCardCharset m_charsets;
    DefaultCharset m_default = DefaultCharset::Unknown;
    bool m_sawCard = false;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_shared;
    std::string m_upper;
};

} // namespace zanvoro
