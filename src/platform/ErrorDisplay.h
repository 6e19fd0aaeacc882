#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace zanvoro {

// The general error display: a stop box with the error's own text under the application title.
// Handlers run their body through guard() so that no error crosses the event loop.
class ErrorDisplay {
public:
    // The text with a full stop added, unless it ends in a full stop or in a character that
    // sorts before one.
    static QString withFullStop(const QString& message);
    static void show(const QString& message);
    // Runs the body; an error it raises is shown and swallowed. Returns whether the body completed.
    static bool guard(const std::function<void()>& body);
    // Runs the body; the text of an error it raises is returned, not shown.
    static std::optional<QString> capture(const std::function<void()>& body);
};

} // namespace zanvoro
