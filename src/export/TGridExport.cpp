/*
 * Drives the export and buffers its bytes. WriteToFile checks the grid, opens a save file and runs
 * WriteGrid, which calls the format's steps in order. Those steps send bytes through WriteBytes
 * and WriteText into one buffer. Flush empties that buffer into the device once 64 KiB have
 * gathered. Text is copied straight into the buffer when it is ASCII and encoded as GB18030
 * otherwise.
 */
#include "TGridExport.h"

#include "AppError.h"
#include "ExportRowSource.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace zanvoro {
namespace {

// Writes flush as soon as this many bytes are gathered, so fewer are held between writes. The
// buffer is twice this size, so a following piece of up to this size still fits without Reserve
// flushing or growing it.
constexpr qsizetype kFlushBytes = 64 * 1024;

QString fullPath(const QString& fileName) {
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

bool isAscii(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

TGridExport::TGridExport()
    : m_buffer(2 * kFlushBytes, Qt::Uninitialized) {}

TGridExport::~TGridExport() = default;

void TGridExport::Attach(const GridDescription& grid, ExportRowSource& rows) {
    m_grid = &grid;
    m_rows = &rows;
}

void TGridExport::CheckGrid() const {}
void TGridExport::BeginDocument() {}
void TGridExport::EndDocument() {}
void TGridExport::WriteTitleRow(const QList<GridDescription::Column>&) {}
void TGridExport::WriteCell(int, const TColCellParams&) {}

void TGridExport::WriteRecordRow(const QList<GridDescription::Column>& columns) {
    for (int i = 0; i < columns.size(); ++i) {
        const GridDescription::Column& column = columns.at(i);
        CellParams.Font = column.font;
        CellParams.Background = column.colour;
        CellParams.Alignment = column.alignment;
        CellParams.Text = Rows().text(i);
        WriteCell(i, CellParams);
    }
}

void TGridExport::WriteGrid(QIODevice& stream) {
    m_stream = &stream;
    m_used = 0;
    // The columns are copied once per export, and the format steps work from this copy.
    Columns = Grid().columns;
    try {
        BeginDocument();
        if (Grid().showTitles)
            WriteTitleRow(Columns);
        while (Rows().nextRow())
            WriteRecordRow(Columns);
    } catch (...) {
        // What was written so far goes out; the document is not finished.
        m_stream->write(m_buffer.constData(), m_used);
        m_used = 0;
        m_stream = nullptr;
        throw;
    }
    EndDocument();
    Flush();
    m_stream = nullptr;
}

void TGridExport::WriteToFile(const QString& fileName) {
    CheckGrid();
    QSaveFile file(fileName);
    // Unbuffered: the writer gathers its own blocks, and each failing write reports the system's
    // own cause (a full disk says so) rather than a buffer's.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw AppError(QStringLiteral("Cannot create file \"") + fullPath(fileName) + QStringLiteral("\". ") +
                       file.errorString());
    // Kept only for WriteFailure's messages, so a direct WriteGrid on a stream names no file.
    m_fileName = fileName;
    WriteGrid(file); // an error leaves the temporary file to be discarded
    if (!file.commit())
        throw AppError(WriteFailure(file.errorString()));
}

char* TGridExport::Reserve(qsizetype bytes) {
    // Example: with 100000 of 131072 bytes used, a request for 40000 flushes first and then fits.
    // Only a request larger than the whole buffer makes it grow.
    if (m_used + bytes > m_buffer.size()) {
        Flush();
        if (bytes > m_buffer.size())
            m_buffer.resize(bytes);
    }
    return m_buffer.data() + m_used;
}

void TGridExport::WriteBytes(QByteArrayView bytes) {
    std::copy(bytes.begin(), bytes.end(), Reserve(bytes.size()));
    m_used += bytes.size();
    if (m_used >= kFlushBytes)
        Flush();
}

void TGridExport::WriteText(QStringView text) {
    // Reserves four bytes per UTF-16 unit, the most the encoder needs. The returned end pointer
    // then gives the bytes actually written.
    char* out = Reserve(Gb18030Encoder::requiredSpace(text.size()));
    // An ASCII text is copied one byte per unit; these are the same bytes GB18030 gives it.
    char* end = isAscii(text) ? std::transform(text.cbegin(), text.cend(), out,
                                               [](QChar c) { return static_cast<char>(c.unicode()); })
                              : m_encoder.appendToBuffer(out, text);
    m_used = end - m_buffer.constData();
    if (m_used >= kFlushBytes)
        Flush();
}

// Makes the same choice between ASCII copy and encoder as WriteText, but returns the bytes instead
// of buffering them.
QByteArray TGridExport::Encoded(QStringView text) {
    if (isAscii(text)) {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        std::transform(text.cbegin(), text.cend(), bytes.begin(),
                       [](QChar c) { return static_cast<char>(c.unicode()); });
        return bytes;
    }
    return m_encoder.encode(text);
}

void TGridExport::Flush() {
    if (m_used == 0)
        return;
    // A write that takes only part of the bytes (the disk filled up on the way) says nothing of
    // why; the next one, for the rest, fails with the cause.
    for (qsizetype written = 0; written < m_used;) {
        const qint64 step = m_stream->write(m_buffer.constData() + written, m_used - written);
        // A write that fails or takes nothing stops the export with the device's own reason.
        if (step <= 0)
            throw AppError(WriteFailure(m_stream->errorString()));
        written += step;
    }
    m_used = 0;
}

QString TGridExport::WriteFailure(const QString& reason) const {
    // WriteToFile sets the file name; without it the message names no file.
    if (m_fileName.isEmpty())
        return QStringLiteral("Cannot write the export. ") + reason;
    return QStringLiteral("Cannot write file \"") + fullPath(m_fileName) + QStringLiteral("\". ") + reason;
}

} // namespace zanvoro
