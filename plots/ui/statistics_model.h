// The statistics table's model: one row per series, the columns of the copyable text and the
// cells at the meter's resolution, read from the statistics when a cell is drawn.
#pragma once

#include <QAbstractTableModel>

#include "display_decimals.h"
#include "trend_statistics.h"

namespace z210::plots {

class StatisticsModel : public QAbstractTableModel {
public:
    // Reads the statistics and the decimals, which must outlive it.
    StatisticsModel(const TrendStatistics& statistics, const DisplayDecimals& decimals, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The statistics changed: every cell is drawn again.
    void Changed();
    // Changes the series (a new run, a clearing) inside a model reset.
    template <class Change>
    void Reset(Change change) {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    const TrendStatistics& statistics_;
    const DisplayDecimals& decimals_;
};

}  // namespace z210::plots
