#include "report/trace_log.h"

#include "run/run_state.h"
#include "text/failure.h"

namespace {

constexpr std::size_t flush_threshold = 16 * 1024;

void two_digits(std::string& out, int v) {
    if (v < 0 || v > 99) v = 0;
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}

}  // namespace

std::string trace_line(platform::TimeOfDay time, std::string_view message) {
    std::string out;
    out.reserve(message.size() + 11);
    two_digits(out, time.hour);
    out += ':';
    two_digits(out, time.minute);
    out += ':';
    two_digits(out, time.second);
    out += ' ';
    out.append(message);
    out += "\r\n";
    return out;
}

bool open_trace_log(RunState& run, const std::string& path) {
    if (!platform::trace_file_create(path, run.trace_file)) return false;
    run.trace_on = true;
    return true;
}

void trace(RunState& run, std::string_view message) {
    if (!run.trace_on || run.trace_file.handle < 0) return;
    run.trace_buffer += trace_line(platform::local_time_of_day(), message);
    if (run.trace_buffer.size() >= flush_threshold) flush_trace_log(run);
}

void flush_trace_log(RunState& run) {
    if (run.trace_buffer.empty() || run.trace_file.handle < 0) return;
    const bool ok = platform::trace_file_write(run.trace_file, run.trace_buffer.data(), run.trace_buffer.size());
    run.trace_buffer.clear();
    if (!ok) throw IoFailure("cannot write the trace file");
}

void close_trace_log(RunState& run) {
    if (!run.trace_on) return;
    flush_trace_log(run);
    if (!platform::trace_file_close(run.trace_file)) throw IoFailure("cannot close the trace file");
}
