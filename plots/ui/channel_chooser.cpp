/*
 * A list of checkable run channels, each with its colour swatch, laid out in wrapping columns
 * beside the trend. SetChannels and SetGiven rebuild or restyle the items with quiet_ set, so
 * these changes from code are not passed on. Ticks made by a click, by SetShown, or by the two
 * buttons through SetAll reach the shownChanged handler as one call per changed channel.
 */
#include "channel_chooser.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "channel_colour.h"
#include "statistics_text.h"

namespace z210::plots {

namespace {

// Two columns of 16 fit the 32 inputs beside the trend.
constexpr int kColumns = 2;

// The icon is a short line in the channel's colour with a small outlined marker at its centre.
QIcon Swatch(const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(1, size / 2 - 2, size - 2, 4), colour);
    painter.setPen(colour);
    painter.drawRect(QRect(size / 2 - 2, size / 2 - 3, 4, 6));
    return QIcon(pixmap);
}

}  // namespace

ChannelChooser::ChannelChooser(QWidget* parent)
    : QWidget(parent),
      list_(new QListWidget(this)),
      allButton_(new QPushButton(QStringLiteral("Все"), this)),
      noneButton_(new QPushButton(QStringLiteral("Ни одного"), this)) {
    setObjectName(QStringLiteral("PlotsChannelChooser"));
    list_->setObjectName(QStringLiteral("PlotsChannelList"));
    allButton_->setObjectName(QStringLiteral("PlotsAllChannelsButton"));
    noneButton_->setObjectName(QStringLiteral("PlotsNoChannelsButton"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(allButton_);
    buttons->addWidget(noneButton_);
    rows->addLayout(buttons);
    rows->addWidget(list_, 1);
    // Top-to-bottom flow with wrapping fills a column before starting the next one.
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    // Only the check state matters, so no row can be selected.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setToolTip(QStringLiteral("Отмеченные каналы показаны на графике"));
    // Each entry is sized from the widest name, "Канал 32", plus a fixed allowance. The chooser's
    // width then fits kColumns such entries.
    const int entry = list_->fontMetrics().horizontalAdvance(QStringLiteral("Канал 32")) + 56;
    list_->setIconSize(QSize(14, 14));
    setFixedWidth(kColumns * entry + 8);
    connect(list_, &QListWidget::itemChanged, this, &ChannelChooser::ItemChanged);
    connect(allButton_, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(noneButton_, &QPushButton::clicked, this, [this] { SetAll(false); });
}

void ChannelChooser::SetChannels(const std::vector<RunChannel>& channels) {
    // Clearing the list and adding items would raise itemChanged, so quiet_ keeps those changes
    // from the handler.
    quiet_ = true;
    list_->clear();
    for (const RunChannel& channel : channels) {
        auto* item = new QListWidgetItem(Swatch(ChannelColour(channel.channel), 14),
                                         QString::fromStdString(ChannelName(channel.channel)), list_);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Checked);
    }
    quiet_ = false;
}

void ChannelChooser::SetGiven(const std::vector<bool>& given) {
    quiet_ = true;
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        const bool gives = static_cast<size_t>(i) < given.size() && given[static_cast<size_t>(i)];
        // Dropping ItemIsEnabled greys the entry and blocks clicks, but its check state stays as
        // it was. A flag missing from a short `given` counts as not given.
        item->setFlags(gives ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsUserCheckable);
        // Flag and tool tip changes also raise itemChanged, which is why quiet_ is set here.
        item->setToolTip(gives ? QString() : QStringLiteral("Канал не измеряет выбранную величину"));
    }
    quiet_ = false;
}

void ChannelChooser::SetShown(size_t channelIndex, bool shown) {
    // An index past the list is ignored, and Shown returns false for it.
    if (channelIndex >= Count()) return;
    list_->item(static_cast<int>(channelIndex))->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
}

bool ChannelChooser::Shown(size_t channelIndex) const {
    return channelIndex < Count() && list_->item(static_cast<int>(channelIndex))->checkState() == Qt::Checked;
}

size_t ChannelChooser::Count() const { return static_cast<size_t>(list_->count()); }

void ChannelChooser::ItemChanged(QListWidgetItem* item) {
    // Changes from code under quiet_ are dropped, and nothing is sent while no handler is set.
    if (quiet_ || !shownChanged) return;
    shownChanged(static_cast<size_t>(list_->row(item)), item->checkState() == Qt::Checked);
}

void ChannelChooser::SetAll(bool shown) {
    // Each entry goes through SetShown, so the handler hears every channel that changed.
    for (size_t i = 0; i < Count(); ++i) SetShown(i, shown);
}

}  // namespace z210::plots
