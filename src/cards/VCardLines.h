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
// began on. A line that needs no joining is given as it lies in the read buffer, without a copy.
class VCardLines {
public:
    // A logical line longer than this is refused: nothing a card holds comes near it, and memory
    // stays bounded whatever the file.
    static constexpr qsizetype kMaxLine = 32 * 1024 * 1024;

    VCardLines(QIODevice& device, QString source);

    // The next logical line, false at the end of the file; the line stays valid until the next
    // call. Raises VCardError on a line too long and on a read error.
    bool next(QByteArrayView& line, int& lineNumber);
    // The number of the last file line read.
    int fileLine() const { return m_fileLine; }

private:
    // The next physical line without its line end, left unread; false at the end of the file.
    bool peek(QByteArrayView& line);
    // Passes over the line peek gave.
    void take();
    bool fill();
    void append(QByteArrayView from, int startLine);
    QByteArrayView held() const { return {m_buffer.constData() + m_heldAt, m_heldSize}; }

    QIODevice& m_device;
    QString m_source;
    QByteArray m_buffer;
    qsizetype m_begin = 0; // the unread bytes of m_buffer
    qsizetype m_end = 0;
    qsizetype m_taken = 0;    // the length of the peeked line with its line end (0: none peeked)
    qsizetype m_peekedAt = 0; // the peeked line without its line end, from m_begin
    qsizetype m_peekedSize = 0;
    // The line being given, while it is one physical line: where it lies in m_buffer (kept there
    // when more is read), or -1 once it has been copied into m_joined to be joined.
    qsizetype m_heldAt = -1;
    qsizetype m_heldSize = 0;
    QByteArray m_joined;
    bool m_atEnd = false;
    bool m_atStart = true;
    int m_fileLine = 0;
};

} // namespace zanvoro
