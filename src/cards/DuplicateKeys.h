#pragma once

#include "DuplicateFinder.h"

#include <QString>
#include <functional>

namespace zanvoro {

// The keys a card gives for each reason to be a duplicate: cards that share a key of a reason are
// linked by it. Values in the forms ContactKey gives; a card without a name gives none.
class DuplicateKeys {
public:
    // The fields a duplicate is found by, as stored.
    struct Fields {
        QString name;
        QString company;
        QString telephone;
        QString email;
        QString fax;
        QString mobile;
    };
    using Sink = std::function<void(DuplicateReason reason, const QString& key)>;

    static void of(const Fields& card, const Sink& add);
};

} // namespace zanvoro
