#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace zanvoro {

// The logical lines of a vCard file, read from a device a block at a time: line ends CR LF or LF,
// a UTF-8 byte-order mark at the start dropped, a line that starts with a space or a tab joined to
// the one before (without that first blank), and a quoted-printable line that ends in "=" (a soft
// line break) joined to the next line. Each logical line comes with the number of the file line it
// began on.
class VCardLines {
public:
    // A logical line longer than this is refused: nothing a card holds comes near it, and memory
    // stays bounded whatever the file.
    static constexpr qsizetype kMaxLine = 32 * 1024 * 1024;

    VCardLines(QIODevice& device, QString source);

    // The next logical line, false at the end of the file. Raises VCardError on a line too long
    // and on a read error.
    bool next(QByteArray& line, int& lineNumber);
    // The number of the last file line read.
    int fileLine() const { return m_fileLine; }

private:
    // The next physical line without its line end, left unread; false at the end of the file.
    bool peek(QByteArrayView& line);
    // Passes over the line peek gave.
    void take();
    bool fill();
    void append(QByteArray& to, QByteArrayView from, int startLine);

    QIODevice& m_device;
    QString m_source;
    QByteArray m_buffer;
    qsizetype m_begin = 0; // the unread bytes of m_buffer
    qsizetype m_end = 0;
    qsizetype m_taken = 0; // the length of the peeked line with its line end
    bool m_atEnd = false;
    bool m_atStart = true;
    int m_fileLine = 0;
};

} // namespace zanvoro
