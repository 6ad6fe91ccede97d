#include "Initandconfigthread.h"

#include <QFile>
#include <QThread>

#include <cstring>

#include "default_settings.h"
#include "device_texts.h"
#include "dialogs.h"
#include "number_text.h"
#include "settings_reader.h"
#include "z210version.h"

namespace z210 {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QString SerialText(const Z210_SERIAL& serial) { return QString::fromLatin1(serial, static_cast<int>(strnlen(serial, 32))); }

constexpr size_t kMaxDevices = 16;

}  // namespace

TInitAndConfigThread::TInitAndConfigThread(InitWindow& window, int mode, bool loadSettings)
    : window_(window), mode_(mode), loadSettings_(loadSettings) {}

void TInitAndConfigThread::Pause(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

void TInitAndConfigThread::Execute() {
    window_.InitThreadRunning().store(true);
    try {
        Steps();
    } catch (const ConversionError&) {
        errorText_ = U("Ошибка преобразования строки в число!!!\nТекущий сепаратор '.'.");
        Synchronize([this] { ShowInitError(); });
    } catch (...) {
        errorText_ = U("Опаньки!!! Поймали неустранимое исключение!!!\nСрочно сообщите разработчику!");
        Synchronize([this] { ShowInitError(); });
        window_.DeviceState().store(0);
    }
    Synchronize([this] { EndInit(); });
}

void TInitAndConfigThread::Steps() {
    Synchronize([this] { window_.DisablePopupAutoShow(); });
    errorShown_ = false;
    Pause(kFirstPauseMs);
    Synchronize([this] { BeginInit(); });
    Pause(kStepPauseMs);
    Pause(kStepPauseMs);
    if (errorShown_) return;
    Synchronize([this] { RestoreWindowPosition(); });
    Pause(kStepPauseMs);
    if (mode_ == 1) {
        Synchronize([this] {
            if (DiscoverAndOpen()) window_.DeviceState().store(1);
        });
        Pause(kStepPauseMs);
        if (!errorShown_ && window_.DeviceState().load() == 1) {
            ConfigureDevice();
            Pause(kStepPauseMs);
        }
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
    if (!OpenSettingsFile()) return;
    const int selected = window_.SelectedDevice();
    if (loadSettings_ || selected < 0)
        serial_ = settings_ ? settings::ReadAppSettings(*settings_).serial : QString();
    else
        serial_ = SerialText(window_.SerialList()[static_cast<size_t>(selected)]);
    if (mode_ == 1) {
        window_.DisableDeviceAndMainControls();
        window_.DeviceState().store(0);
        ShowStatus(false);
    }
}

bool TInitAndConfigThread::OpenSettingsFile() {
    const QString path = window_.SettingsFilePath();
    settings_.reset();
    if (!QFile::exists(path)) {
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly)) {
            Fail(U("Не могу создать файл настроек!"));
            return false;
        }
        created.close();
        const auto defaults = IniFile::Create(path);
        if (!defaults || !settings::WriteDefaultAppSettings(defaults.get()) ||
            !settings::WriteDefaultDeviceSettings(defaults.get())) {
            QFile::remove(path);
            return false;
        }
    }
    settings_ = IniFile::Create(path);
    if (!settings_) {
        Fail(U("Не могу выделить память под файл настроек!"));
        return false;
    }
    return true;
}

void TInitAndConfigThread::RestoreWindowPosition() {
    if (!loadSettings_ || !settings_) return;
    const settings::AppSettings app = settings::ReadAppSettings(*settings_);
    window_.MoveWindowTo(app.windowTop, app.windowLeft);
}

bool TInitAndConfigThread::DiscoverAndOpen() {
    window_.SetDeviceList({}, -1);
    Z210_HANDLE& handle = window_.DeviceHandle();
    if (handle) {
        Z210_Close(handle);
    } else {
        handle = Z210_Create();
        if (!handle) return false;
    }
    uint32_t boards = 0, modules = 0;
    if (P210_GetSerialList(nullptr, 0, 0, &boards) < 0) return false;
    if (U210_UsbGetSerialList(nullptr, 0, 0, &modules) < 0) return false;
    const size_t total = size_t{boards} + modules;
    if (total == 0) {
        Fail(U("Не могу найти ни одного изделия типа Z210!!!"));
        return false;
    }
    if (total > kMaxDevices) {
        Fail(U("Превышено максимальноо возможное кол-во обнаруженных изделий типа Z210!!!"));
        return false;
    }
    SerialTable& serials = window_.SerialList();
    serials = SerialTable{};
    if (boards != 0 && P210_GetSerialList(serials.data(), boards, 0, nullptr) != static_cast<int32_t>(boards))
        return false;
    if (modules != 0 &&
        U210_UsbGetSerialList(serials.data() + boards, modules, 0, nullptr) != static_cast<int32_t>(modules))
        return false;
    QStringList entries;
    int selected = 0;
    bool found = false;
    for (size_t i = 0; i < total; ++i) {
        const QString serial = SerialText(serials[i]);
        entries << DeviceListEntry(static_cast<int>(i), i < boards, serial);
        if (!found && serial == serial_) {
            selected = static_cast<int>(i);
            found = true;
        }
    }
    window_.SetDeviceList(entries, selected);
    serial_ = SerialText(serials[static_cast<size_t>(selected)]);
    const QByteArray serial = serial_.toLatin1();
    const QString entry = window_.SelectedDeviceText();
    if (entry.contains(QLatin1String("P-210"))) {
        if (P210_Open(handle, serial.constData()) != Z210_OK) {
            Fail(U("Ошибка установления связи с платой\nP-210 (S/N ") + serial_ + U(")!!!"));
            return false;
        }
    } else if (entry.contains(QLatin1String("U-210"))) {
        if (U210_OpenUsb(handle, serial.constData()) != Z210_OK) {
            Fail(U("Ошибка установления связи с модулем\nU-210 (S/N ") + serial_ + U(")!!!"));
            return false;
        }
    }
    return true;
}

bool TInitAndConfigThread::ConfigureDevice() {
    deviceTypeName_.clear();
    Synchronize([this] { window_.SetDeviceTypeText(QString()); });
    Z210_HANDLE handle = window_.DeviceHandle();
    const auto done = [this] {
        if (!errorShown_) window_.DeviceState().store(2);
        return true;
    };
    if (Z210_Close(handle) != Z210_OK) {
        Fail(U("Не могу закрыть соединение с устройством типа z210!"));
        return done();
    }
    int selected = -1;
    QString entry;
    Synchronize([&] {
        selected = window_.SelectedDevice();
        entry = window_.SelectedDeviceText();
    });
    const QString serial = selected >= 0 ? SerialText(window_.SerialList()[static_cast<size_t>(selected)]) : QString();
    const QByteArray serialBytes = serial.toLatin1();
    if (entry.contains(QLatin1String("P-210"))) {
        deviceTypeName_ = QStringLiteral("P-210");
        if (P210_Open(handle, serialBytes.constData()) != Z210_OK) {
            Fail(U("Ошибка установления связи с платой\nP-210 (S/N ") + serial + U(")!!!"));
            return false;
        }
    } else if (entry.contains(QLatin1String("U-210"))) {
        deviceTypeName_ = QStringLiteral("U-210");
        if (U210_OpenUsb(handle, serialBytes.constData()) != Z210_OK) {
            Fail(U("Ошибка установления связи с модулем\nU-210 (S/N ") + serial + U(")!!!"));
            return false;
        }
    }
    Synchronize([this] { window_.SetDeviceTypeText(deviceTypeName_); });
    const auto step = [this](int32_t result, const char* text) {
        if (result != Z210_OK) Fail(U(text));
        return result == Z210_OK;
    };
    step(Z210_StreamsStop(handle), "Не могу остановить сбор данных!") &&
        step(Z210_SetRefFreq(handle, 2000000), "Не могу установить внутреннюю опорную частоту синхронизации!") &&
        step(Z210_SetSyncMode(handle, 0), "Не могу установить режим генерации частоты синхронизации!") &&
        step(Z210_SetSyncStartMode(handle, 0), "Не могу установить режим генерации частоты синхронизации!") &&
        step(Z210_GetDevInfo(handle, &window_.DeviceInfo()), "Не могу получить информацию о модуле!");
    return done();
}

void TInitAndConfigThread::ShowStatus(bool final) {
    const int state = window_.DeviceState().load();
    QString caption = window_.CaptionTemplate() + QLatin1Char(' ');
    QString title;
    if (final) {
        caption = FinalCaption(kVersionMajor, kVersionMinor, deviceTypeName_, state, serial_, window_.DeviceInfo());
        const qsizetype device = caption.indexOf(QLatin1String(" | "));
        title = device < 0 ? caption : caption.left(device);
    }
    window_.ShowCaption(caption, title);
    if (!final) window_.SetDeviceList({}, -1);
    const StatusLook look = StatusLed(final, deviceTypeName_, state, QColor());
    window_.ShowStatusLed(look.color, look.hint);
}

void TInitAndConfigThread::ApplySettings() {
    if (!window_.ReadSettingsFile(settings_.get(), loadSettings_))
        Fail(U("Не могу проинициализировать параметры работы приложения!"));
}

void TInitAndConfigThread::EndInit() {
    window_.UnlockAfterInit(window_.DeviceState().load());
    settings_.reset();
}

void TInitAndConfigThread::Fail(const QString& text) {
    errorText_ = text;
    Synchronize([this] { ShowInitError(); });
}

void TInitAndConfigThread::ShowInitError() {
    if (errorShown_) return;
    errorShown_ = true;
    ShowStyledMessage({U("Сообщение TInitAndConfigThread::Execute()!!!"), DialogKind::Error, kButtonOk, {U("Принято")},
                       errorText_},
                      ButtonLayout::Centred);
}

}  // namespace z210
