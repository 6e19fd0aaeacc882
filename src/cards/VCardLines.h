#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <vector>

namespace zanvoro {

// The logical lines of a vCard file, read from a device a line at a time: line ends CR LF or LF,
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
    bool readPhysical(QByteArray& line);
    void append(QByteArray& to, const char* from, qsizetype size, int startLine);

    QIODevice& m_device;
    QString m_source;
    std::vector<char> m_buffer;
    QByteArray m_ahead;
    bool m_haveAhead = false;
    bool m_atStart = true;
    int m_fileLine = 0;
};

} // namespace zanvoro
