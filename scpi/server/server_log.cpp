/*
 * Writes each line of a text with one shared timestamp and the program's name, then flushes so the
 * entry appears at once.
 */
#include "scpi/server/server_log.h"

#include <QDateTime>

#include <string>

namespace z210::scpi {

void ServerLog::Line(std::string_view text) {
    const std::string stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toStdString();
    // Empty text writes nothing, and a trailing newline adds no empty line, because the loop stops
    // once the text is used up.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        out_ << stamp << " Z210_Scpi: " << text.substr(0, end) << "\n";
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    out_.flush();
}

}  // namespace z210::scpi
