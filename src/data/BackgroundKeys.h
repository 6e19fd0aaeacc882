#pragma once

#include "DatabaseReaders.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <optional>
#include <vector>

class QThread;

namespace zanvoro {

// The row keys of a key statement, read on a worker thread with a connection of its own to the
// file: the whole of a long list, read while its first screen is already shown. Keys not yet taken
// when the database file is replaced are read again from the file put in its place.
class BackgroundKeys : public QObject {
    Q_OBJECT
public:
    BackgroundKeys(const QString& filePath, const QString& keyStatement, const QVariantMap& params,
                   QObject* parent = nullptr);
    // Stops a reading under way and waits for its thread.
    ~BackgroundKeys() override;

    // Waits until the reading is over: the keys, or nothing when the engine failed (the reason
    // goes to the log).
    std::optional<std::vector<qint64>> take();

Q_SIGNALS:
    // The keys are read; sent on the thread that made this object.
    void done();

private:
    void startReading();
    void stopReading();

    QString m_filePath;
    QString m_keyStatement;
    QVariantMap m_params;
    QThread* m_thread = nullptr;
    std::atomic_bool m_stop{false};
    std::optional<std::vector<qint64>> m_keys;
    bool m_taken = false;
    bool m_restart = false;
    DatabaseReaders::Membership m_reader{[this] { stopReading(); },
                                         [this] {
                                             if (std::exchange(m_restart, false))
                                                 startReading();
                                         }};
};

} // namespace zanvoro
