/*
 * Looks properties of a card up by name, comparing exactly, so the name must be given in upper
 * case as the reader stores it.
 */
#include "VCard.h"

namespace zanvoro {

QList<const VCardProperty*> VCard::all(const QString& name) const {
    QList<const VCardProperty*> found;
    for (const VCardProperty& property : properties)
        if (property.name == name)
            found.append(&property);
    return found;
}

const VCardProperty* VCard::first(const QString& name) const {
    for (const VCardProperty& property : properties)
        if (property.name == name)
            return &property;
    return nullptr;
}

} // namespace zanvoro
