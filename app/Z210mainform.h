// TMainForm, the program's only window: the device band, the "Мультиметр" and "Генератор" pages
// with the 32 ADC and 2 DAC channel panels, the hidden "Коэффициенты" and "Поверка" pages, and
// the popup menu. Its members are defined in one file per concern.
#pragma once

#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "adc/ui/Z210adcchannelpanel.h"
#include "dac/ui/Z210dacchannelpanel.h"
#include "calibration_table.h"
#include "device_session.h"
#include "dac/ui/generator_page.h"
#include "ini_file.h"
#include "init_window.h"
#include "led_widget.h"
#include "adc/ui/multimeter_page.h"
#include "dac/ui/output_window.h"
#include "settings_saving.h"
#include "thread_control.h"
#include "thread_flags.h"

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
class QTextEdit;

namespace z210 {

class TMainForm : public QWidget,
                  public InitWindow,
                  public MultimeterWindow,
                  public GeneratorWindow,
                  public OutputWindow,
                  public settings::SettingsWindow {
public:
    // The client area the window is laid out for: minimum height H0 and width W0.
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
    QFrame* DacRateLMDSimplePanel;
    QLabel* DacRateLMDLabel;
    QFrame* GeneratorEquipmentLMDSimplePanel;

    // "Коэффициенты" (tab hidden).
    QTableWidget* AdcCorrectionCoefsStringGrid;
    QTableWidget* DacCorrectionCoefsStringGrid;

    // "Поверка" (tab hidden).
    QPushButton* StartVerificationLMDButton;
    QTextEdit* VerificationLMDMemo;

    QMenu* PopupMenu;
    QAction* SaveDefaultSettings;
    QAction* SaveCurrentSettings;
    QAction* ApplicationExitItem;

    std::array<TZ210AdcChannelFrame*, 32> AdcFrames{};
    std::array<TZ210DacChannelFrame*, 2> DacFrames{};
    std::array<QWidget*, 2> RunPages{};
    // The behaviour of the "Мультиметр" page.
    std::unique_ptr<MultimeterPage> Multimeter;
    // Saving the settings: the button, the menu items, auto-save.
    std::unique_ptr<settings::SettingsSaving> Saving;
    // The behaviour of the "Генератор" page.
    std::unique_ptr<GeneratorPage> Generator;

    std::unique_ptr<IniFile> SettingsFile;  // the window's settings-file object, when it holds one
    QString CaptionTemplateText;
    QString ApplicationTitle;
    QString SettingsPath;                   // the settings file (beside the executable by default)
    CalibrationTables Calibration;
    int CalibrationSource = 1;
    bool PopupAutoShow = true;
    bool UiBusy = false;
    uint8_t ShowState = 0;
    ThreadFlags Flags;

    // Thread control and run state (one click starts a run, the next one only stops it).
    void RequestInitThread(int mode, bool loadSettings);
    void StartThread();
    void StopThreads() override;
    void StartLMDSpeedButtonClick();
    void FlagLMDCheckBoxChange(QObject* sender);
    void UpdateStartButton() override;
    // The user is about to switch to page newPage; sets cancel to keep the current page.
    void MainLMDPageControlChangingEx(int newPage, bool& cancel);
    void FindDeviceLMDButtonClick();
    void ModulesComboBoxChange();
    // What the "АЦП" box does to the channel area.
    void ApplyAdcEnable(bool enabled);
    void ApplicationExitClick();

    // Sets the enabled state of the container and, recursively, of every control inside it;
    // enabling stops at the channel container (its panels follow their own settings).
    void SetControlsEnabled(QWidget* container, bool enabled) override;
    // Unticked, nothing selected, no values, no units.
    void ResetAdcChannelPanel(int index);

    // MultimeterWindow: what the multimeter page uses.
    bool& BusyFlag() override { return UiBusy; }
    Z210_HANDLE DeviceHandle() const override { return session_.Handle(); }
    void SetAdcFlag(bool checked) override;
    DacRunPart DacRun() const override;
    std::array<CoefPair, 6> WorkingAdcCoefs() const override { return Calibration.WorkingCoefs.AdcCodeCoef; }
    void ShowDacRate(double dacFreq) override;

    // SettingsWindow: what saving uses.
    std::unique_ptr<IniFile>& SettingsFileObject() override { return SettingsFile; }
    settings::SettingsValues CurrentSettings() const override;
    bool ControlEnabled(const settings::SettingRow& row, int index) const override;

    // GeneratorWindow: what the generator page uses.
    bool DeviceHasDac() const override { return session_.HasDac(); }
    void SetDacFlag(bool checked) override;

    // OutputWindow: the DAC output thread's steps.
    DacRunSnapshot TakeDacRunSnapshot() override;
    void ShowDacLed(bool on) override;

    // InitWindow: what the initialization-and-configuration thread uses.
    DeviceSession& Session() override { return session_; }
    QString CaptionTemplate() const override { return CaptionTemplateText; }
    std::atomic<bool>& InitThreadRunning() override { return Flags.InitThreadRunning; }
    void DisablePopupAutoShow() override { PopupAutoShow = false; }
    void LockForInit() override;
    void DisableDeviceAndMainControls() override;
    QString SettingsFilePath() const override { return SettingsPath; }
    void SetDeviceList(const QStringList& entries, int selected) override;
    int SelectedDevice() const override;
    void ShowCaption(const QString& caption, const QString& applicationTitle) override;
    void ShowStatusLed(const QColor& color, const QString& hint) override;
    void MoveWindowTo(int top, int left) override;
    bool ReadSettingsFile(IniFile* settings, bool loadSettings) override;
    void UnlockAfterInit(DeviceState state) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectHandlers();
    // The Escape key before any control sees it; true when it was handled.
    bool EscapeShortcut();
    void SetApplicationActive(bool active);
    // The first resize after the window was shown centres it vertically and asks for the first
    // discovery.
    void FirstShownResize();
    void FormClose();

    // The device: the library handle, the listed devices, the open one and its state.
    DeviceSession session_;
    std::unique_ptr<ThreadControl> threads_;
    int currentPage_ = 0;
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
