/*
 * Writes the CSV header, then for each record fills one reused vector with every channel's reading
 * and passes it, with the record's stamp, to CsvLines. The loop stops as soon as the stream fails.
 */
#include "history_csv.h"

#include <vector>

#include "instrument/log/csv_log.h"

namespace z210::plots {

bool WriteHistoryCsv(std::ostream& out, const TrendHistory& history) {
    out << CsvHeader();
    std::vector<Reading> readings(history.Layout().ChannelCount());
    for (size_t i = 0; i < history.Size() && out; ++i) {
        for (size_t c = 0; c < readings.size(); ++c) readings[c] = history.ReadingAt(c, i);
        out << CsvLines(history.Stamp(i), readings);
    }
    // Flushing before the check makes a failure in the last buffered write show in the result.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace z210::plots
