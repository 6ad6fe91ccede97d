// The one way the programs show a message box. The default shows a modal Qt message box; tests
// install a handler that records the request and answers at once, so no test waits for a person.
// Call on the GUI thread (workers go through the synchronized call).
#pragma once

#include <QString>

#include <functional>
#include <map>

namespace z210 {

enum class DialogKind { None, Information, Warning, Error, Question };  // None: no icon

enum DialogButton : unsigned {
    kButtonNone = 0,
    kButtonOk = 1u << 0,
    kButtonCancel = 1u << 1,
    kButtonYes = 1u << 2,
    kButtonNo = 1u << 3,
};

struct DialogRequest {
    QString caption;
    QString text;
    DialogKind kind = DialogKind::Information;
    unsigned buttons = kButtonOk;              // a set of DialogButton
    std::map<DialogButton, QString> captions;  // button texts other than the standard ones
};

using DialogHandler = std::function<DialogButton(const DialogRequest&)>;

// Shows the dialog and returns the button that closed it (kButtonNone when it was closed
// otherwise).
DialogButton ShowDialog(const DialogRequest& request);

// Replaces the dialog handler for its lifetime (tests).
class ScopedDialogHandler {
public:
    explicit ScopedDialogHandler(DialogHandler handler);
    ~ScopedDialogHandler();
    ScopedDialogHandler(const ScopedDialogHandler&) = delete;
    ScopedDialogHandler& operator=(const ScopedDialogHandler&) = delete;

private:
    DialogHandler previous_;
};

}  // namespace z210
