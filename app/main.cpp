// Z210_Metr's entry. Until the main window lands, the window is a placeholder that shows which
// devices the device library reports, so the build and the simulated bench can be checked by eye.
#include <QApplication>
#include <QScreen>
#include <QLabel>
#include <QString>
#include <vector>

#include "entry.h"
#include "z210api.h"
#include "z210binding.h"
#include "z210version.h"

namespace {

QString DeviceList() {
    QString text;
    const struct {
        int32_t (*list)(Z210_SERIAL*, uint32_t, uint32_t, uint32_t*);
        const char* type;
    } kinds[] = {{P210_GetSerialList, "P-210"}, {U210_UsbGetSerialList, "U-210"}};
    for (const auto& kind : kinds) {
        uint32_t count = 0;
        if (kind.list(nullptr, 0, 0, &count) < 0) continue;
        std::vector<Z210_SERIAL> serials(count);
        const int32_t written = kind.list(serials.data(), count, 0, nullptr);
        for (int32_t i = 0; i < written; ++i)
            text += QString(" %1 (S/N %2)\n").arg(kind.type, QString::fromUtf8(serials[i]));
    }
    return text.isEmpty() ? QString::fromUtf8("Не могу найти ни одного изделия типа Z210!!!") : text;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return z210::RunEntry(QApplication::primaryScreen()->size(), [&application] {
        const std::string error = z210::BindApi();
        QLabel window(error.empty() ? DeviceList() : QString::fromStdString(error));
        window.setWindowTitle(QString("Z210_Metr (версия %1.%2)").arg(z210::kVersionMajor).arg(z210::kVersionMinor));
        window.setMargin(24);
        window.show();
        application.exec();
    });
}
