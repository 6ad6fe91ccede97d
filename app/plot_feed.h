// The multimeter's feed of a run turned into what the «Графики» page draws: its channels, and a
// record's readings in the order of those channels (a channel not in the record, unticked since
// the start, counts as without signal).
#pragma once

#include "adc/ui/record_feed.h"
#include "plot_record.h"

namespace z210 {

plots::PlotRun PlotRunOf(const RunFeed& run);
plots::PlotRecord PlotRecordOf(const plots::PlotRun& run, const RecordFeed& record);

}  // namespace z210
