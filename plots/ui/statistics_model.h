// The statistics table's model: one row per series, the columns and cell texts of the copyable
// text, read from the statistics when a cell is drawn.
#pragma once

#include <QAbstractTableModel>

#include "trend_statistics.h"

namespace z210::plots {

class StatisticsModel : public QAbstractTableModel {
public:
    StatisticsModel(const TrendStatistics& statistics, QObject* parent);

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
};

}  // namespace z210::plots
