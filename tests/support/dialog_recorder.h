// Records every dialog the code under test shows and answers OK at once.
#pragma once

#include <vector>

#include "dialogs.h"

namespace z210test {

struct DialogRecorder {
    std::vector<z210::DialogRequest> dialogs;
    z210::ScopedDialogHandler handler{[this](const z210::DialogRequest& request) {
        dialogs.push_back(request);
        return z210::kButtonOk;
    }};
};

}  // namespace z210test
