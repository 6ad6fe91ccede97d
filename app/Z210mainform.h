// TMainForm, the program's only window: a frame that holds the device session, the device band
// (discovery, the device list, the run controls, saving), a tab control with the pages and the
// popup menu. Each page builds and owns its controls; what crosses pages goes through the run
// coordinator. Its members are defined in one file per concern.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

#include "adc/ui/multimeter_page.h"
#include "calibration_table.h"
#include "dac/ui/generator_page.h"
#include "device_session.h"
#include "init_mode.h"
#include "init_window.h"
#include "plots_page.h"
#include "run_coordinator.h"
#include "settings_saving.h"
#include "thread_flags.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;

namespace z210 {

class LedWidget;
struct MainFormProbe;

class TMainForm : public QWidget,
                  public InitWindow,
                  public MultimeterWindow,
                  public GeneratorWindow,
                  public settings::SettingsWindow {
public:
    // The client area the window is laid out for, before its size rules fit it to the screen.
    static constexpr int kFormHeight = 903;
    static constexpr int kFormWidth = 1209;

    // The pages of the tab control, in order.
    enum class Page : int { Multimeter = 0, Generator = 1, Plots = 2, CorrectionFactors = 3, Verification = 4 };

    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // The settings file (beside the executable by default); set before the first discovery.
    void SetSettingsPath(const QString& path) { settingsPath_ = path; }

    // Thread control and run state (one click starts a run, the next one only stops it).
    void RequestInitThread(InitMode mode, bool loadSettings);
    void StartThread();
    void StartLMDSpeedButtonClick();
    // The user is about to switch to page newPage; sets cancel to keep the current page.
    void MainLMDPageControlChangingEx(int newPage, bool& cancel);
    void FindDeviceLMDButtonClick();
    void ModulesComboBoxChange();
    void ApplicationExitClick();

    // PageWindow: what every page uses.
    BusyState& Busy() override { return busy_; }
    void StopThreads() override;
    void UpdateStartButton() override;
    // Sets the enabled state of the container and, recursively, of every control inside it;
    // enabling stops at the channel container (its panels follow their own settings).
    void SetControlsEnabled(QWidget* container, bool enabled) override;

    // MultimeterWindow and GeneratorWindow.
    Z210_HANDLE DeviceHandle() const override { return session_.Handle(); }
    std::array<CoefPair, 6> WorkingAdcCoefs() const override { return calibration_.WorkingCoefs.AdcCodeCoef; }
    bool DeviceHasDac() const override { return session_.HasDac(); }
    std::string DeviceSerial() const override;

    // SettingsWindow: what saving uses.
    settings::SettingsValues CurrentSettings() const override;
    bool ControlEnabled(const settings::SettingRow& row, int index) const override;

    // InitWindow: what the initialization-and-configuration thread uses.
    DeviceSession& Session() override { return session_; }
    QString CaptionTemplate() const override { return captionTemplate_; }
    void MarkInitThreadRunning() override { flags_.InitThreadRunning.store(true); }
    void DisablePopupAutoShow() override { popupAutoShow_ = false; }
    void LockForInit() override;
    void DisableDeviceAndMainControls() override;
    QString SettingsFilePath() const override { return settingsPath_; }
    void SetDeviceList(const QStringList& entries, int selected) override;
    int SelectedDevice() const override;
    void ShowCaption(const QString& caption) override;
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
    friend struct MainFormProbe;

    // How far the window has come on its way to the screen: the first resize after it is shown
    // centres it vertically and asks for the first discovery.
    enum class ShowState : uint8_t { Building, Built, Shown, Placed };

    void BuildDeviceBand();
    void BuildHiddenPages();
    void BuildPopupMenu();
    void ApplySizeRules();
    void HideUnusedControls();
    void ConnectHandlers();
    std::unique_ptr<ThreadControl> MakeThreadControl();
    // The page of the tab control a run would start on.
    RunPage ActiveRunPage() const;
    // The Escape key before any control sees it; true when it was handled.
    bool EscapeShortcut();
    void SetApplicationActive(bool active);
    void FirstShownResize();
    void FormClose();

    // The device: the library handle, the listed devices, the open one and its state.
    DeviceSession session_;
    CalibrationTables calibration_;
    ThreadFlags flags_;
    BusyState busy_;
    QString settingsPath_;
    QString captionTemplate_;
    bool popupAutoShow_ = true;
    ShowState showState_ = ShowState::Building;
    int currentPage_ = 0;

    // The device band.
    QGroupBox* ModuleDetectionLMDGroupBox = nullptr;
    QPushButton* FindDeviceLMDButton = nullptr;
    QGroupBox* SaveIniSettingLMDGroupBox = nullptr;
    QCheckBox* AutoSaveSettingsLMDCheckBox = nullptr;
    QPushButton* SaveSettingsButton = nullptr;
    QFrame* SelectedModuleLMDSimplePanel = nullptr;
    LedWidget* ModuleStatusLed = nullptr;
    QFrame* Bevel3 = nullptr;
    LedWidget* GeneratorStatusLed = nullptr;
    LedWidget* MultimeterStatusLed = nullptr;
    QComboBox* ModulesComboBox = nullptr;
    QFrame* StartMultimeterLMDSimplePanel = nullptr;
    QPushButton* StartMultimeterLMDSpeedButton = nullptr;
    LedWidget* AdcFlashLed = nullptr;
    LedWidget* DacFlashLed = nullptr;
    QCheckBox* AdcFlagLMDCheckBox = nullptr;
    QCheckBox* DacFlagLMDCheckBox = nullptr;

    // The pages' frame and the hidden "Коэффициенты" and "Поверка" pages.
    QFrame* MainLMDSimplePanel = nullptr;
    QTabWidget* MainLMDPageControl = nullptr;
    QWidget* CorrectionFactorsLMDTabSheet = nullptr;
    QWidget* VerificationLMDTabSheet = nullptr;
    QTableWidget* AdcCorrectionCoefsStringGrid = nullptr;
    QTableWidget* DacCorrectionCoefsStringGrid = nullptr;
    QPushButton* StartVerificationLMDButton = nullptr;
    QTextEdit* VerificationLMDMemo = nullptr;

    QMenu* PopupMenu = nullptr;
    QAction* SaveDefaultSettings = nullptr;
    QAction* SaveCurrentSettings = nullptr;
    QAction* ApplicationExitItem = nullptr;

    // What crosses the pages, the pages and saving. The destructor ends the run threads before
    // any of them goes.
    std::unique_ptr<RunCoordinator> run_;
    // Gone after the multimeter page, whose queued feed calls reach it.
    std::unique_ptr<plots::PlotsPage> plots_;
    std::unique_ptr<MultimeterPage> multimeter_;
    std::unique_ptr<GeneratorPage> generator_;
    std::unique_ptr<settings::SettingsSaving> saving_;
};

}  // namespace z210
