/*
 * Ticking the box only arms the log: the file is opened at the first record with readings, and it
 * is let go when the box is unticked, the path changes, settings are applied or the run ends, so
 * the next record opens the file again. `path_` holds the file, and `SetPath` keeps the field and
 * its tooltip in step with it. Any failure to open or append goes to `Stop`, which unticks the
 * box, so later records are skipped until the user ticks it again. `lines_` counts from the last
 * tick, path change or applied settings.
 */
#include "adc/ui/record_log_panel.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs.h"
#include "file_dialog.h"
#include "form_building.h"

namespace z210 {

RecordLogPanel::RecordLogPanel(QWidget* parent, const QRect& rect) : QObject(parent) {
    panel_ = z210::Panel(parent, "RecordLogLMDSimplePanel", rect);
    logBox_ = Named(new QCheckBox(QStringLiteral("Запись в файл"), panel_), "RecordLogLMDCheckBox", QRect(6, 4, 124, 24));
    logBox_->setToolTip(QStringLiteral("Дописывать показания отмеченных каналов в файл CSV после каждого измерения"));
    fileEdit_ = Named(new QLineEdit(panel_), "RecordLogFileLMDEdit", QRect(6, 30, 94, 24));
    // The field and its hint exist from the start; `path_` stays empty until a file is chosen,
    // typed or applied.
    SetPath({});
    chooseButton_ = Named(new QPushButton(QStringLiteral("..."), panel_), "RecordLogFileLMDButton", QRect(102, 30, 28, 24));
    chooseButton_->setToolTip(QStringLiteral("Выбрать файл записи"));
    linesLabel_ = Label(panel_, "RecordLogLinesLMDLabel", "", QRect(6, 56, 124, 18));
    ShowLines();
    // This is `clicked`, not `toggled`: `setChecked` in `LogBoxClicked`, `Stop` and `Apply` does
    // not emit it, so those calls never re-enter the handler.
    connect(logBox_, &QCheckBox::clicked, this, [this](bool checked) { LogBoxClicked(checked); });
    connect(chooseButton_, &QPushButton::clicked, this, [this] { ChooseFileClicked(); });
    connect(fileEdit_, &QLineEdit::editingFinished, this, [this] { FileEditFinished(); });
}

RecordLogPanel::~RecordLogPanel() = default;

void RecordLogPanel::LogBoxClicked(bool checked) {
    if (!checked) {
        file_.reset();
        return;
    }
    // With no file yet the chooser opens; if it is cancelled the path is still empty, and the next
    // check unticks the box again.
    if (path_.isEmpty()) ChooseFileClicked();
    if (path_.isEmpty()) {
        logBox_->setChecked(false);
        return;
    }
    // Only the count restarts here; `TakeRecord` opens the file when the first record arrives.
    lines_ = 0;
    ShowLines();
}

void RecordLogPanel::ChooseFileClicked() {
    const QString path = ChooseSaveFile({QStringLiteral("Файл записи измерений"),
                                         path_.isEmpty() ? QStringLiteral("Z210_Metr.csv") : path_,
                                         QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"), true});
    // A cancelled dialog, or the same file again, leaves an open log and its count untouched.
    if (path.isEmpty() || path == path_) return;
    UsePath(path);
}

void RecordLogPanel::FileEditFinished() {
    const QString typed = fileEdit_->text().trimmed();
    // A relative entry resolves against the working folder; for example, "run.csv" becomes that
    // folder plus "/run.csv".
    const QString path = typed.isEmpty() ? QString() : QFileInfo(typed).absoluteFilePath();
    if (path.isEmpty() || path == path_) {
        SetPath(path_);
        return;
    }
    UsePath(path);
}

void RecordLogPanel::UsePath(const QString& path) {
    SetPath(path);
    // Dropping the file makes the next record open the new path, so a ticked log carries on there.
    file_.reset();
    lines_ = 0;
    ShowLines();
}

void RecordLogPanel::TakeRecord(const Record& record) {
    // A record with no checked readings writes nothing and does not open the file.
    if (!logBox_->isChecked() || record.readings.empty()) return;
    if (!file_) {
        std::string reason;
        file_ = CsvLogFile::Open(QFile::encodeName(path_).toStdString(), reason);
        if (!file_) return Stop(reason);
    }
    // `Append` returns a message on failure and nothing on success.
    if (const std::optional<std::string> failure = file_->Append(record.stamp, record.readings)) return Stop(*failure);
    // Counted per reading, so a record with three checked channels adds 3.
    lines_ += record.readings.size();
    ShowLines();
}

void RecordLogPanel::RunEnded() { file_.reset(); }

void RecordLogPanel::Apply(const settings::LogSettings& log) {
    file_.reset();
    SetPath(log.file);
    // Saved settings with logging on but no file leave the box unticked.
    logBox_->setChecked(log.enabled && !path_.isEmpty());
    lines_ = 0;
    ShowLines();
}

void RecordLogPanel::Capture(settings::LogSettings& log) const {
    log.enabled = logBox_->isChecked();
    log.file = path_;
}

void RecordLogPanel::SetPath(const QString& path) {
    path_ = path;
    // The whole path; the field scrolls to its end, so the file's name shows.
    fileEdit_->setText(path);
    fileEdit_->setToolTip((path.isEmpty() ? QString() : path + QStringLiteral("\n")) +
                          QStringLiteral("Введите путь к файлу и нажмите Enter или выберите файл кнопкой «...»"));
}

void RecordLogPanel::Stop(const std::string& reason) {
    file_.reset();
    logBox_->setChecked(false);
    ShowLines();
    ShowDialog({QStringLiteral("Запись в файл"),
                QStringLiteral("Запись показаний в файл прекращена, измерения продолжаются.\n%1\n%2")
                    .arg(path_, QString::fromStdString(reason)),
                DialogKind::Warning, kButtonOk, {}});
}

void RecordLogPanel::ShowLines() { linesLabel_->setText(QStringLiteral("Строк: %1").arg(lines_)); }

}  // namespace z210
