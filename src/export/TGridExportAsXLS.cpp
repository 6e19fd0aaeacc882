#include "TGridExportAsXLS.h"

#include "AppError.h"
#include "ExportRowSource.h"

#include <QtEndian>
#include <cstring>

namespace zanvoro {
namespace {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kCodePage = 0x0042;
// Windows' number for the GBK code page: the texts' bytes are GBK for every character GBK has.
constexpr quint16 kGbkCodePage = 936;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kBlank = 0x0201;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kBlankFormat = 0x0017;

// Whole numbers an RK record holds: 30 bits, signed.
constexpr qint64 kRkMin = -(qint64(1) << 29);
constexpr qint64 kRkMax = (qint64(1) << 29) - 1;
// Whole numbers a double holds exactly.
constexpr qint64 kExactDouble = qint64(1) << 53;

class Bytes {
public:
    Bytes& word(quint16 value) {
        char le[2];
        qToLittleEndian(value, le);
        m_data.append(le, 2);
        return *this;
    }
    Bytes& dword(quint32 value) {
        char le[4];
        qToLittleEndian(value, le);
        m_data.append(le, 4);
        return *this;
    }
    Bytes& real(double value) {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        char le[8];
        qToLittleEndian(bits, le);
        m_data.append(le, 8);
        return *this;
    }
    Bytes& raw(QByteArrayView bytes) {
        m_data.append(bytes);
        return *this;
    }
    QByteArrayView view() const { return m_data; }

private:
    QByteArray m_data;
};

} // namespace

void TGridExportAsXLS::WriteGrid(QIODevice& stream) {
    RowNo = 0;
    ColNo = 0;
    TGridExport::WriteGrid(stream);
}

void TGridExportAsXLS::CheckGrid() const {
    const int room = kMaxRows - (Grid().showTitles ? 1 : 0);
    if (Rows().rowCount() > room)
        throw AppError(QStringLiteral("当前列表有 %1 张名片，电子表格文件最多只能保存 %2 张，没有导出。"
                                      "请先按分类或查询缩小列表，或者选择其他文件类型。")
                           .arg(Rows().rowCount())
                           .arg(room));
}

void TGridExportAsXLS::NextCell() {
    if (ColNo == Columns.size() - 1) {
        ++RowNo;
        ColNo = 0;
    } else {
        ++ColNo;
    }
}

void TGridExportAsXLS::WriteRecord(quint16 type, QByteArrayView data) {
    WriteBytes(Bytes().word(type).word(static_cast<quint16>(data.size())).raw(data).view());
}

void TGridExportAsXLS::BeginDocument() {
    WriteRecord(kBof, Bytes().word(0).word(0x0010).word(0).word(0).view());
    // Without it a reader takes the code page of its own locale.
    WriteRecord(kCodePage, Bytes().word(kGbkCodePage).view());
}

void TGridExportAsXLS::EndDocument() {
    WriteRecord(kEof, {});
}

void TGridExportAsXLS::WriteLabel(const QString& text) {
    const QByteArray bytes = Encoded(text);
    if (bytes.size() > kMaxLabelBytes)
        throw AppError(QStringLiteral("第 %1 行第 %2 列的文字有 %3 字节，电子表格的单元格最多只能保存 %4 "
                                      "字节，没有导出。")
                           .arg(RowNo + 1)
                           .arg(ColNo + 1)
                           .arg(bytes.size())
                           .arg(kMaxLabelBytes));
    WriteRecord(
        kLabel,
        Bytes().word(RowNo).word(ColNo).word(0).word(static_cast<quint16>(bytes.size())).raw(bytes).view());
    NextCell();
}

void TGridExportAsXLS::WriteNumber(double value) {
    WriteRecord(kNumber, Bytes().word(RowNo).word(ColNo).word(0).real(value).view());
    NextCell();
}

void TGridExportAsXLS::WriteRk(qint32 value) {
    const quint32 rk = (static_cast<quint32>(value) << 2) | 2u;
    WriteRecord(kRk, Bytes().word(RowNo).word(ColNo).word(0).dword(rk).view());
    NextCell();
}

void TGridExportAsXLS::WriteBlank() {
    WriteRecord(kBlank, Bytes().word(RowNo).word(ColNo).word(kBlankFormat).view());
    NextCell();
}

void TGridExportAsXLS::WriteTitleRow(const QList<GridDescription::Column>& columns) {
    for (const GridDescription::Column& column : columns)
        WriteLabel(column.title);
}

void TGridExportAsXLS::WriteCell(int column, const TColCellParams& params) {
    const GridDescription::FieldKind kind = Columns.at(column).kind;
    if (kind == GridDescription::FieldKind::None)
        return WriteBlank();
    const QVariant value = Rows().value(column);
    if (value.isNull())
        return WriteBlank();
    bool ok = false;
    if (kind == GridDescription::FieldKind::Integer && value.typeId() != QMetaType::Double) {
        const qint64 whole = value.toLongLong(&ok);
        if (ok && whole >= kRkMin && whole <= kRkMax)
            return WriteRk(static_cast<qint32>(whole));
        if (ok && whole > -kExactDouble && whole < kExactDouble)
            return WriteNumber(static_cast<double>(whole));
    } else if (kind != GridDescription::FieldKind::Other) {
        const double number = value.toDouble(&ok);
        if (ok)
            return WriteNumber(number);
    }
    WriteLabel(params.Text);
}

} // namespace zanvoro
