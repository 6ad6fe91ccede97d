// TOutputThread, the DAC output thread of a run: on the GUI thread it marks itself running, lights
// the DAC LED and copies the generator's set-up; on its own thread it runs the output of the run
// (DacOutput); the first error is shown in a message box; the LED goes off and the thread idles
// until it is terminated. It never touches a control itself.
#pragma once

#include "dac/ui/output_window.h"
#include "worker_thread.h"

namespace z210 {

class TOutputThread : public WorkerThread {
public:
    TOutputThread(OutputWindow& window, OutputFlags flags);

protected:
    void Execute() override;

private:
    class Host;

    OutputWindow& window_;
    OutputFlags flags_;
};

}  // namespace z210
