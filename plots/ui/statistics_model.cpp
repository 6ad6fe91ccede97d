/*
 * Shows the trend statistics as a flat table for a table view. Each cell is formatted when asked
 * for, from the statistics and display decimals held by reference, so the model keeps no copy of
 * the values. Changed repaints the value cells, and Reset must wrap any change of the series so
 * that views re-read the row count.
 */
#include "statistics_model.h"

#include "statistics_text.h"

namespace z210::plots {

StatisticsModel::StatisticsModel(const TrendStatistics& statistics, const DisplayDecimals& decimals, QObject* parent)
    : QAbstractTableModel(parent), statistics_(statistics), decimals_(decimals) {}

int StatisticsModel::rowCount(const QModelIndex& parent) const {
    // One row per series of the statistics' layout; a valid parent means a child level, which this
    // flat table does not have.
    return parent.isValid() ? 0 : static_cast<int>(statistics_.Layout().Series().size());
}

int StatisticsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kStatisticsColumns);
}

QVariant StatisticsModel::data(const QModelIndex& index, int role) const {
    // Rows past the current count return nothing, so a view asking before a reset finishes gets no
    // stale row.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // The first two columns are text and aligned left; the others are numbers and aligned right.
    if (role == Qt::TextAlignmentRole)
        return index.column() < 2 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // The whole row is built for each cell and only the asked-for column is returned.
    const StatisticsRow row = StatisticsCells(statistics_, static_cast<size_t>(index.row()), decimals_);
    return QString::fromStdString(row[static_cast<size_t>(index.column())]);
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles are left to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(kStatisticsColumns))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(StatisticsHeader()[static_cast<size_t>(section)]);
}

void StatisticsModel::Changed() {
    // The range starts at the third column, so only the value columns are repainted; an empty
    // table emits nothing.
    if (rowCount() > 0) emit dataChanged(index(0, 2), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

}  // namespace z210::plots
