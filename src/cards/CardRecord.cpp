/*
 * Lists the eleven NameCard text columns in a fixed order, each with its CardRecord member, so
 * that code can loop over the SQL columns and the fields together.
 */
#include "CardRecord.h"

namespace zanvoro {

const std::array<CardRecord::Column, 11>& CardRecord::textColumns() {
    // This static table is built once, on the first call, and every caller shares it.
    static const std::array<Column, 11> columns{{
        {"Name", &CardRecord::name},
        {"Company", &CardRecord::company},
        {"Post", &CardRecord::post},
        {"Telephone", &CardRecord::telephone},
        {"Address", &CardRecord::address},
        {"Zip", &CardRecord::zip},
        {"Email", &CardRecord::email},
        {"Http", &CardRecord::http},
        {"Fax", &CardRecord::fax},
        {"Mobile", &CardRecord::mobile},
        {"CardMemo", &CardRecord::cardMemo},
    }};
    return columns;
}

} // namespace zanvoro
