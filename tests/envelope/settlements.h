#pragma once
// The microclimate step's settlement grid, as the tests find a settlement in it.
#include "platform/ui/datacontrols.h"

#include <QString>

namespace kvtest {

// The grid row showing a settlement.
inline int settlementRow(kv::DataGrid& grid, const QString& name)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.cellText(r, 0) == name)
            return r;
    return -1;
}

} // namespace kvtest
