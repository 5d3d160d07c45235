/*
 * Keeps the trace in a buffer and writes it to the file in blocks. add_line stamps each line with
 * the time of day and writes the buffer out once it reaches 16 KiB; flush_trace_log writes what is
 * buffered and close_trace_log flushes before closing, both throwing IoFailure when the platform
 * call fails.
 */
#include "trace/trace_log.h"

#include "text/failure.h"
#include "text/text.h"

namespace trace {

namespace {

constexpr std::size_t flush_threshold = 16 * 1024;

}  // namespace

std::string timed_line(platform::TimeOfDay time, std::string_view message) {
    std::string out;
    // 11 more bytes: the "hh:mm:ss " stamp takes 9 and CR LF 2.
    out.reserve(message.size() + 11);
    text::append_two_digits(out, time.hour);
    out += ':';
    text::append_two_digits(out, time.minute);
    out += ':';
    text::append_two_digits(out, time.second);
    out += ' ';
    out.append(message);
    out += "\r\n";
    return out;
}

bool open_trace_log(TraceLog& log, const std::string& path, platform::CreateError* error) {
    if (!platform::trace_file_create(path, log.file, error)) return false;
    log.on = true;
    return true;
}

void add_line(TraceLog& log, std::string_view message) {
    // A negative handle means no file is open, so the line is dropped even when on is set.
    if (!log.on || log.file.handle < 0) return;
    log.buffer += timed_line(platform::local_time_of_day(), message);
    if (log.buffer.size() >= flush_threshold) flush_trace_log(log);
}

void flush_trace_log(TraceLog& log) {
    if (log.buffer.empty() || log.file.handle < 0) return;
    const bool ok = platform::trace_file_write(log.file, log.buffer.data(), log.buffer.size());
    // The buffer is cleared before the throw, so lines that failed are never written twice.
    log.buffer.clear();
    if (!ok) throw IoFailure("cannot write the trace file");
}

void close_trace_log(TraceLog& log) {
    if (!log.on) return;
    flush_trace_log(log);
    if (!platform::trace_file_close(log.file)) throw IoFailure("cannot close the trace file");
}

}  // namespace trace
