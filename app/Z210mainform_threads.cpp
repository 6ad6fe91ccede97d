// TMainForm: thread control and run state - the start button, the page change rule,
// "Обнаружить" and the device list.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include <string>

#include "Initandconfigthread.h"
#include "Z210mainform.h"
#include "adc/ui/Mainthread.h"
#include "dac/ui/Outputthread.h"
#include "dialogs.h"

namespace z210 {

// Builds the hooks ThreadControl uses to create its threads, and each lambda captures this. The
// main and DAC threads share flags_ with ThreadControl. The DAC thread receives only its three
// flags, and the init thread is returned as a raw pointer.
std::unique_ptr<ThreadControl> TMainForm::MakeThreadControl() {
    ThreadControl::Window window;
    window.messageTarget = this;
    window.createInitThread = [this](InitMode mode, bool load) -> WorkerThread* {
        return new TInitAndConfigThread(*this, mode, load);
    };
    window.createMainThread = [this](RunPage page) -> std::unique_ptr<WorkerThread> {
        return std::make_unique<TMainThread>(*multimeter_, flags_, page);
    };
    window.createDacThread = [this]() -> std::unique_ptr<WorkerThread> {
        return std::make_unique<TOutputThread>(
            *run_, OutputFlags{flags_.DacThreadRunning, flags_.AdcStreamsReady, flags_.DacPreloaded});
    };
    window.activeRunPage = [this] { return ActiveRunPage(); };
    window.closeWindow = [this] { close(); };
    return std::make_unique<ThreadControl>(flags_, window);
}

// The tab index is cast to Page. Any index not listed, including -1 for no tab, gives
// RunPage::None, which the start handlers treat as nothing to start.
RunPage TMainForm::ActiveRunPage() const {
    switch (static_cast<Page>(MainLMDPageControl->currentIndex())) {
        // The «Графики» page shows the multimeter's readings: its start runs the multimeter.
        case Page::Multimeter:
        case Page::Plots: return RunPage::Multimeter;
        case Page::Generator: return RunPage::Generator;
        default: return RunPage::None;
    }
}

void TMainForm::ConnectHandlers() {
    // Both start buttons share one handler. Each flag checkbox tells run_ which of them changed.
    connect(StartMultimeterLMDSpeedButton, &QPushButton::clicked, this, [this] { StartLMDSpeedButtonClick(); });
    connect(StartVerificationLMDButton, &QPushButton::clicked, this, [this] { StartLMDSpeedButtonClick(); });
    for (QCheckBox* flag : {AdcFlagLMDCheckBox, DacFlagLMDCheckBox})
        connect(flag, &QCheckBox::stateChanged, this, [this, flag] { run_->FlagLMDCheckBoxChange(flag); });
    connect(FindDeviceLMDButton, &QPushButton::clicked, this, [this] { FindDeviceLMDButtonClick(); });
    // activated fires only on a user's choice, not on SetDeviceList's programmatic
    // setCurrentIndex.
    connect(ModulesComboBox, qOverload<int>(&QComboBox::activated), this, [this] { ModulesComboBoxChange(); });
    // currentChanged fires after the tab has already switched, so a refusal puts the old index
    // back under the busy guard. That re-entry stops at the page == currentPage_ check. For
    // example, on page 0 with no configured device, clicking the generator tab sets cancel, the
    // index returns to 0, and currentPage_ stays 0.
    connect(MainLMDPageControl, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == currentPage_) return;
        bool cancel = false;
        MainLMDPageControlChangingEx(page, cancel);
        if (cancel) {
            const BusyGuard busy(busy_);
            MainLMDPageControl->setCurrentIndex(currentPage_);
        } else {
            currentPage_ = page;
        }
    });
    connect(ApplicationExitItem, &QAction::triggered, this, [this] { ApplicationExitClick(); });
    connect(SaveCurrentSettings, &QAction::triggered, this, [this] { saving_->SaveCurrentSettingsClick(); });
    connect(SaveDefaultSettings, &QAction::triggered, this, [this] { saving_->SaveDefaultSettingsClick(); });
}

// These forward to run_, which ThreadControl provides.
void TMainForm::RequestInitThread(InitMode mode, bool loadSettings) { run_->RequestInitThread(mode, loadSettings); }
void TMainForm::StartThread() { run_->StartThread(); }
void TMainForm::StopThreads() { run_->StopThreads(); }
void TMainForm::UpdateStartButton() { run_->UpdateStartButton(); }

// A thread is started only when the button is left checked and the current page has a run.
// Unchecking starts nothing here.
void TMainForm::StartLMDSpeedButtonClick() {
    HandleStoppingRun(*this, [this] {
        if (ActiveRunPage() != RunPage::None && StartMultimeterLMDSpeedButton->isChecked()) StartThread();
    });
}

// The target page is ignored, so without a configured device every page change is refused with a
// message. The busy guard is released before the modal dialog. While busy_ is already set, the
// change is allowed without a check.
void TMainForm::MainLMDPageControlChangingEx(int, bool& cancel) {
    if (busy_.IsSet()) return;
    BusyGuard busy(busy_);
    if (session_.State() != DeviceState::Configured) {
        MainLMDPageControl->setEnabled(true);
        busy.Release();
        ShowDialog({QStringLiteral("Внимание!!!"), QStringLiteral("Нет открытого модуля! Поэтому данная опция не доступна!"),
                    DialogKind::Information, kButtonOk, {}});
        cancel = true;
    }
}

// Clears the multimeter's state, then asks for discovery without loading settings again.
void TMainForm::FindDeviceLMDButtonClick() {
    HandleStoppingRun(*this, [this] {
        multimeter_->ResetForDiscovery();
        RequestInitThread(InitMode::DiscoverDevice, false);
    });
}

// An empty OpenSerial means no device is open, so any choice starts a new discovery. Running
// threads are stopped before the request.
void TMainForm::ModulesComboBoxChange() {
    if (busy_.IsSet()) return;
    // Choosing the device that is open already changes nothing.
    const int index = ModulesComboBox->currentIndex();
    const std::string& open = session_.OpenSerial();
    if (index >= 0 && !open.empty() && session_.SerialAt(static_cast<size_t>(index)) == open) return;
    StopThreads();
    RequestInitThread(InitMode::DiscoverDevice, false);
}

// Clears busy_ before closing. closeEvent runs FormClose through HandleGuarded on the same flag.
void TMainForm::ApplicationExitClick() {
    busy_.Clear();
    close();
}

}  // namespace z210
