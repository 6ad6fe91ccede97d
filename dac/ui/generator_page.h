// The "Генератор" page: it builds and owns its controls (the two DAC channel panels and the DAC
// output frequency with its label), carries the page's handlers, loads the page from the settings
// and gives a run and a save what they take from it. Each handler returns at once while the window
// is busy.
#pragma once

#include <QObject>

#include <array>

#include "calibration_table.h"
#include "dac/core/dac_snapshot.h"
#include "dac/core/voltage_text.h"
#include "dac/ui/Z210dacchannelpanel.h"
#include "instrument/instrument_config.h"
#include "page_window.h"
#include "settings/measurement_kinds.h"
#include "settings_table.h"
#include "settings_values.h"
#include "z210api.h"

class QCheckBox;
class QFrame;
class QLabel;
class QTabWidget;

namespace z210 {

// What the page needs of the window.
class GeneratorWindow : public virtual PageWindow {
public:
    virtual Z210_HANDLE DeviceHandle() const = 0;
    // The open device's description says it has a DAC.
    virtual bool DeviceHasDac() const = 0;
};

// What the page needs of the run that crosses pages: the "ЦАП" flag.
class GeneratorRun {
public:
    virtual ~GeneratorRun() = default;
    // Ticks or clears "ЦАП" and runs its change handler.
    virtual void SetDacFlag(bool checked) = 0;
};

// The controls of the page.
struct GeneratorControls {
    QCheckBox* DacFlagLMDCheckBox = nullptr;  // of the device band; read only: whether a run feeds the DAC
    QWidget* DacsLMDTabSheet = nullptr;
    QFrame* GeneratorLMDSimplePanel = nullptr;
    QFrame* DacLMDSimplePanel = nullptr;
    QFrame* DacRateLMDSimplePanel = nullptr;
    QLabel* DacRateLMDLabel = nullptr;
    QFrame* GeneratorEquipmentLMDSimplePanel = nullptr;
    std::array<TZ210DacChannelFrame*, 2> DacFrames{};
};

class GeneratorPage : public QObject {
public:
    // Builds the page as a new tab of pages and binds the panels' check boxes, signal-type lists
    // and edits to the handlers below; dacFlag is the device band's "ЦАП".
    GeneratorPage(GeneratorWindow& window, GeneratorRun& run, QTabWidget* pages, QCheckBox* dacFlag);

    const GeneratorControls& Controls() const { return c_; }

    // The DAC output frequency per channel in Hz: as requested, then as the device accepted it.
    double DacFreq = 0;

    // The window's handlers of the panels; sender is the control.
    void EnaGeneratorChannelLMDCheckBoxChange(QObject* sender);
    void GeneratorSignalTypeChange(QObject* sender);
    // The key as the edit receives it; false when it is dropped.
    bool GeneratorSignalKeyPress(QObject* sender, EditKey key);
    void GeneratorSignalChange(QObject* sender);

    // What "ЦАП" does to the panels.
    void ApplyDacEnable(bool enabled);
    // The page's controls unlocked for a configured device after an initialization.
    void UnlockForConfiguredDevice();
    // Whether every parameter edit holds a confirmed entry (the start button needs them).
    bool EntriesConfirmed() const;
    // The streams of the checked DAC channels (Z210_STREAM_DAC1, Z210_STREAM_DAC2).
    uint32_t CheckedDacStreams() const;
    // The window's size rules: the equipment panel dropped and the page's panel moved up.
    void FitToPage();

    // Loading with a configured device: the panels from the settings (or "?????" and disabled
    // without a DAC), "ЦАП", the output frequency handed to the device and its label.
    bool InitDacsTabSheet(const settings::DeviceSettings& device);
    // Hands DacFreq to the device, which writes back the frequency it uses. False when the device
    // refused it; DacFreq then keeps the requested value.
    bool SetDacRate();
    // The DAC-frequency label: DacFreq in kHz.
    void ShowDacRate();

    // The copy of the page a run of the output thread works from (on the GUI thread).
    // The generator's part of the set-up the controls show: "ЦАП", the rate, the channels' values
    // (NaN for a field that is no number).
    void CaptureConfig(InstrumentConfig& config) const;
    DacRunSnapshot RunSnapshot(AmplitudeType amplitudeType, const std::array<CoefPair, 2>& dacCodeCoef) const;
    // What a save writes of the page: "ЦАП" and each panel's controls that hold a value.
    void CaptureSettings(settings::DeviceSettings& device) const;
    // Whether a save writes the DAC key id of channel (0 or 1): its control is enabled and, for a
    // numeric field, holds a number. False for keys that are not a DAC channel's.
    bool SavesDacKey(settings::SettingId id, int channel) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(QTabWidget* pages);
    void Connect();
    // The panel the control's tag names, when the control is one of its parameter edits or its
    // signal-type list.
    TZ210DacChannelFrame* PanelOfTag(const QObject* control) const;
    void PlaceRatePanel(int top);

    GeneratorWindow& window_;
    GeneratorRun& run_;
    GeneratorControls c_;
};

}  // namespace z210
