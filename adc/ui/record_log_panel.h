// Logging from the window: the "Общие параметры" controls to log the readings to a file (a check
// box, the file's name with a chooser, the lines written) and the log file itself. Each record
// appends the checked channels' readings as CSV lines through the record log of instrument/log,
// the same lines as Z210_Measure writes. A file that cannot be opened or written stops logging with
// one message; the measurement goes on.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "instrument/log/csv_log_file.h"
#include "instrument/reading.h"
#include "settings_values.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace z210 {

class RecordLogPanel : public QObject, public RecordSink {
public:
    // Builds the controls in parent at rect's place.
    RecordLogPanel(QWidget* parent, const QRect& rect);
    ~RecordLogPanel() override;

    QWidget* Panel() const { return panel_; }
    QCheckBox* LogBox() const { return logBox_; }
    QLineEdit* FileEdit() const { return fileEdit_; }
    QString FilePath() const { return path_; }

    // The check box's handler: ticked without a file asks for one first; unticked closes the file.
    void LogBoxClicked(bool checked);
    // The chooser's handler: a new file name; an open log goes on in the new file.
    void ChooseFileClicked();
    // The file field's handler when typing ends (Enter or leaving it): the typed path, made
    // absolute against the working folder, becomes the file as a chosen one does; an empty field
    // shows the file again.
    void FileEditFinished();

    // RecordSink: a record's lines, when logging is on: the file is opened at the first record,
    // the header written when it is empty.
    void TakeRecord(const Record& record) override;
    // The run ended: the file is let go (the next run appends to it again).
    void RunEnded();

    void Apply(const settings::LogSettings& log);
    void Capture(settings::LogSettings& log) const;

private:
    void SetPath(const QString& path);
    // A new file: an open log goes on in it, its count from 0.
    void UsePath(const QString& path);
    // Logging stops with one message naming the file and the system's reason.
    void Stop(const std::string& reason);
    void ShowLines();

    QWidget* panel_;
    QCheckBox* logBox_;
    QLineEdit* fileEdit_;
    QPushButton* chooseButton_;
    QLabel* linesLabel_;
    QString path_;
    std::unique_ptr<CsvLogFile> file_;
    uint64_t lines_ = 0;  // written since logging was switched on
};

}  // namespace z210
