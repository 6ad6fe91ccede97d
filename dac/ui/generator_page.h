// The behaviour of the "Генератор" page: the window's handlers of the two DAC channel panels, the
// DAC output frequency with its label, loading the page from the settings, and what a run and a
// save take from it. The window builds the controls and owns this object; the handlers keep their
// names and each returns at once while the window is busy.
#pragma once

#include <QObject>

#include <array>

#include "dac/ui/Z210dacchannelpanel.h"
#include "calibration_table.h"
#include "dac/core/dac_snapshot.h"
#include "settings/measurement_kinds.h"
#include "page_window.h"
#include "settings_table.h"
#include "settings_values.h"
#include "dac/core/voltage_text.h"
#include "z210api.h"
#include "page_window.h"

class QCheckBox;
class QFrame;
class QLabel;

namespace z210 {

// What the page needs of the window.
class GeneratorWindow : public PageWindow {
public:
    virtual Z210_HANDLE DeviceHandle() const = 0;
    // The open device's description says it has a DAC.
    virtual bool DeviceHasDac() const = 0;
    // Ticks or clears "ЦАП" and runs its change handler.
    virtual void SetDacFlag(bool checked) = 0;
};

// The controls of the page, built by the window.
struct GeneratorControls {
    QCheckBox* DacFlagLMDCheckBox = nullptr;  // read only: whether a run feeds the DAC
    QFrame* DacRateLMDSimplePanel = nullptr;
    QLabel* DacRateLMDLabel = nullptr;
    std::array<TZ210DacChannelFrame*, 2> DacFrames{};
};

class GeneratorPage : public QObject {
public:
    // Binds the panels' check boxes, signal-type lists and edits to the handlers below.
    GeneratorPage(GeneratorWindow& window, const GeneratorControls& controls);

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

    // Loading with a configured device: the panels from the settings (or "?????" and disabled
    // without a DAC), "ЦАП", the output frequency handed to the device and its label.
    bool InitDacsTabSheet(const settings::DeviceSettings& device);
    // Hands DacFreq to the device, which writes back the frequency it uses. False when the device
    // refused it; DacFreq then keeps the requested value.
    bool SetDacRate();
    // The DAC-frequency label: DacFreq in kHz.
    void ShowDacRate();

    // The copy of the page a run of the output thread works from (on the GUI thread).
    DacRunSnapshot RunSnapshot(AmplitudeType amplitudeType, const std::array<CoefPair, 2>& dacCodeCoef) const;
    // What a save writes of the page: "ЦАП" and each panel's controls that hold a value.
    void CaptureSettings(settings::DeviceSettings& device) const;
    // Whether a save writes the DAC key id of channel (0 or 1): its control is enabled and, for a
    // numeric field, holds a number. False for keys that are not a DAC channel's.
    bool SavesDacKey(settings::SettingId id, int channel) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect();
    // The panel the control's tag names, when the control is one of its parameter edits or its
    // signal-type list.
    TZ210DacChannelFrame* PanelOfTag(const QObject* control) const;
    void PlaceRatePanel(int top);

    GeneratorWindow& window_;
    GeneratorControls c_;
};

}  // namespace z210
