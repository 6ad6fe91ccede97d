// A run on the default bench through the real window: its settings file, and the records it
// shows as they appear.
#pragma once

#include <QLineEdit>
#include <QObject>

#include <functional>
#include <string>
#include <utility>

#include "decimal_text.h"

namespace z210test {

struct RunKind {
    const char* method;  // "sum" or "fft"
    bool adc;            // the "АЦП" box
    bool dac;            // the "ЦАП" box, with DAC channel 1 checked
    const char* acquisitionTime = "0.05";  // s: one receive block of 0.1 s or less
    bool operator==(const RunKind&) const = default;
};

// Channels 3 and 4 (a level with noise, and one with a sine), AC+DC; DAC channel 1 at its default
// level. The time key's "M" and "c" are Latin.
inline std::string RunSettings(const RunKind& run) {
    std::string text = "[Устройство Z210]\n";
    text += std::string("АЦП. Метод расчёта измеряемых величин=") + run.method + "\n";
    text += std::string("АЦП. Mаксимальное время сбора данных, c=") + run.acquisitionTime + "\n";
    text += std::string("АЦП. Управление вводом данных=") + (run.adc ? "1" : "0") + "\n";
    text += "АЦП. Управление режимом подключения каналов=0\nАЦП. Групповое управление каналами=0\n";
    for (int channel = 1; channel <= 32; ++channel)
        text += "АЦП. Управление каналом " + std::to_string(channel) + (channel == 3 || channel == 4 ? "=1\n" : "=0\n");
    text += std::string("ЦАП. Управление выводом данных=") + (run.dac ? "1" : "0") + "\n";
    text += "ЦАП. Управление каналом 1=1\nЦАП. Управление каналом 2=0\n";
    return text;
}

// Counts the records a value edit shows (a run empties it first, so its first record always
// counts). A step set with AtNextRecord runs once, on the GUI thread, while the acquisition thread
// waits in the step that shows the record.
class RecordWatch {
public:
    explicit RecordWatch(QLineEdit* value) {
        connection_ = QObject::connect(value, &QLineEdit::textChanged, value, [this](const QString& text) {
            if (!z210::ParseDecimal<double>(text.toStdString())) return;
            ++shown_;
            if (auto step = std::exchange(atNextRecord_, nullptr)) step();
        });
    }
    ~RecordWatch() { QObject::disconnect(connection_); }
    RecordWatch(const RecordWatch&) = delete;
    RecordWatch& operator=(const RecordWatch&) = delete;

    int Shown() const { return shown_; }
    void AtNextRecord(std::function<void()> step) { atNextRecord_ = std::move(step); }

private:
    QMetaObject::Connection connection_;
    int shown_ = 0;
    std::function<void()> atNextRecord_;
};

}  // namespace z210test
