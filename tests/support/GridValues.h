// SPDX-License-Identifier: MIT
// One field down every row of a list grid, for window tests.
#pragma once
#include "foundation/GridWidget.h"

#include <QStringList>

// Shown: the text in the cell (money, dates formatted). Held: the value the row holds.
enum class GridRead { Shown, Held };

inline QStringList gridColumn(const GridWidget *grid, const QString &field, GridRead read)
{
    QStringList values;
    for (int r = 0; r < grid->rowCount(); ++r)
        values << (read == GridRead::Shown ? grid->text(r, field) : grid->value(r, field).toString());
    return values;
}
