#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <map>
#include <memory>

namespace zanvoro {

// The character sets of vCard values. GB2312 and GBK are read as GB18030, which holds both; a
// name the toolkit knows is read as it says; any other name is unknown. Decoders are made once
// per name.
class VCardCharset {
public:
    // The text of `bytes` in the character set `name` (any letter case); false for an unknown name.
    bool decode(const QString& name, QByteArrayView bytes, QString& text);

    static bool isValidUtf8(QByteArrayView bytes);
    static QString fromGb18030(QByteArrayView bytes);

private:
    std::map<QString, std::unique_ptr<QStringDecoder>> m_decoders;
};

// Whether a stream of bytes, fed in pieces, is valid UTF-8 as a whole. A line folded inside a
// character's bytes (a line end and a blank between them, as simple writers fold) does not count
// against it: unfolded, the character is whole.
class Utf8Validity {
public:
    void feed(QByteArrayView bytes);
    bool valid() const { return m_valid && m_pending == 0; }
    // Whether the bytes so far cannot begin valid UTF-8, whatever follows (a character cut off at
    // the end of a piece is not yet a fault).
    bool broken() const { return !m_valid; }

private:
    bool m_valid = true;
    int m_pending = 0;      // continuation bytes still expected
    int m_fold = 0;         // within a fold: 1 after CR, 2 after LF
    unsigned m_lowest = 0;  // the least and greatest the next continuation byte may be
    unsigned m_highest = 0; //
};

} // namespace zanvoro
