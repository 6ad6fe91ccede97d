// The "Мультиметр" page: it builds and owns its controls (the group controls of "Общие
// параметры", the 32 channel panels, the ADC frequency and averaging), carries the page's handlers
// and programs the channel table and the ADC frequency of the open device. Each handler returns at
// once while the window is busy.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <string>

#include "adc/rules/channel_table.h"
#include "adc/ui/Z210adcchannelpanel.h"
#include "adc/ui/acquisition_window.h"
#include "calibration_table.h"
#include "instrument/instrument_config.h"
#include "instrument/reading.h"
#include "page_window.h"
#include "settings/measurement_kinds.h"
#include "settings_values.h"
#include "z210api.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace z210 {

class LedWidget;
class RecordLogPanel;

// What the page needs of the window.
class MultimeterWindow : public virtual PageWindow {
public:
    virtual Z210_HANDLE DeviceHandle() const = 0;
    virtual std::array<CoefPair, 6> WorkingAdcCoefs() const = 0;
    // The serial number of the open device.
    virtual std::string DeviceSerial() const = 0;
    // The settings file the window reads (the summary's hint names it).
    virtual QString SettingsFilePath() const = 0;
};

// What the page needs of the run that crosses pages: the "АЦП" flag, the DAC side of a run and
// showing the DAC rate the run uses. As a RecordSink it takes the readings of a run for whoever
// keeps them beyond the page: RunStarted once the ADC is configured, TakeRecord for each record,
// then MeasuredRunEnded. They come after the run's synchronized steps, in order, so the
// acquisition never waits for them.
class MultimeterRun : public RecordSink {
public:
    // Ticks or clears "АЦП" and runs its change handler.
    virtual void SetAdcFlag(bool checked) = 0;
    // The generator's part of the set-up as its controls show it ("ЦАП", its channels), and the
    // DAC output rate a run sets, Hz.
    virtual void CaptureGenerator(InstrumentConfig& config) const = 0;
    virtual double DacRateHz() const = 0;
    virtual void ShowDacRate(double dacFreq) = 0;
    virtual void MeasuredRunEnded() = 0;
};

// The run controls of the window's device band that the page drives.
struct MultimeterRunControls {
    QPushButton* StartMultimeterLMDSpeedButton = nullptr;
    QCheckBox* AdcFlagLMDCheckBox = nullptr;
    LedWidget* AdcFlashLed = nullptr;
};

// The controls of the page.
struct MultimeterControls {
    QWidget* MultimeterLMDTabSheet = nullptr;
    QFrame* MultimeterLMDSimplePanel = nullptr;
    QFrame* AdcStreamLMDSimplePanel = nullptr;
    QGroupBox* AdcGroupParsLMDGroupBox = nullptr;
    QFrame* AdcChannelsCommonLMDSimplePanel = nullptr;
    QCheckBox* AllChannelsLMDCheckBox = nullptr;
    QComboBox* InputConnectionModeLMDComboBox = nullptr;
    QComboBox* AllInputRangeLMDComboBox = nullptr;
    QComboBox* AllParTypeLMDComboBox = nullptr;
    QFrame* AdcRateLMDSimplePanel = nullptr;
    QLineEdit* AdcRateLMDEdit = nullptr;
    QLabel* KadrRateLMDLabel = nullptr;
    QFrame* AverageDividerLMDSimplePanel = nullptr;
    QLabel* AverageDividerLabLMDLabel = nullptr;
    QComboBox* AverageDividerLMDComboBox = nullptr;
    QFrame* AcquisitionTimeLMDSimplePanel = nullptr;
    QLabel* AcquisitionTimeLMDLabel = nullptr;
    QFrame* ComputationInfoLMDSimplePanel = nullptr;
    RecordLogPanel* RecordLog = nullptr;
    QLabel* ComputationModeLabLMDLabel = nullptr;
    QLabel* AmplitudeTypeLabLMDLabel = nullptr;
    QGroupBox* AdcIndividualParsLMDGroupBox = nullptr;
    // One read-only line in the title strip of "Индивидуальные параметры": what is measured.
    QLabel* MeasurementSummaryLabel = nullptr;
    QScrollArea* AdcIndividualParsLMDScrollBox = nullptr;
    QFrame* AdcIndividualParsLMDSimplePanel = nullptr;
    QFrame* MultimeterEquipmentLMDSimplePanel = nullptr;
    std::array<TZ210AdcChannelFrame*, 32> AdcFrames{};
    // The run's controls, from the device band.
    QPushButton* StartMultimeterLMDSpeedButton = nullptr;
    QCheckBox* AdcFlagLMDCheckBox = nullptr;
    LedWidget* AdcFlashLed = nullptr;
};

class MultimeterPage : public QObject, public AcquisitionWindow {
public:
    // Builds the page as a new tab of pages and binds its controls to the handlers.
    MultimeterPage(MultimeterWindow& window, MultimeterRun& run, QTabWidget* pages, const MultimeterRunControls& runControls);

    const MultimeterControls& Controls() const { return c_; }

    // The settings of the page as read from the file.
    QString ComputationMethodText;
    QString AmplitudeTypeText;
    ComputationMethod Method = ComputationMethod::Sum;
    AmplitudeType Amplitude = AmplitudeType::Rms;
    double MaxAcquisitionTime = 0.75;  // s
    settings::RangePrecision Precision;
    // The ADC conversion and frame frequencies the device reported, in Hz.
    double AdcFreq = 0;
    double FrameFreq = 0;

    // Group controls.
    void AllChannelsLMDCheckBoxChange();
    void AllInputRangeLMDComboBoxChange();
    void AllParTypeLMDComboBoxChange();
    void InputConnectionModeLMDComboBoxChange();
    // Panel controls; sender is the control that changed.
    void EnaChannelLMDCheckBoxChange(QObject* sender);
    void InputRangeLMDComboBoxChange(QObject* sender);
    void ParTypeLMDComboBoxChange(QObject* sender);
    // Timing controls.
    void AverageDividerLMDComboBoxChange();
    void CommonLMDEditChange();
    // The key as the ADC-frequency field receives it; false when the key is dropped.
    bool CommonLMDEditKeyPress(int key, const QString& text);

    // What "АЦП" does to the channel area (the window enables the groups first when it is ticked).
    void ApplyAdcEnable(bool enabled);
    // A change of "АЦП": the groups enabled when it is ticked, then ApplyAdcEnable.
    void AdcFlagChanged(bool ticked);
    // The page as a discovery leaves it: no mode, no group state, no rates, every panel reset.
    void ResetForDiscovery();
    // The page's controls unlocked for a configured device after an initialization.
    void UnlockForConfiguredDevice();
    // Whether the ADC-frequency field holds a confirmed entry (the start button needs one).
    bool RateEntryConfirmed() const;
    // The container of the channel panels: enabling a container stops there.
    bool IsChannelContainer(const QWidget* widget) const;

    // The window's size rules: the page's width, and fitting it to the page area of the tab
    // control (the equipment panel dropped, the panel centred, widened for a scroll bar when the
    // channel area needs one; true then).
    int PanelWidth() const;
    void FitToPage(QSize page);
    bool ChannelAreaNeedsScrollBar() const;
    void WidenForScrollBar(int scrollBar, int pageWidth);
    // The mouse wheel over the channel area scrolls it by steps; true when it was taken.
    bool ScrollChannelArea(QObject* watched, int wheelDelta);
    // Application activation: hovering selects values only while the application is active.
    void SetApplicationActive(bool active);

    // Programs the logical channel table from the controls. False when the device refused it
    // (reported) or when no active channel is checked (nothing sent, nothing reported).
    bool SetControlTable();
    // Programs the ADC frequency in the field's text and reads back what the device uses.
    bool SetAdcRate();
    // The frequencies in the field and the frame label, or "------" after a failure.
    void ShowAdcRates(bool programmed);

    // Loading: the method, the amplitude type, the precision and the channel controls, then "АЦП".
    bool ReadAdcSettings(const settings::DeviceSettings& device);
    // Loading with a configured device: the frequency from the file, the table and the rate.
    bool ReadAdcRate(const settings::DeviceSettings& device);
    // What a save writes of the page.
    void CaptureSettings(settings::DeviceSettings& device) const;
    bool AdcRateFieldEnabled() const;

    // The multimeter's part of the set-up the controls show.
    void CaptureConfig(InstrumentConfig& config) const;

    // The log controls' settings.
    void ReadLogSettings(const settings::LogSettings& log);
    void CaptureLogSettings(settings::LogSettings& log) const;
    // What the next records do with a spectrum: the request PackSpectrumRequest makes
    // (adc/run/spectrum_request.h: the physical channel, and whether it is drawn or only kept).
    void SetSpectrumChannel(int request) { spectrumChannel_.store(request); }

    // AcquisitionWindow: the run's steps on the GUI thread.
    Z210_HANDLE RunDevice() const override { return window_.DeviceHandle(); }
    AcquisitionSetup ShowRunStarted() override;
    void ShowAdcConfigured(const AdcRunShape& shape) override;
    void ShowDacRate(double dacFreq) override { run_.ShowDacRate(dacFreq); }
    void ShowResults(const RecordValues& values, const RecordContext& context) override;
    void RestoreLifeLed() override;
    void ShowRunStopped() override;
    const ChannelSelection& Selection() const override { return selection_; }
    const std::atomic<int>& SpectrumChannel() const override { return spectrumChannel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(QTabWidget* pages);
    void BuildCommonControls();
    void BuildChannelArea();
    void CreateChannelPanels();
    void HideUnusedControls();
    void Connect();
    int ConnectionMode() const;
    int ActivePanels() const;
    void ShowGroupCheck();
    void ShowGroupRange();
    void ShowGroupType();
    // The value fields of a panel by its check box: those of its type when checked, none when
    // not.
    void ApplyCheckRule(TZ210AdcChannelFrame* panel);
    void ProgramTableAndRate();
    void ShowNoRates();
    // The summary line and its hint; samples: N of a record, 0 when not known.
    void ShowSummary(uint32_t samples);
    // N of a record the controls' set-up would give at the frame rate the device reported.
    uint32_t ExpectedSamples() const;
    // The panel that holds control, or null.
    TZ210AdcChannelFrame* PanelOf(const QObject* control) const;
    // The Enter of the ADC-frequency field; the field stays red after a failure.
    void CommitAdcRate();
    // A panel's entry of the run's selection: its check box enabled and checked.
    void UpdateSelection(size_t panel);
    void ShowRunButton(bool running);
    // The feed of the run's readings to the log panel and the run: the run's channels, a
    // record's readings, the end.
    void FeedRunStart(const AdcRunShape& shape);
    void FeedRecord(const RecordValues& values, const RecordContext& context);
    void FeedRunEnd();
    std::array<RecordSink*, 2> RecordSinks() const;

    MultimeterWindow& window_;
    MultimeterRun& run_;
    MultimeterControls c_;
    bool applicationActive_ = false;
    ChannelSelection selection_{};
    // What the running record's values are shown with.
    AcquisitionSetup runSetup_;
    size_t runPhysChannels_ = 0;
    std::atomic<int> spectrumChannel_{-1};
    RunDescription measuredRun_;
    std::chrono::system_clock::time_point runStart_;
    uint64_t recordNumber_ = 0;
};

}  // namespace z210
