#include "plots_page.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <fstream>

#include "dialogs.h"
#include "file_dialog.h"
#include "history_csv.h"
#include "spectrum_chart.h"
#include "spectrum_columns.h"
#include "statistics_model.h"
#include "statistics_text.h"
#include "trend_chart.h"

namespace z210::plots {

namespace {

constexpr ValueKind kKindItems[] = {ValueKind::Ac, ValueKind::Dc, ValueKind::Frequency};

const char* const kSpectrumMethodNote = "Спектр строится только спектральным методом расчёта (fft)";
const char* const kSaveFailedText = "Не удалось сохранить файл ";

template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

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
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

PlotsPage::PlotsPage(QWidget* parent) : QWidget(parent) { BuildControls(); }

PlotsPage::~PlotsPage() = default;

void PlotsPage::BuildControls() {
    auto* page = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    page->addLayout(controls);
    controls->addWidget(new QLabel(QStringLiteral("Величина:"), this));
    kindBox_ = Named(new QComboBox(this), "PlotsKindComboBox");
    for (const ValueKind kind : kKindItems) kindBox_->addItem(Utf8(LabelOf(kind).name), static_cast<int>(kind));
    controls->addWidget(kindBox_);
    holdBox_ = Named(new QCheckBox(QStringLiteral("Удерживать масштаб"), this), "PlotsHoldScaleCheckBox");
    controls->addWidget(holdBox_);
    resetButton_ = Named(new QPushButton(QStringLiteral("Сброс"), this), "PlotsResetButton");
    controls->addWidget(resetButton_);
    controls->addStretch();
    saveChartButton_ = Named(new QPushButton(QStringLiteral("Сохранить график..."), this), "PlotsSaveChartButton");
    controls->addWidget(saveChartButton_);
    saveHistoryButton_ = Named(new QPushButton(QStringLiteral("Сохранить историю..."), this), "PlotsSaveHistoryButton");
    controls->addWidget(saveHistoryButton_);

    auto* rows = new QSplitter(Qt::Vertical, this);
    page->addWidget(rows, 1);
    auto* charts = Named(new QSplitter(Qt::Horizontal, rows), "PlotsChartsSplitter");
    charts_ = charts;
    trend_ = std::make_unique<TrendChart>(history_, charts);
    trend_->View()->setObjectName(QStringLiteral("PlotsTrendChartView"));
    trend_->View()->setMinimumSize(400, 250);
    charts->addWidget(trend_->View());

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
    statisticsModel_ = new StatisticsModel(statistics_, this);
    statisticsTable_ = Named(new QTableView(statisticsPanel), "PlotsStatisticsTable");
    statisticsTable_->setModel(statisticsModel_);
    statisticsTable_->verticalHeader()->hide();
    statisticsTable_->verticalHeader()->setDefaultSectionSize(statisticsTable_->fontMetrics().height() + 6);
    statisticsTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    statisticsTable_->setSelectionMode(QAbstractItemView::NoSelection);
    statisticsRows->addWidget(statisticsTable_, 1);
    rows->setStretchFactor(0, 3);
    rows->setStretchFactor(1, 2);
    rows->setSizes({3000, 2000});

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

void PlotsPage::StartRun(const RunDescription& run) {
    run_ = run;
    layout_ = SeriesLayout(run);
    history_.Start(layout_);
    statisticsModel_->Reset([this] { statistics_.Start(layout_); });
    // The value drawn stays, unless no channel of this run gives it.
    ValueKind kind = trend_->Kind();
    for (size_t i = 0; i < std::size(kKindItems) && !layout_.Gives(kind); ++i) kind = kKindItems[i];
    kindBox_->setCurrentIndex(kindBox_->findData(static_cast<int>(kind)));
    trend_->Start(layout_, kind);
    spectrum_->Clear();
    ShowSpectrumChoice();
    running_ = true;
    stale_ = true;
    if (isVisible()) Redraw();
}

void PlotsPage::ShowSpectrumChoice() {
    const int previous = spectrumChannel_;
    spectrumChannelBox_->clear();
    for (const RunChannel& channel : run_.channels)
        spectrumChannelBox_->addItem(QString::fromStdString(ChannelName(channel.channel)), channel.channel);
    const int kept = spectrumChannelBox_->findData(previous);
    spectrumChannelBox_->setCurrentIndex(kept >= 0 ? kept : 0);
    spectrumChannel_ = spectrumChannelBox_->count() > 0 ? spectrumChannelBox_->currentData().toInt() : -1;
    const bool bySpectrum = TransformsRecord(run_.method);
    spectrumNote_->setVisible(!bySpectrum);
    spectrumChannelBox_->setEnabled(bySpectrum);
    peakLabel_->clear();
    if (spectrumChannel_ != previous) TellSpectrumChannel();
}

void PlotsPage::AddRecord(const Record& record) {
    if (!running_) return;
    history_.Append(record);
    statistics_.Add(record);
    trend_->Append();
    if (record.spectrum && record.spectrum->valid && record.spectrum->channel == spectrumChannel_) {
        spectrum_->Take(*record.spectrum);
        spectrumStale_ = true;
    }
    stale_ = true;
    if (isVisible()) Redraw();
}

void PlotsPage::StopRun() { running_ = false; }

void PlotsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    TellSpectrumChannel();
    if (stale_) Redraw();
}

void PlotsPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    TellSpectrumChannel();
}

// A hidden page wants no spectrum: the acquisition then computes none.
void PlotsPage::TellSpectrumChannel() {
    if (spectrumChannelChosen) spectrumChannelChosen(isVisible() ? spectrumChannel_ : -1);
}

void PlotsPage::Redraw() {
    trend_->FollowPlotWidth();
    trend_->Refresh();
    if (spectrumStale_) {
        spectrum_->Refresh();
        peakLabel_->setText(PeakText());
        spectrumStale_ = false;
    }
    statisticsModel_->Changed();
    stale_ = false;
}

QString PlotsPage::PeakText() const {
    const SpectrumSnapshot& s = spectrum_->Spectrum();
    const std::optional<SpectrumPoint> peak = spectrum_->HasSpectrum() ? MeasuredPeak(s) : std::nullopt;
    if (!peak) return {};
    const auto khz = [&s](double bin) { return QString::fromStdString(NumberText(bin * s.binHz * 0.001)); };
    QString text = QStringLiteral("Пик: %1 кГц, %2 дБВ")
                       .arg(QString::fromStdString(NumberText(peak->hz * 0.001)),
                            QString::fromStdString(NumberText(peak->dbv)));
    if (s.bandLast >= s.bandFirst)
        text += QStringLiteral("; полоса %1 - %2 кГц").arg(khz(s.bandFirst), khz(s.bandLast));
    return text;
}

void PlotsPage::KindChosen(int index) {
    trend_->SetKind(static_cast<ValueKind>(kindBox_->itemData(index).toInt()));
    Redraw();
}

void PlotsPage::HoldScaleClicked(bool hold) {
    trend_->SetHoldScale(hold);
    if (!hold) Redraw();
}

void PlotsPage::ResetClicked() {
    history_.Clear();
    statisticsModel_->Reset([this] { statistics_.Clear(); });
    trend_->Rebuild();
    Redraw();
}

void PlotsPage::SaveChartClicked() {
    const QString path = ChooseSaveFile({QStringLiteral("Сохранить график"), QStringLiteral("Графики.png"),
                                         QStringLiteral("PNG (*.png)"), QStringLiteral("png")});
    if (path.isEmpty()) return;
    if (!charts_->grab().save(path, "PNG")) ReportSaveFailure(path);
}

void PlotsPage::SaveHistoryClicked() {
    const QString path = ChooseSaveFile({QStringLiteral("Сохранить историю"), QStringLiteral("История.csv"),
                                         QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")});
    if (path.isEmpty()) return;
    const WaitCursor wait;
    std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::trunc);
    if (!out || !WriteHistoryCsv(out, history_)) ReportSaveFailure(path);
}

void PlotsPage::CopyStatisticsClicked() {
    QApplication::clipboard()->setText(QString::fromStdString(StatisticsText(statistics_)));
}

void PlotsPage::SpectrumChannelPicked(int index) {
    const int channel = spectrumChannelBox_->itemData(index).toInt();
    if (channel == spectrumChannel_) return;
    spectrumChannel_ = channel;
    spectrum_->Clear();
    peakLabel_->clear();
    TellSpectrumChannel();
}

void PlotsPage::LogAxisClicked(bool log) {
    spectrum_->SetAxis(log ? FrequencyAxis::Log : FrequencyAxis::Linear);
    peakLabel_->setText(PeakText());
}

}  // namespace z210::plots
