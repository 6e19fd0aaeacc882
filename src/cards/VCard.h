#pragma once

#include "VCardProperty.h"
#include "VCardVersion.h"

#include <QList>

namespace zanvoro {

// One vCard as read: its version, the line of its BEGIN, and its properties in file order
// (BEGIN, VERSION and END left out).
struct VCard {
    VCardVersion version = VCardVersion::V30;
    int line = 0;
    QList<VCardProperty> properties;

    // The properties of this name (in upper case), in file order.
    QList<const VCardProperty*> all(const QString& name) const;
    const VCardProperty* first(const QString& name) const;
};

} // namespace zanvoro
