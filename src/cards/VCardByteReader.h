#pragma once

#include "VCardBytes.h"
#include "VCardCharset.h"
#include "VCardLines.h"

#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace zanvoro {

// Reads the vCards of a file one at a time into a VCardBytes, a line at a time from the device, so
// a file of any size takes little memory and a card makes no text objects. Versions 2.1, 3.0 and
// 4.0 as phones and programs write them: groups ("item1.TEL"), parameters in the old bare form and
// as TYPE lists, quoted-printable values in a named character set, base64 values (photos) passed
// over. A value without a character set is UTF-8, unless the file is not valid UTF-8: then it is
// GB18030, as older Chinese programs write. Whether the file is valid UTF-8 is looked at once,
// before the first card, where the device can seek; otherwise each value is judged by itself. A
// value that is not valid UTF-8 (quoted-printable GB2312 of a phone that names no character set) is
// GB18030 in any file.
//
// Anything that is not a vCard raises a VCardError with the file line: text outside a card,
// BEGIN:VCARD without END:VCARD, a line that is no property, an unknown character set, encoding
// or version, a broken quoted-printable sequence.
class VCardByteReader {
public:
    // `source` names the file in messages (may be empty). Once `stopped` (if given) says yes, the
    // look at the whole file before the first card ends early.
    explicit VCardByteReader(QIODevice& device, QString source = {},
                             const std::function<bool()>& stopped = {});

    // The next card into `card`; false at the end of the file. A file without any card is not a
    // vCard file.
    bool next(VCardBytes& card);

private:
    enum class DefaultCharset { Unknown, Utf8, Gb18030 };

    void readCard(VCardBytes& card, int beginLine);
    void parse(VCardBytes& card, QByteArrayView line, int lineNumber);
    void decode(VCardBytes& card, QByteArrayView bytes, const std::optional<QString>& charset,
                bool quotedPrintable, int lineNumber);
    QByteArrayView fromQuotedPrintable(QByteArrayView value, int lineNumber);
    [[noreturn]] void fail(int line, const QString& reason) const;

    QString m_source;
    VCardLines m_lines;
    VCardCharset m_charsets;
    DefaultCharset m_default = DefaultCharset::Unknown;
    bool m_sawCard = false;
    QByteArrayView m_line;
    std::string m_upper;
    QByteArray m_decoded;
};

} // namespace zanvoro
