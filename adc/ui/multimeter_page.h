// The behaviour of the "Мультиметр" page: the group controls of "Общие параметры", the 32 channel
// panels, the ADC frequency and averaging, and programming the channel table and the ADC frequency
// of the open device. The window builds the controls and owns this object; the handlers keep their
// names and each returns at once while the window is busy.
#pragma once

#include <QObject>
#include <QString>

#include <array>

#include "adc/ui/Z210adcchannelpanel.h"
#include "adc/ui/acquisition_window.h"
#include "calibration_table.h"
#include "adc/rules/channel_table.h"
#include "settings/measurement_kinds.h"
#include "page_window.h"
#include "settings_values.h"
#include "z210api.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace z210 {

class LedWidget;

// The DAC side of a run as the generator's controls show it.
struct DacRunPart {
    uint32_t streamBits = 0;  // Z210_STREAM_DAC1 | Z210_STREAM_DAC2 of the checked DAC channels
    bool setDacRate = false;  // "ЦАП" is ticked
    double dacFreq = 0;       // the requested DAC output rate, Hz
};

// What the page needs of the window.
class MultimeterWindow : public PageWindow {
public:
    virtual Z210_HANDLE DeviceHandle() const = 0;
    // Ticks or clears "АЦП" and runs its change handler.
    virtual void SetAdcFlag(bool checked) = 0;
    // For a run: the DAC side, the working ADC coefficients, and showing the DAC rate in use.
    virtual DacRunPart DacRun() const = 0;
    virtual std::array<CoefPair, 6> WorkingAdcCoefs() const = 0;
    virtual void ShowDacRate(double dacFreq) = 0;
};

// The controls of the page, built by the window.
struct MultimeterControls {
    QCheckBox* AllChannelsLMDCheckBox = nullptr;
    QComboBox* InputConnectionModeLMDComboBox = nullptr;
    QComboBox* AllInputRangeLMDComboBox = nullptr;
    QComboBox* AllParTypeLMDComboBox = nullptr;
    QLineEdit* AdcRateLMDEdit = nullptr;
    QLabel* KadrRateLMDLabel = nullptr;
    QLabel* AverageDividerLabLMDLabel = nullptr;
    QComboBox* AverageDividerLMDComboBox = nullptr;
    QLabel* ComputationModeLabLMDLabel = nullptr;
    QLabel* AmplitudeTypeLabLMDLabel = nullptr;
    QGroupBox* AdcGroupParsLMDGroupBox = nullptr;
    QGroupBox* AdcIndividualParsLMDGroupBox = nullptr;
    std::array<TZ210AdcChannelFrame*, 32> AdcFrames{};
    // The run's controls.
    QPushButton* StartMultimeterLMDSpeedButton = nullptr;
    QCheckBox* AdcFlagLMDCheckBox = nullptr;
    LedWidget* AdcFlashLed = nullptr;
    QLabel* AcquisitionTimeLMDLabel = nullptr;
};

class MultimeterPage : public QObject, public AcquisitionWindow {
public:
    MultimeterPage(MultimeterWindow& window, const MultimeterControls& controls);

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
    void InputRangeLMDComboBoxChange();
    void ParTypeLMDComboBoxChange(QObject* sender);
    // Timing controls.
    void AverageDividerLMDComboBoxChange();
    void CommonLMDEditChange();
    // The key as the ADC-frequency field receives it; false when the key is dropped.
    bool CommonLMDEditKeyPress(int key, const QString& text);

    // What "АЦП" does to the channel area (the window enables the groups first when it is ticked).
    void ApplyAdcEnable(bool enabled);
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

    // The channel set-up the controls show.
    ChannelSetUp CurrentSetUp() const;

    // AcquisitionWindow: the run's steps on the GUI thread.
    Z210_HANDLE RunDevice() const override { return window_.DeviceHandle(); }
    AcquisitionSetup ShowRunStarted() override;
    void ShowAdcConfigured(const AdcRunShape& shape) override;
    void ShowDacRate(double dacFreq) override { window_.ShowDacRate(dacFreq); }
    void ShowResults(const RecordValues& values) override;
    void RestoreLifeLed() override;
    void ShowRunStopped() override;
    const ChannelSelection& Selection() const override { return selection_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect();
    int ConnectionMode() const;
    int ActivePanels() const;
    void ShowGroupCheck();
    void ShowGroupRange();
    void ShowGroupType();
    // Rule A or rule U by the panel's check box.
    void ApplyCheckRule(TZ210AdcChannelFrame* panel);
    void ProgramTableAndRate();
    void ShowNoRates();
    // The Enter of the ADC-frequency field; the field stays red after a failure.
    void CommitAdcRate();
    // A panel's entry of the run's selection: its check box enabled and checked.
    void UpdateSelection(size_t panel);
    void ShowRunButton(bool running);

    MultimeterWindow& window_;
    MultimeterControls c_;
    bool applicationActive_ = false;
    ChannelSelection selection_{};
    // What the running record's values are shown with.
    AcquisitionSetup runSetup_;
    size_t runPhysChannels_ = 0;
};

}  // namespace z210
