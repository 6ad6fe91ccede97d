// TMainForm, the program's only window: the device band, the "Мультиметр" and "Генератор" pages
// with the 32 ADC and 2 DAC channel panels, the hidden "Коэффициенты" and "Поверка" pages, and
// the popup menu. Its members are defined in one file per concern.
#pragma once

#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "Z210adcchannelpanel.h"
#include "Z210dacchannelpanel.h"
#include "led_widget.h"
#include "thread_control.h"
#include "thread_flags.h"
#include "z210api.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;

namespace z210 {

class TMainForm : public QWidget {
public:
    // The size of the form definition's client area: minimum height H0 and width W0.
    static constexpr int kFormHeight = 903;
    static constexpr int kFormWidth = 1209;

    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // The device band.
    QGroupBox* ModuleDetectionLMDGroupBox;
    QPushButton* FindDeviceLMDButton;
    QGroupBox* SaveIniSettingLMDGroupBox;
    QCheckBox* AutoSaveSettingsLMDCheckBox;
    QPushButton* SaveSettingsButton;
    QFrame* SelectedModuleLMDSimplePanel;
    LedWidget* ModuleStatusLed;
    QFrame* Bevel3;
    LedWidget* GeneratorStatusLed;
    LedWidget* MultimeterStatusLed;
    QComboBox* ModulesComboBox;
    QFrame* StartMultimeterLMDSimplePanel;
    QPushButton* StartMultimeterLMDSpeedButton;
    LedWidget* AdcFlashLed;
    LedWidget* DacFlashLed;
    QCheckBox* AdcFlagLMDCheckBox;
    QCheckBox* DacFlagLMDCheckBox;

    // The pages.
    QFrame* MainLMDSimplePanel;
    QTabWidget* MainLMDPageControl;
    QWidget* MultimeterLMDTabSheet;
    QWidget* DacsLMDTabSheet;
    QWidget* CorrectionFactorsLMDTabSheet;
    QWidget* VerificationLMDTabSheet;

    // "Мультиметр".
    QFrame* MultimeterLMDSimplePanel;
    QFrame* AdcStreamLMDSimplePanel;
    QGroupBox* AdcGroupParsLMDGroupBox;
    QFrame* AdcChannelsCommonLMDSimplePanel;  // the common channel controls
    QCheckBox* AllChannelsLMDCheckBox;
    QComboBox* InputConnectionModeLMDComboBox;
    QComboBox* AllInputRangeLMDComboBox;
    QComboBox* AllParTypeLMDComboBox;
    QFrame* AdcRateLMDSimplePanel;  // the rate controls
    QLineEdit* AdcRateLMDEdit;
    QLabel* KadrRateLMDLabel;
    QFrame* AverageDividerLMDSimplePanel;  // the averaging control
    QComboBox* AverageDividerLMDComboBox;
    QFrame* AcquisitionTimeLMDSimplePanel;
    QLabel* AcquisitionTimeLMDLabel;
    QFrame* ComputationInfoLMDSimplePanel;
    QLabel* ComputationModeLabLMDLabel;
    QLabel* AmplitudeTypeLabLMDLabel;
    QGroupBox* AdcIndividualParsLMDGroupBox;
    QScrollArea* AdcIndividualParsLMDScrollBox;
    QFrame* AdcIndividualParsLMDSimplePanel;
    QFrame* MultimeterEquipmentLMDSimplePanel;

    // "Генератор".
    QFrame* GeneratorLMDSimplePanel;
    QFrame* DacLMDSimplePanel;
    QLabel* DacRateLMDLabel;
    QFrame* GeneratorEquipmentLMDSimplePanel;

    // "Коэффициенты" (tab hidden).
    QTableWidget* AdcCorrectionCoefsStringGrid;
    QTableWidget* DacCorrectionCoefsStringGrid;

    QMenu* PopupMenu;
    QAction* ApplicationExitItem;

    std::array<TZ210AdcChannelFrame*, 32> AdcFrames{};
    std::array<TZ210DacChannelFrame*, 2> DacFrames{};
    std::array<QWidget*, 2> RunPages{};
    std::array<double, 6> RangeVolts{};
    std::array<int, 3> ModeCodes{};
    std::array<int, 6> RangeCodes{};

    QString CaptionTemplate;
    bool UiBusy = false;
    uint8_t ShowState = 0;
    int OsVersionClass = 0;  // no Windows version on this platform
    Z210_HANDLE DeviceHandle = nullptr;
    ThreadFlags Flags;

    // Sets the enabled state of the container and, recursively, of every control inside it;
    // enabling stops at the channel container (its panels follow their own settings).
    void SetControlsEnabled(QWidget* container, bool enabled);
    // Unticked, nothing selected, no values, no units.
    void ResetAdcChannelPanel(int index);

private:
    void BuildDeviceBand();
    void BuildMultimeterPage();
    void BuildGeneratorPage();
    void BuildHiddenPages();
    void BuildPopupMenu();
    void CreateChannelPanels();
    void ApplySizeRules();
    void HideUnusedControls();
};

}  // namespace z210
