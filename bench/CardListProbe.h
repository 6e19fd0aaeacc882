#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace zanvoro {
class DbConnection;
class SqlDataset;
} // namespace zanvoro

namespace zanvoro::bench {

// Does what the main window's card grid does with the data layer: opens a statement in a
// SqlDataset and reads the text of the displayed columns for one screen of rows.
class CardListProbe {
public:
    static constexpr int kScreenRows = 30;

    struct Opening {
        double openMs = 0;   // SqlDataset::open()
        double screenMs = 0; // the first screen's cells
        int rows = 0;
        double totalMs() const { return openMs + screenMs; }
    };

    explicit CardListProbe(DbConnection& connection);
    ~CardListProbe();

    // Opens sql in a new dataset and reads its first screen, timing both steps.
    Opening openList(const QString& sql, const QVariantMap& params = {});
    // Opens sql in a new dataset without timing; reads the first screen as the grid would.
    std::unique_ptr<SqlDataset> openUntimed(const QString& sql, const QVariantMap& params = {});
    // Reads the screen of rows starting at firstRow (fewer at the end); gives milliseconds.
    double timeScreen(const SqlDataset& dataset, int firstRow);

    // Characters read so far: keeps the reads from being optimised away, and shows they happened.
    qint64 charactersRead() const { return m_characters; }

private:
    std::unique_ptr<SqlDataset> makeDataset(const QString& sql, const QVariantMap& params);
    void readScreen(const SqlDataset& dataset, int firstRow);

    DbConnection& m_connection;
    qint64 m_characters = 0;
};

} // namespace zanvoro::bench
