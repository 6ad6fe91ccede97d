// The trend's channel chooser in place of a chart legend: every channel of the run in a checkable
// list in columns, each with its line's colour; a ticked channel's line is shown. A channel that
// does not give the value drawn is listed greyed. "Все" and "Ни одного" tick or clear them all.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "instrument/reading.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace z210::plots {

class ChannelChooser : public QWidget {
public:
    explicit ChannelChooser(QWidget* parent);

    // The run's channels, all ticked.
    void SetChannels(const std::vector<RunChannel>& channels);
    // Which of them give the value drawn (one flag per run channel).
    void SetGiven(const std::vector<bool>& given);
    // Ticks or clears a run channel's entry as a click does (the handler hears it).
    void SetShown(size_t channelIndex, bool shown);
    bool Shown(size_t channelIndex) const;
    size_t Count() const;
    QListWidget* List() const { return list_; }

    // A run channel's line is to be shown or hidden.
    std::function<void(size_t channelIndex, bool shown)> shownChanged;

private:
    void ItemChanged(QListWidgetItem* item);
    void SetAll(bool shown);

    QListWidget* list_;
    QPushButton* allButton_;
    QPushButton* noneButton_;
    bool quiet_ = false;  // the items change from code, not by a click
};

}  // namespace z210::plots
