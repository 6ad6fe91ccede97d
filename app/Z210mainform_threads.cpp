// TMainForm: thread control and run state - the start button, the "АЦП"/"ЦАП" boxes, the page
// change rule, "Обнаружить" and the device list.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <string>

#include "Initandconfigthread.h"
#include "adc/ui/Mainthread.h"
#include "dac/ui/Outputthread.h"
#include "Z210mainform.h"
#include "dialogs.h"
#include "entry_state.h"

namespace z210 {

void TMainForm::ConnectHandlers() {
    ThreadControl::Window window;
    window.messageTarget = this;
    window.createInitThread = [this](int mode, bool load) -> WorkerThread* {
        return new TInitAndConfigThread(*this, mode, load);
    };
    window.createMainThread = [this](int page) -> std::unique_ptr<WorkerThread> {
        return std::make_unique<TMainThread>(*Multimeter, Flags, page);
    };
    window.createDacThread = [this]() -> std::unique_ptr<WorkerThread> {
        return std::make_unique<TOutputThread>(*this,
                                               OutputFlags{Flags.DacThreadRunning, Flags.AdcStreamsReady, Flags.DacPreloaded});
    };
    window.activeRunPage = [this] {
        QWidget* page = MainLMDPageControl->currentWidget();
        return page == RunPages[0] ? 0 : page == RunPages[1] ? 1 : -1;
    };
    window.closeWindow = [this] { close(); };
    threads_ = std::make_unique<ThreadControl>(Flags, window);

    connect(StartMultimeterLMDSpeedButton, &QPushButton::clicked, this, [this] { StartLMDSpeedButtonClick(); });
    connect(StartVerificationLMDButton, &QPushButton::clicked, this, [this] { StartLMDSpeedButtonClick(); });
    for (QCheckBox* flag : {AdcFlagLMDCheckBox, DacFlagLMDCheckBox})
        connect(flag, &QCheckBox::stateChanged, this, [this, flag] { FlagLMDCheckBoxChange(flag); });
    connect(FindDeviceLMDButton, &QPushButton::clicked, this, [this] { FindDeviceLMDButtonClick(); });
    connect(ModulesComboBox, qOverload<int>(&QComboBox::activated), this, [this] { ModulesComboBoxChange(); });
    connect(MainLMDPageControl, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == currentPage_) return;
        bool cancel = false;
        MainLMDPageControlChangingEx(page, cancel);
        if (cancel) {
            const bool busy = UiBusy;
            UiBusy = true;
            MainLMDPageControl->setCurrentIndex(currentPage_);
            UiBusy = busy;
        } else {
            currentPage_ = page;
        }
    });
    connect(ApplicationExitItem, &QAction::triggered, this, [this] { ApplicationExitClick(); });
    connect(SaveCurrentSettings, &QAction::triggered, this, [this] { Saving->SaveCurrentSettingsClick(); });
    connect(SaveDefaultSettings, &QAction::triggered, this, [this] { Saving->SaveDefaultSettingsClick(); });
}

void TMainForm::RequestInitThread(int mode, bool loadSettings) { threads_->RequestInitThread(mode, loadSettings); }
void TMainForm::StartThread() { threads_->StartThread(); }
void TMainForm::StopThreads() { threads_->StopThreads(); }

void TMainForm::StartLMDSpeedButtonClick() {
    RunGuarded(UiBusy, [this] {
        StopThreads();
        const QWidget* page = MainLMDPageControl->currentWidget();
        if ((page == RunPages[0] || page == RunPages[1]) && StartMultimeterLMDSpeedButton->isChecked()) StartThread();
    });
}

void TMainForm::FlagLMDCheckBoxChange(QObject* sender) {
    RunGuarded(UiBusy, [this, sender] {
        StopThreads();
        if (sender != AdcFlagLMDCheckBox && sender != DacFlagLMDCheckBox) {
            ShowDialog({QStringLiteral("Ошибка FlagLMDCheckBoxChange()!!!"), QStringLiteral("Не могу привести тип!"), DialogKind::Information,
                        kButtonOk, {}});
            return;
        }
        if (sender == AdcFlagLMDCheckBox) {
            const bool ticked = AdcFlagLMDCheckBox->isChecked();
            if (ticked) {
                SetControlsEnabled(AdcGroupParsLMDGroupBox, true);
                SetControlsEnabled(AdcIndividualParsLMDGroupBox, true);
            }
            ApplyAdcEnable(ticked);
        } else {
            Generator->ApplyDacEnable(DacFlagLMDCheckBox->isChecked());
        }
        UpdateStartButton();
    });
}

void TMainForm::ApplyAdcEnable(bool enabled) { Multimeter->ApplyAdcEnable(enabled); }

void TMainForm::SetAdcFlag(bool checked) {
    const bool busy = std::exchange(UiBusy, true);
    AdcFlagLMDCheckBox->setChecked(checked);
    UiBusy = busy;
    FlagLMDCheckBoxChange(AdcFlagLMDCheckBox);
}

void TMainForm::SetDacFlag(bool checked) {
    const bool busy = std::exchange(UiBusy, true);
    DacFlagLMDCheckBox->setChecked(checked);
    UiBusy = busy;
    FlagLMDCheckBoxChange(DacFlagLMDCheckBox);
}

DacRunSnapshot TMainForm::TakeDacRunSnapshot() {
    return Generator->RunSnapshot(Multimeter->Amplitude, Calibration.WorkingCoefs.DacCodeCoef);
}

void TMainForm::ShowDacLed(bool on) { DacFlashLed->SetValue(on); }

void TMainForm::UpdateStartButton() {
    bool valid = !IsEntryUnconfirmed(AdcRateLMDEdit);
    for (const TZ210DacChannelFrame* panel : DacFrames)
        for (const QLineEdit* edit : {panel->ConstAmplitudeLMDEdit, panel->SinusAmplitudeLMDEdit,
                                      panel->SinusFrequencyLMDEdit, panel->SinusOffsetLMDEdit})
            valid = valid && !IsEntryUnconfirmed(edit);
    StartMultimeterLMDSpeedButton->setEnabled(
        valid && (AdcFlagLMDCheckBox->isChecked() || DacFlagLMDCheckBox->isChecked()));
}

void TMainForm::MainLMDPageControlChangingEx(int, bool& cancel) {
    RunGuarded(UiBusy, [this, &cancel] {
        if (session_.State() != DeviceState::Configured) {
            MainLMDPageControl->setEnabled(true);
            UiBusy = false;
            ShowDialog({QStringLiteral("Внимание!!!"), QStringLiteral("Нет открытого модуля! Поэтому данная опция не доступна!"),
                        DialogKind::Information, kButtonOk, {}});
            cancel = true;
        }
    });
}

void TMainForm::FindDeviceLMDButtonClick() {
    RunGuarded(UiBusy, [this] {
        StopThreads();
        InputConnectionModeLMDComboBox->setCurrentIndex(-1);
        AllChannelsLMDCheckBox->setCheckState(Qt::Unchecked);
        AllInputRangeLMDComboBox->setCurrentIndex(-1);
        AllParTypeLMDComboBox->setCurrentIndex(-1);
        AdcRateLMDEdit->setText(QStringLiteral("------"));
        KadrRateLMDLabel->setText(QStringLiteral("------"));
        AcquisitionTimeLMDLabel->setText(QStringLiteral("----"));
        for (int i = 0; i < 32; ++i) ResetAdcChannelPanel(i);
        RequestInitThread(1, false);
    });
}

void TMainForm::ModulesComboBoxChange() {
    if (UiBusy) return;
    // Choosing the device that is open already changes nothing.
    const int index = ModulesComboBox->currentIndex();
    const std::string& open = session_.OpenSerial();
    if (index >= 0 && !open.empty() && session_.SerialAt(static_cast<size_t>(index)) == open) return;
    StopThreads();
    RequestInitThread(1, false);
}

void TMainForm::ApplicationExitClick() {
    UiBusy = false;
    close();
}

}  // namespace z210
