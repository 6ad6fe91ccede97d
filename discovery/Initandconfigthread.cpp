/*
 * Runs initialization on a worker thread as a fixed sequence of steps. Each step that touches
 * controls runs on the GUI thread through Synchronize and is followed by a pause. BeginInit opens
 * or creates the settings file and chooses the serial to look for. In DiscoverDevice mode,
 * DiscoverAndOpen and ConfigureDevice then enumerate, open, close, reopen and configure the
 * device. ApplySettings applies the file to the window, and EndInit always runs last. Fail stores
 * a text and shows it through ShowInitError, whose errorShown_ flag lets only the first error of a
 * run appear; later steps check that flag to skip work.
 */
#include "Initandconfigthread.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <string>

#include "default_settings.h"
#include "device_texts.h"
#include "dialogs.h"
#include "number_text.h"
#include "settings_reader.h"
#include "z210version.h"

namespace z210 {

namespace {

// Maps each byte to one character with an explicit length, so no terminator is needed.
QString SerialText(const std::string& serial) {
    return QString::fromLatin1(serial.data(), static_cast<qsizetype>(serial.size()));
}

}  // namespace

TInitAndConfigThread::TInitAndConfigThread(InitWindow& window, InitMode mode, bool loadSettings)
    : window_(window), mode_(mode), loadSettings_(loadSettings) {}

void TInitAndConfigThread::Pause(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

// EndInit runs after either exception path as well, so the window is always unlocked. Only an
// unexpected exception also resets the session.
void TInitAndConfigThread::Execute() {
    window_.MarkInitThreadRunning();
    try {
        Steps();
    } catch (const ConversionError&) {
        errorText_ = QStringLiteral("Ошибка преобразования строки в число!!!\nТекущий сепаратор '.'.");
        // If an error was already shown in this run, this message stays hidden.
        Synchronize([this] { ShowInitError(); });
    } catch (...) {
        errorText_ = QStringLiteral("Опаньки!!! Поймали неустранимое исключение!!!\nСрочно сообщите разработчику!");
        Synchronize([this] { ShowInitError(); });
        window_.Session().ResetState();
    }
    Synchronize([this] { EndInit(); });
}

void TInitAndConfigThread::Steps() {
    Synchronize([this] { window_.DisablePopupAutoShow(); });
    // Cleared for each run. Only failures that went through Fail set it, and only those stop the
    // run at the checks below.
    errorShown_ = false;
    Pause(kFirstPauseMs);
    Synchronize([this] { BeginInit(); });
    Pause(kStepPauseMs);
    Pause(kStepPauseMs);
    if (errorShown_) return;
    Synchronize([this] { RestoreWindowPosition(); });
    Pause(kStepPauseMs);
    if (mode_ == InitMode::DiscoverDevice) {
        Synchronize([this] { DiscoverAndOpen(); });
        Pause(kStepPauseMs);
        // Configuring needs an opened device and no error shown so far.
        if (!errorShown_ && window_.Session().State() == DeviceState::Opened) {
            ConfigureDevice();
            Pause(kStepPauseMs);
        }
        // The final caption and LED appear even when discovery or configuration failed.
        Synchronize([this] { ShowStatus(true); });
        Pause(kStepPauseMs);
    }
    if (!errorShown_) {
        Synchronize([this] { ApplySettings(); });
        Pause(kStepPauseMs);
    }
}

void TInitAndConfigThread::BeginInit() {
    window_.LockForInit();
    // When the settings file cannot be opened, serial_ keeps its value from the previous run.
    if (!OpenSettingsFile()) return;
    const int selected = window_.SelectedDevice();
    // While loading settings, or with no entry selected, the serial comes from the file (empty
    // without one). Otherwise it is the selected entry's serial, so rediscovering keeps the user's
    // choice.
    if (loadSettings_ || selected < 0)
        serial_ = settings_ ? settings::ReadAppSettings(*settings_).serial : QString();
    else
        serial_ = SerialText(window_.Session().SerialAt(static_cast<size_t>(selected)));
    // In discovery mode the controls are disabled, the session is reset and the neutral status is
    // shown before enumeration.
    if (mode_ == InitMode::DiscoverDevice) {
        window_.DisableDeviceAndMainControls();
        window_.Session().ResetState();
        ShowStatus(false);
    }
}

bool TInitAndConfigThread::OpenSettingsFile() {
    const QString path = window_.SettingsFilePath();
    settings_.reset();
    const QFileInfo existing(path);
    // Handles three cases: a non-file at the path, a missing file, or an existing file. A missing
    // file gets written with defaults before it is opened as settings.
    if (existing.exists() && !existing.isFile()) {
        // A folder holds the file's place. Said, though not as the run's error: the run goes on
        // with what an unreadable file gives (every key's fallback), and a save says it failed.
        ShowInitMessage(QStringLiteral("Не могу создать файл настроек!"));
    } else if (!existing.exists()) {
        // An empty file is created first, so a path that cannot be written is reported as such.
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly)) {
            Fail(QStringLiteral("Не могу создать файл настроек!"));
            return false;
        }
        created.close();
        const auto defaults = IniFile::Create(path);
        if (!defaults || !settings::WriteDefaultAppSettings(defaults.get()) ||
            !settings::WriteDefaultDeviceSettings(defaults.get())) {
            // Removing the partial file makes the next run write the defaults again.
            QFile::remove(path);
            return false;
        }
    }
    // Opened again after the defaults are written, so it sees them.
    settings_ = IniFile::Create(path);
    if (!settings_) {
        Fail(QStringLiteral("Не могу выделить память под файл настроек!"));
        return false;
    }
    return true;
}

void TInitAndConfigThread::RestoreWindowPosition() {
    if (!loadSettings_ || !settings_) return;
    const settings::AppSettings app = settings::ReadAppSettings(*settings_);
    window_.MoveWindowTo(app.windowTop, app.windowLeft);
}

void TInitAndConfigThread::DiscoverAndOpen() {
    // Clears the old list before enumeration changes the session.
    window_.SetDeviceList({}, -1);
    DeviceSession& session = window_.Session();
    // Only NoDevices and TooMany report an error here. The other failures return silently.
    switch (session.Enumerate()) {
        case Enumeration::Listed: break;
        case Enumeration::NoHandle:
        case Enumeration::CountFailed:
        case Enumeration::ListFailed: return;
        case Enumeration::NoDevices: Fail(QStringLiteral("Не могу найти ни одного изделия типа Z210!!!")); return;
        case Enumeration::TooMany:
            Fail(QStringLiteral("Превышено максимальноо возможное кол-во обнаруженных изделий типа Z210!!!"));
            return;
    }
    QStringList entries;
    // Selects the first entry whose serial equals serial_, and entry 0 when none matches. With
    // serial_ "B" and serials A, B, B, entry 1 is selected.
    selected_ = 0;
    bool found = false;
    for (size_t i = 0; i < session.DeviceCount(); ++i) {
        const QString serial = SerialText(session.SerialAt(i));
        entries << DeviceListEntry(static_cast<int>(i), session.KindAt(i), serial);
        if (!found && serial == serial_) {
            selected_ = i;
            found = true;
        }
    }
    window_.SetDeviceList(entries, static_cast<int>(selected_));
    // serial_ becomes the serial actually opened, which the caption and failure texts use.
    serial_ = SerialText(session.SerialAt(selected_));
    if (session.Open(selected_) != Z210_OK) Fail(OpenFailureText(session.KindAt(selected_), serial_));
}

void TInitAndConfigThread::ConfigureDevice() {
    // Reset first, so a failed close leaves the final status without a device kind.
    deviceKind_ = DeviceKind::None;
    DeviceSession& session = window_.Session();
    if (session.Close() != Z210_OK) {
        Fail(QStringLiteral("Не могу закрыть соединение с устройством типа z210!"));
        return;
    }
    // Only the device's session state decides whether each step succeeded.
    deviceKind_ = session.KindAt(selected_);
    if (session.Open(selected_) != Z210_OK) {
        Fail(OpenFailureText(deviceKind_, serial_));
        return;
    }
    const ConfigureFailure failure = session.Configure();
    if (failure != ConfigureFailure::None) Fail(ConfigureFailureText(failure));
}

void TInitAndConfigThread::ShowStatus(bool final) {
    const DeviceSession& session = window_.Session();
    const DeviceState state = session.State();
    // For the start status, the caption is the window's template plus a space. For the final
    // status, the description is passed only when it was read.
    QString caption = window_.CaptionTemplate() + QLatin1Char(' ');
    if (final)
        caption = FinalCaption(kVersionMajor, kVersionMinor, deviceKind_, state, serial_,
                               session.DescriptionRead() ? &session.DeviceInfo() : nullptr);
    window_.ShowCaption(caption);
    if (!final) window_.SetDeviceList({}, -1);
    // QColor() is the invalid colour, used as the neutral look at the start.
    const StatusLook look = StatusLed(final, deviceKind_, state, QColor());
    window_.ShowStatusLed(look.color, look.hint);
}

void TInitAndConfigThread::ApplySettings() {
    // settings_ is null here when the file could not be opened as settings.
    if (!window_.ReadSettingsFile(settings_.get(), loadSettings_))
        Fail(QStringLiteral("Не могу проинициализировать параметры работы приложения!"));
}

void TInitAndConfigThread::EndInit() {
    // The session state decides which controls unlock. Releasing settings_ keeps the file from
    // being held between runs.
    window_.UnlockAfterInit(window_.Session().State());
    settings_.reset();
}

void TInitAndConfigThread::Fail(const QString& text) {
    errorText_ = text;
    // Showing the error on the GUI thread sets errorShown_, which the later steps check.
    Synchronize([this] { ShowInitError(); });
}

void TInitAndConfigThread::ShowInitError() {
    if (errorShown_) return;
    errorShown_ = true;
    ShowInitMessage(errorText_);
}

// Also used for the folder message, which does not set errorShown_ and so stops nothing.
void TInitAndConfigThread::ShowInitMessage(const QString& text) {
    ShowStyledMessage({QStringLiteral("Сообщение TInitAndConfigThread::Execute()!!!"), DialogKind::Error, kButtonOk,
                       {QStringLiteral("Принято")}, text},
                      ButtonLayout::Centred);
}

}  // namespace z210
