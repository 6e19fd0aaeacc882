/*
 * Measures how fast a statement opens in a SqlDataset and how fast one screen of grid cells is
 * read and turned into text. readScreen() is the shared reader behind openList(), openUntimed()
 * and timeScreen(); it adds the length of each formatted cell to m_characters so the work leaves a
 * visible result. Datasets are built by makeDataset() on the probe's connection, with any named
 * parameters bound before opening.
 */
#include "CardListProbe.h"

#include "FieldType.h"
#include "Samples.h"
#include "SqlDataset.h"

#include <QStringList>
#include <algorithm>

namespace zanvoro::bench {
namespace {

// The columns the main window's grid shows, in its order.
QStringList gridColumns() {
    // readScreen() skips any name whose fieldIndex() is negative, so a statement need not select
    // every one of these columns.
    return {QStringLiteral("Name"),      QStringLiteral("Post"),     QStringLiteral("Company"),
            QStringLiteral("Telephone"), QStringLiteral("Mobile"),   QStringLiteral("Fax"),
            QStringLiteral("Email"),     QStringLiteral("Zip"),      QStringLiteral("Http"),
            QStringLiteral("Address"),   QStringLiteral("ClassName")};
}

} // namespace

CardListProbe::CardListProbe(DbConnection& connection)
    : m_connection(connection) {}

CardListProbe::~CardListProbe() = default;

std::unique_ptr<SqlDataset> CardListProbe::makeDataset(const QString& sql, const QVariantMap& params) {
    auto dataset = std::make_unique<SqlDataset>(m_connection);
    dataset->setSql(sql);
    // Parameters are bound by name before open(), which runs the statement with them.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        dataset->setParam(it.key(), it.value());
    return dataset;
}

CardListProbe::Opening CardListProbe::openList(const QString& sql, const QVariantMap& params) {
    auto dataset = makeDataset(sql, params);
    Opening result;
    // Opening and the first screen are timed separately; recordCount() is read after both timings,
    // so it is not measured.
    const auto start = Samples::Clock::now();
    dataset->open();
    result.openMs = Samples::millisecondsSince(start);
    result.screenMs = timeScreen(*dataset, 0);
    result.rows = dataset->recordCount();
    return result;
}

std::unique_ptr<SqlDataset> CardListProbe::openUntimed(const QString& sql, const QVariantMap& params) {
    auto dataset = makeDataset(sql, params);
    dataset->open();
    // Even untimed, the read adds to charactersRead().
    readScreen(*dataset, 0);
    return dataset;
}

double CardListProbe::timeScreen(const SqlDataset& dataset, int firstRow) {
    const auto start = Samples::Clock::now();
    readScreen(dataset, firstRow);
    return Samples::millisecondsSince(start);
}

void CardListProbe::readScreen(const SqlDataset& dataset, int firstRow) {
    // As the grid: the field positions are looked up once per reset, then each cell is read and
    // turned into its display text.
    std::vector<int> fields;
    for (const QString& name : gridColumns())
        fields.push_back(dataset.fieldIndex(name));
    // The range is clamped: firstRow 990 with 1000 records reads rows 990 to 999; a negative
    // firstRow starts at 0, and one past the end reads nothing.
    const int end = std::min(firstRow + kScreenRows, dataset.recordCount());
    for (int row = std::max(firstRow, 0); row < end; ++row)
        for (int field : fields) {
            if (field < 0)
                continue;
            const QVariant value = dataset.displayValue(row, field);
            // Null cells are not converted and add nothing to the count.
            if (!value.isNull())
                m_characters +=
                    FieldConvert::toText(value, dataset.fieldType(field), dataset.fieldNames().at(field))
                        .size();
        }
}

} // namespace zanvoro::bench
