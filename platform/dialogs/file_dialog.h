// The one way the programs ask for the name of a file to save. The default shows Qt's save
// dialog; tests install a chooser that records the request and answers at once, so no test waits
// for a person. Call on the GUI thread.
#pragma once

#include <QString>

#include <functional>

namespace z210 {

struct SaveFileRequest {
    QString caption;
    QString suggestedName;  // the file name (or path) the dialog starts with
    QString filter;         // e.g. "PNG (*.png)"
    QString defaultSuffix;  // added to a name given without one, e.g. "png"
    // The file is added to, not replaced: choosing one that exists asks no confirmation.
    bool appends = false;
};

using SaveFileChooser = std::function<QString(const SaveFileRequest&)>;

// The path chosen, or an empty string when the dialog was cancelled.
QString ChooseSaveFile(const SaveFileRequest& request);

// Replaces the chooser for its lifetime (tests).
class ScopedSaveFileChooser {
public:
    explicit ScopedSaveFileChooser(SaveFileChooser chooser);
    ~ScopedSaveFileChooser();
    ScopedSaveFileChooser(const ScopedSaveFileChooser&) = delete;
    ScopedSaveFileChooser& operator=(const ScopedSaveFileChooser&) = delete;

private:
    SaveFileChooser previous_;
};

}  // namespace z210
