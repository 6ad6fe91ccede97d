// The one way the programs show a message box. The default shows a modal Qt message box; tests
// install a handler that records the request and answers at once, so no test waits for a person.
// Call on the GUI thread (workers go through the synchronized call).
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace z210 {

enum class DialogKind { None, Information, Warning, Error, Question, Confirmation };  // None: no icon

enum DialogButton : unsigned {
    kButtonNone = 0,
    kButtonOk = 1u << 0,
    kButtonCancel = 1u << 1,
    kButtonYes = 1u << 2,
    kButtonNo = 1u << 3,
};

// How the buttons of a styled dialog are laid out: spread evenly with a common width of at
// least 100 pixels, or each as wide as its own caption and centred.
enum class ButtonLayout { Spread, Centred };

struct DialogRequest {
    QString caption;
    QString text;
    DialogKind kind = DialogKind::Information;
    unsigned buttons = kButtonOk;              // a set of DialogButton
    std::map<DialogButton, QString> captions;  // button texts other than the standard ones
    // The worker threads' styled error dialog: 570 wide, font size 12, white on orange for errors
    // and black on pale blue for confirmations, word-wrapped text, buttons laid out as asked, the
    // height fitted to the buttons and centred on the main window.
    bool styled = false;
    ButtonLayout layout = ButtonLayout::Spread;
};

// The styled dialog: caption, kind, the standard buttons and one caption per button in order.
struct MessageRequest {
    QString caption;
    DialogKind kind = DialogKind::Error;
    unsigned buttons = kButtonOk;
    std::vector<QString> buttonCaptions;
    QString text;
};
DialogButton ShowStyledMessage(const MessageRequest& request, ButtonLayout layout = ButtonLayout::Spread);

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
