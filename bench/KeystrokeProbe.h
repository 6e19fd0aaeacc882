#pragma once

#include "Samples.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace zanvoro {
class CardSearch;
class CardTextCopy;
class DbConnection;
class SqlDataset;
} // namespace zanvoro

namespace zanvoro::bench {

class CardListProbe;

// Times quick-search keystrokes the way the main window runs them: with the in-memory copy (the
// search off the interface thread, its keys then handed to the one list the keystrokes share, as
// the window's) and with the engine's statement alone, each up to the list's first screen read.
class KeystrokeProbe {
public:
    struct Timing {
        Samples copy;     // keystroke until the first screen, with the copy
        Samples copyBusy; // of that, the time the interface thread was busy
        Samples engine;   // keystroke until the first screen, the engine's statement
        int rows = 0;
    };

    KeystrokeProbe(DbConnection& connection, CardListProbe& screen);
    ~KeystrokeProbe();

    // Reads the copy; gives the milliseconds it took.
    double readCopy();
    const CardTextCopy& copy() const { return *m_copy; }

    // One keystroke that leaves text in the column's box, measured runs times both ways. With
    // pinyin on, the engine cannot answer: the copy alone is measured.
    void measure(const QString& column, const QString& text, int runs, Timing& timing, bool pinyin = false);

private:
    double byCopy(const QString& column, const QString& text, bool pinyin, double& busyMs, int& rows);
    double byEngine(const QString& column, const QString& text, int& rows);

    DbConnection& m_connection;
    CardListProbe& m_screen;
    std::unique_ptr<CardTextCopy> m_copy;
    std::unique_ptr<CardSearch> m_search;
    std::unique_ptr<SqlDataset> m_list; // the window's card list
};

} // namespace zanvoro::bench
