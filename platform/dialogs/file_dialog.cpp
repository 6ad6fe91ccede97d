/*
 * Routes every request for a save path through one replaceable chooser: ChooseSaveFile calls the
 * current one, Qt's save dialog by default, and ScopedSaveFileChooser swaps another in, restoring
 * the previous one on destruction.
 */
#include "file_dialog.h"

#include <QApplication>
#include <QFileDialog>

#include <utility>

namespace z210 {

namespace {

QString ShowSaveDialog(const SaveFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.caption, request.suggestedName, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // An appending save adds to an existing file, so the overwrite confirmation is turned off only
    // then.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, request.appends);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

SaveFileChooser& Chooser() {
    static SaveFileChooser chooser = ShowSaveDialog;
    return chooser;
}

}  // namespace

QString ChooseSaveFile(const SaveFileRequest& request) { return Chooser()(request); }

ScopedSaveFileChooser::ScopedSaveFileChooser(SaveFileChooser chooser)
    : previous_(std::exchange(Chooser(), std::move(chooser))) {}

ScopedSaveFileChooser::~ScopedSaveFileChooser() { Chooser() = std::move(previous_); }

}  // namespace z210
