/*
 * The plots page: a trend chart with a channel chooser, a spectrum chart with a channel choice and
 * a log axis, and a statistics table. All of them are fed from the history and statistics the page
 * owns. StartRun resets everything for a new run's series layout. AddRecord works only between
 * StartRun and StopRun: it appends each record, takes the chosen channel's spectrum and redraws at
 * once only when the page is visible, otherwise it sets the stale flags so that showEvent redraws
 * later. Showing or hiding the page reports the spectrum channel and the visibility through
 * spectrumChannelChosen. The buttons save the two figures and the history as CSV, and copy the
 * statistics to the clipboard.
 */
#include "plots_page.h"

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <fstream>

#include "channel_chooser.h"
#include "channel_colour.h"
#include "dialogs.h"
#include "figure.h"
#include "figure_text.h"
#include "file_dialog.h"
#include "history_csv.h"
#include "no_data.h"
#include "plot_view.h"
#include "spectrum_chart.h"
#include "spectrum_columns.h"
#include "statistics_model.h"
#include "statistics_text.h"
#include "trend_chart.h"

namespace z210::plots {

namespace {

// The order of the value combo box, and the order in which StartRun falls back when the current
// value is not given by the run.
constexpr ValueKind kKindItems[] = {ValueKind::Ac, ValueKind::Dc, ValueKind::Frequency};

const char* const kSpectrumMethodNote = "Спектр строится только спектральным методом расчёта (fft)";
const char* const kSaveFailedText = "Не удалось сохранить файл ";
// A level in dBV to a hundredth of a decibel.
constexpr int kLevelDecimals = 2;

// Returns the widget it was given, so a widget can be created, named and stored in one expression.
template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Uses the data pointer and the size rather than relying on a terminating null, which a
// string_view need not have.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void ReportSaveFailure(const QString& path) {
    DialogRequest request;
    request.caption = QStringLiteral("Графики");
    request.text = QString::fromUtf8(kSaveFailedText) + path;
    request.kind = DialogKind::Error;
    ShowDialog(request);
}

// The wait cursor while a long export runs.
class WaitCursor {
public:
    // Scoped: the override cursor is restored however the export returns, including the early
    // return after a failed save.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

PlotsPage::PlotsPage(QWidget* parent) : QWidget(parent) { BuildControls(); }

PlotsPage::~PlotsPage() = default;

// Builds the layout: a row of controls above a vertical splitter. The splitter holds the charts
// (the trend with its chooser on the left, the spectrum on the right) above the statistics table.
void PlotsPage::BuildControls() {
    auto* page = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    page->addLayout(controls);
    controls->addWidget(new QLabel(QStringLiteral("Величина:"), this));
    kindBox_ = Named(new QComboBox(this), "PlotsKindComboBox");
    // Each item's data is the ValueKind as an int, which StartRun and KindChosen read back.
    for (const ValueKind kind : kKindItems) kindBox_->addItem(Utf8(LabelOf(kind).name), static_cast<int>(kind));
    controls->addWidget(kindBox_);
    holdBox_ = Named(new QCheckBox(QStringLiteral("Удерживать масштаб"), this), "PlotsHoldScaleCheckBox");
    controls->addWidget(holdBox_);
    resetButton_ = Named(new QPushButton(QStringLiteral("Сброс"), this), "PlotsResetButton");
    controls->addWidget(resetButton_);
    controls->addStretch();
    saveChartButton_ = Named(new QPushButton(QStringLiteral("Сохранить график..."), this), "PlotsSaveChartButton");
    saveChartButton_->setToolTip(QStringLiteral("Каждый график - отдельным рисунком PNG или SVG: имя_тренд, имя_спектр"));
    controls->addWidget(saveChartButton_);
    saveHistoryButton_ = Named(new QPushButton(QStringLiteral("Сохранить историю..."), this), "PlotsSaveHistoryButton");
    controls->addWidget(saveHistoryButton_);

    auto* rows = new QSplitter(Qt::Vertical, this);
    page->addWidget(rows, 1);
    auto* charts = Named(new QSplitter(Qt::Horizontal, rows), "PlotsChartsSplitter");
    auto* trendPanel = new QWidget(charts);
    auto* trendColumns = new QHBoxLayout(trendPanel);
    trendColumns->setContentsMargins(0, 0, 0, 0);
    trendColumns->setSpacing(2);
    trend_ = std::make_unique<TrendChart>(history_, trendPanel);
    trend_->View()->setObjectName(QStringLiteral("PlotsTrendChartView"));
    trend_->View()->setMinimumSize(400, 250);
    trendColumns->addWidget(trend_->View(), 1);
    chooser_ = new ChannelChooser(trendPanel);
    trendColumns->addWidget(chooser_);
    // The chooser reports a channel's index in the run, which is passed straight to the trend
    // chart.
    chooser_->shownChanged = [this](size_t channelIndex, bool shown) { ChannelShownChanged(channelIndex, shown); };
    charts->addWidget(trendPanel);

    auto* spectrumPanel = new QWidget(charts);
    auto* spectrumRows = new QVBoxLayout(spectrumPanel);
    spectrumRows->setContentsMargins(0, 0, 0, 0);
    auto* spectrumControls = new QHBoxLayout;
    spectrumRows->addLayout(spectrumControls);
    spectrumControls->addWidget(new QLabel(QStringLiteral("Спектр:"), spectrumPanel));
    spectrumChannelBox_ = Named(new QComboBox(spectrumPanel), "PlotsSpectrumChannelComboBox");
    spectrumControls->addWidget(spectrumChannelBox_);
    logAxisBox_ = Named(new QCheckBox(QStringLiteral("Логарифмическая шкала"), spectrumPanel), "PlotsLogAxisCheckBox");
    spectrumControls->addWidget(logAxisBox_);
    spectrumControls->addStretch();
    spectrum_ = std::make_unique<SpectrumChart>(spectrumPanel);
    spectrum_->View()->setObjectName(QStringLiteral("PlotsSpectrumChartView"));
    spectrum_->View()->setMinimumSize(300, 200);
    spectrumRows->addWidget(spectrum_->View(), 1);
    spectrumNote_ = Named(new QLabel(QString::fromUtf8(kSpectrumMethodNote), spectrumPanel), "PlotsSpectrumNoteLabel");
    spectrumNote_->setWordWrap(true);
    spectrumNote_->hide();
    spectrumRows->addWidget(spectrumNote_);
    peakLabel_ = Named(new QLabel(spectrumPanel), "PlotsPeakLabel");
    spectrumRows->addWidget(peakLabel_);
    charts->addWidget(spectrumPanel);
    // The stretch factors keep the 3:2 share when the splitter is resized; setSizes gives the same
    // share at the start.
    charts->setStretchFactor(0, 3);
    charts->setStretchFactor(1, 2);
    charts->setSizes({3000, 2000});

    auto* statisticsPanel = new QWidget(rows);
    auto* statisticsRows = new QVBoxLayout(statisticsPanel);
    statisticsRows->setContentsMargins(0, 0, 0, 0);
    auto* statisticsControls = new QHBoxLayout;
    statisticsRows->addLayout(statisticsControls);
    statisticsControls->addWidget(
        new QLabel(QStringLiteral("Статистика с начала измерений или со сброса"), statisticsPanel));
    statisticsControls->addStretch();
    copyButton_ = Named(new QPushButton(QStringLiteral("Копировать"), statisticsPanel), "PlotsCopyButton");
    statisticsControls->addWidget(copyButton_);
    // The model reads the page's statistics_ and decimals_ members, and the page tells it when
    // they change.
    statisticsModel_ = new StatisticsModel(statistics_, decimals_, this);
    statisticsTable_ = Named(new QTableView(statisticsPanel), "PlotsStatisticsTable");
    statisticsTable_->setModel(statisticsModel_);
    statisticsTable_->verticalHeader()->hide();
    // Rows are one line of the table's font plus 6 px high.
    statisticsTable_->verticalHeader()->setDefaultSectionSize(statisticsTable_->fontMetrics().height() + 6);
    statisticsTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    statisticsTable_->setSelectionMode(QAbstractItemView::NoSelection);
    statisticsRows->addWidget(statisticsTable_, 1);
    rows->setStretchFactor(0, 3);
    rows->setStretchFactor(1, 2);
    rows->setSizes({3000, 2000});

    // activated fires only on a user's choice, so setCurrentIndex in StartRun and
    // ShowSpectrumChoice does not call these handlers again.
    connect(kindBox_, &QComboBox::activated, this, &PlotsPage::KindChosen);
    connect(holdBox_, &QCheckBox::clicked, this, &PlotsPage::HoldScaleClicked);
    connect(resetButton_, &QPushButton::clicked, this, &PlotsPage::ResetClicked);
    connect(saveChartButton_, &QPushButton::clicked, this, &PlotsPage::SaveChartClicked);
    connect(saveHistoryButton_, &QPushButton::clicked, this, &PlotsPage::SaveHistoryClicked);
    connect(copyButton_, &QPushButton::clicked, this, &PlotsPage::CopyStatisticsClicked);
    connect(new QShortcut(QKeySequence::Copy, statisticsTable_), &QShortcut::activated, this,
            &PlotsPage::CopyStatisticsClicked);
    connect(spectrumChannelBox_, &QComboBox::activated, this, &PlotsPage::SpectrumChannelPicked);
    connect(logAxisBox_, &QCheckBox::clicked, this, &PlotsPage::LogAxisClicked);
}

// The order matters: the layout comes first because history, statistics and the trend all start
// from it, and started_ is set before ShowSpectrumGap reads it.
void PlotsPage::StartRun(const RunDescription& run) {
    run_ = run;
    layout_ = SeriesLayout(run);
    history_.Start(layout_);
    // The statistics restart inside the model's Reset, so the table is told the whole content
    // changed.
    statisticsModel_->Reset([this] { statistics_.Start(layout_); });
    // The value drawn stays, unless no channel of this run gives it.
    ValueKind kind = trend_->Kind();
    // Keeps the current kind when the layout gives it; otherwise tries Ac, Dc and Frequency in
    // turn and stops at the first one given. When none is given, the kind ends as Frequency.
    for (size_t i = 0; i < std::size(kKindItems) && !layout_.Gives(kind); ++i) kind = kKindItems[i];
    kindBox_->setCurrentIndex(kindBox_->findData(static_cast<int>(kind)));
    chooser_->SetChannels(run.channels);
    trend_->Start(layout_, kind);
    ShowChooserState();
    spectrum_->Clear();
    // Drops the previous run's spectrum, zoom and any kept spectrum that was not yet completed.
    spectrum_->View()->Unzoom();
    keptSpectrum_.reset();
    started_ = true;
    ShowSpectrumChoice();
    ShowSpectrumGap();
    running_ = true;
    // Marks the page stale, so a hidden page draws the new run when it is next shown.
    stale_ = true;
    if (isVisible()) Redraw();
}

void PlotsPage::SetDisplayDecimals(const DisplayDecimals& decimals) {
    // Equal decimals do nothing; other decimals only refresh the table.
    if (decimals == decimals_) return;
    decimals_ = decimals;
    statisticsModel_->Changed();
}

void PlotsPage::ShowChooserState() {
    // One flag per channel: true when the channel has a series of the trend's current kind
    // (SeriesOf is not negative).
    std::vector<bool> given(layout_.ChannelCount());
    for (size_t c = 0; c < given.size(); ++c) given[c] = layout_.SeriesOf(c, trend_->Kind()) >= 0;
    chooser_->SetGiven(given);
}

void PlotsPage::ChannelShownChanged(size_t channelIndex, bool shown) { trend_->SetChannelShown(channelIndex, shown); }

// Refills the channel box from the run and keeps the previously chosen channel when it is still in
// the run, else takes the first one. spectrumChannel_ becomes -1 when the run has no channels.
void PlotsPage::ShowSpectrumChoice() {
    const int previous = spectrumChannel_;
    spectrumChannelBox_->clear();
    for (const RunChannel& channel : run_.channels)
        spectrumChannelBox_->addItem(QString::fromStdString(ChannelName(channel.channel)), channel.channel);
    const int kept = spectrumChannelBox_->findData(previous);
    spectrumChannelBox_->setCurrentIndex(kept >= 0 ? kept : 0);
    spectrumChannel_ = spectrumChannelBox_->count() > 0 ? spectrumChannelBox_->currentData().toInt() : -1;
    // With a method that does not transform records, the note is shown and the channel box is
    // disabled.
    const bool bySpectrum = TransformsRecord(run_.method);
    spectrumNote_->setVisible(!bySpectrum);
    spectrumChannelBox_->setEnabled(bySpectrum);
    peakLabel_->clear();
    // The listener is told only when the chosen channel actually changed.
    if (spectrumChannel_ != previous) TellSpectrumChannel();
}

void PlotsPage::AddRecord(const Record& record) {
    // Records that arrive after StopRun are ignored.
    if (!running_) return;
    history_.Append(record);
    statistics_.Add(record);
    trend_->Append();
    if (record.spectrum && record.spectrum->channel == spectrumChannel_) {
        // A valid spectrum is taken at once and replaces any kept one. A kept spectrum waits for
        // Redraw to complete it. Any other spectrum leaves the chart as it is. Either of the first
        // two updates the stamp used by the spectrum figure.
        if (record.spectrum->valid) {
            spectrum_->Take(*record.spectrum);
            keptSpectrum_.reset();
            spectrumStamp_ = record.stamp;
            spectrumStale_ = true;
        } else if (record.spectrum->Kept()) {
            keptSpectrum_ = record.spectrum;
            spectrumStamp_ = record.stamp;
            spectrumStale_ = true;
        }
    }
    stale_ = true;
    if (isVisible()) Redraw();
}

void PlotsPage::StopRun() { running_ = false; }

void PlotsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Told first, so the listener knows the page is visible again before the redraw.
    TellSpectrumChannel();
    if (stale_ || spectrumStale_) Redraw();
}

void PlotsPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    TellSpectrumChannel();
}

// A hidden page wants the spectrum kept only: the acquisition then copies the transform and
// computes nothing; the page completes the last one when it is shown.
void PlotsPage::TellSpectrumChannel() {
    if (spectrumChannelChosen) spectrumChannelChosen(spectrumChannel_, isVisible());
}

void PlotsPage::Redraw() {
    // Follows the plot width before Refresh, so the trend is drawn with columns for the current
    // width.
    trend_->FollowPlotWidth();
    trend_->Refresh();
    if (spectrumStale_) {
        if (keptSpectrum_) {
            // A kept spectrum is copied, completed and handed to the chart, and then dropped so it
            // is completed only once.
            SpectrumSnapshot completed = *keptSpectrum_;
            CompleteSpectrum(completed);
            spectrum_->Take(completed);
            keptSpectrum_.reset();
        }
        spectrum_->Refresh();
        peakLabel_->setText(PeakText());
        spectrumStale_ = false;
    }
    // Runs on every redraw, because a spectrum taken or dropped since the last call changes the
    // gap text.
    ShowSpectrumGap();
    statisticsModel_->Changed();
    stale_ = false;
}

void PlotsPage::ShowSpectrumGap() {
    SpectrumContent content;
    content.run = started_;
    content.spectrumMethod = TransformsRecord(run_.method);
    content.channel = spectrumChannel_;
    // A spectrum counts as present when the chart holds one or one is kept, even before the kept
    // one is completed.
    content.spectrum = spectrum_->HasSpectrum() || keptSpectrum_;
    // An empty gap text clears the note and shows the axes again.
    spectrum_->View()->SetNote(QString::fromStdString(SpectrumGapText(content)));
}

QString PlotsPage::SpectrumGap() const { return spectrum_->View()->Note(); }

QString PlotsPage::PeakText() const {
    const SpectrumSnapshot& s = spectrum_->Spectrum();
    const std::optional<SpectrumPoint> peak = spectrum_->HasSpectrum() ? MeasuredPeak(s) : std::nullopt;
    // Empty without a spectrum or without a measured peak.
    if (!peak) return {};
    // A bin index times the bin width in Hz, in kHz: bin 100 at 50 Hz per bin gives 5 kHz.
    const auto khz = [&s](double bin) { return QString::fromStdString(NumberText(bin * s.binHz * 0.001)); };
    QString text = QStringLiteral("Пик: %1 кГц, %2 дБВ")
                       .arg(QString::fromStdString(NumberText(peak->hz * 0.001)),
                            QString::fromStdString(FixedText(peak->dbv, kLevelDecimals)));
    // The band is added only when its last bin is not below its first.
    if (s.bandLast >= s.bandFirst)
        text += QStringLiteral("; полоса %1 - %2 кГц").arg(khz(s.bandFirst), khz(s.bandLast));
    return text;
}

void PlotsPage::KindChosen(int index) {
    // The kind is read from the item's data, not from its position in the box.
    trend_->SetKind(static_cast<ValueKind>(kindBox_->itemData(index).toInt()));
    ShowChooserState();
    Redraw();
}

void PlotsPage::HoldScaleClicked(bool hold) {
    trend_->SetHoldScale(hold);
    // Releasing the hold redraws so the automatic scale returns; setting it redraws nothing.
    if (!hold) Redraw();
}

// Clears the history and statistics and rebuilds the trend; the run, the spectrum and the running
// state stay as they are.
void PlotsPage::ResetClicked() {
    history_.Clear();
    statisticsModel_->Reset([this] { statistics_.Clear(); });
    trend_->Rebuild();
    Redraw();
}

QStringList PlotsPage::FigureHead(const QString& when) const {
    // The window's caption names the device (and, once it is open, its serial).
    const QString device = window() != this ? window()->windowTitle() : QString();
    const QString serial = QString::fromStdString(run_.serial);
    QString line = QStringLiteral("Устройство: ") + device;
    // The serial is added unless the caption already contains it, with a comma only after a
    // non-empty device name.
    if (!device.contains(serial))
        line += (device.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("серийный номер ") + serial;
    // Three lines: the device, the time text, and the run's set-up.
    return {line, when, QString::fromStdString(SetUpText(run_))};
}

namespace {

// Milliseconds since the epoch, shown as local time to the second.
QString LocalTime(std::chrono::system_clock::time_point utc) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(utc.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

bool PlotsPage::SaveTrendFigure(const QString& path) const {
    FigureContent content;
    const KindLabel& label = LabelOf(trend_->Kind());
    content.title = QStringLiteral("Тренд: ") + Utf8(label.name) + QStringLiteral(", ") + Utf8(label.unit);
    const size_t records = history_.Size();
    // The time of the first and the last record with their count, or a fixed text when the history
    // is empty.
    const QString when = records == 0 ? QStringLiteral("Записей нет")
                                      : QStringLiteral("Записи %1 - %2 (%3 шт.)")
                                            .arg(LocalTime(history_.Stamp(0).utc), LocalTime(history_.Stamp(records - 1).utc))
                                            .arg(records);
    content.lines = FigureHead(when);
    // Lists only channels that give the current kind and are shown in the chooser, each in its
    // channel colour.
    for (size_t c = 0; c < layout_.ChannelCount(); ++c) {
        if (layout_.SeriesOf(c, trend_->Kind()) < 0 || !trend_->ChannelShown(c)) continue;
        const RunChannel& channel = run_.channels[c];
        content.channels.push_back({QString::fromStdString(ChannelSetUpText(channel)), ChannelColour(channel.channel)});
    }
    // The trend's gap text is drawn in place of the chart when there is nothing to draw.
    content.note = trend_->GapText();
    const std::unique_ptr<QGraphicsScene> figure = BuildFigure(*trend_->Chart(), content);
    return SaveFigure(*figure, content.title, path);
}

bool PlotsPage::SaveSpectrumFigure(const QString& path) const {
    FigureContent content;
    content.title = spectrumChannel_ < 0 ? QStringLiteral("Спектр")
                                         : QStringLiteral("Спектр: ") + QString::fromStdString(ChannelName(spectrumChannel_));
    const QString when = spectrum_->HasSpectrum() ? QStringLiteral("Запись %1, %2")
                                                        .arg(spectrumStamp_.record)
                                                        .arg(LocalTime(spectrumStamp_.utc))
                                                  : QStringLiteral("Записи со спектром нет");
    content.lines = FigureHead(when);
    // The peak line is added only when PeakText has one.
    if (const QString peak = PeakText(); !peak.isEmpty()) content.lines.append(peak);
    // The legend holds at most the chosen channel, and only while a spectrum is shown.
    for (const RunChannel& channel : run_.channels)
        if (channel.channel == spectrumChannel_ && spectrum_->HasSpectrum())
            content.channels.push_back({QString::fromStdString(ChannelSetUpText(channel)), ChannelColour(channel.channel)});
    content.note = SpectrumGap();
    const std::unique_ptr<QGraphicsScene> figure = BuildFigure(*spectrum_->Chart(), content);
    return SaveFigure(*figure, content.title, path);
}

void PlotsPage::SaveChartClicked() {
    const QString path = ChooseSaveFile({QStringLiteral("Сохранить график"), QStringLiteral("Графики.png"),
                                         QStringLiteral("PNG (*.png);;SVG (*.svg)"), QStringLiteral("png")});
    if (path.isEmpty()) return;
    const WaitCursor wait;
    // Both figure paths come from the one chosen path. The trend is saved first, and if that fails
    // the error is reported and the spectrum is not attempted.
    const QString trend = FigurePath(path, QStringLiteral("тренд"));
    if (!SaveTrendFigure(trend)) return ReportSaveFailure(trend);
    const QString spectrum = FigurePath(path, QStringLiteral("спектр"));
    if (!SaveSpectrumFigure(spectrum)) ReportSaveFailure(spectrum);
}

void PlotsPage::SaveHistoryClicked() {
    const QString path = ChooseSaveFile({QStringLiteral("Сохранить историю"), QStringLiteral("История.csv"),
                                         QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")});
    if (path.isEmpty()) return;
    const WaitCursor wait;
    // encodeName gives the path in the local file-system encoding. The file is truncated and
    // written in binary, and the error dialog shows when it cannot be opened or the writer reports
    // failure.
    std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::trunc);
    if (!out || !WriteHistoryCsv(out, history_)) ReportSaveFailure(path);
}

void PlotsPage::CopyStatisticsClicked() {
    QApplication::clipboard()->setText(QString::fromStdString(StatisticsText(statistics_)));
}

void PlotsPage::SpectrumChannelPicked(int index) {
    const int channel = spectrumChannelBox_->itemData(index).toInt();
    // Picking the same channel again changes nothing.
    if (channel == spectrumChannel_) return;
    spectrumChannel_ = channel;
    // The old channel's spectrum, zoom, kept spectrum and peak are dropped before the listener is
    // told the new channel.
    spectrum_->Clear();
    spectrum_->View()->Unzoom();
    keptSpectrum_.reset();
    peakLabel_->clear();
    ShowSpectrumGap();
    TellSpectrumChannel();
}

void PlotsPage::LogAxisClicked(bool log) {
    spectrum_->SetAxis(log ? FrequencyAxis::Log : FrequencyAxis::Linear);
    // The peak text is set again after the axis changes.
    peakLabel_->setText(PeakText());
}

}  // namespace z210::plots
