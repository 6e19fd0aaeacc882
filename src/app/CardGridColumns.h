#pragma once

#include "DatasetModel.h"

namespace zanvoro {

// The columns of the main window's card list: field, title and width, in display order.
class CardGridColumns {
public:
    static QList<DatasetModel::Column> columns();
};

} // namespace zanvoro
