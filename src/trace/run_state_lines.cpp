/*
 * Traces the answer to the state request and turns the state into the run channel of the document.
 * not_running_text gives the message for each state that is not Run; warning_of cuts it to the
 * channel's warning and run_state_remark to a suffix, and both give nothing for Run.
 */
#include "trace/run_state_lines.h"

#include "messages/messages.h"
#include "text/text.h"

namespace trace {

namespace {

std::string_view not_running_text(RunState state) {
    switch (state) {
        case RunState::Run: break;
        case RunState::Stop: return messages::cpu_in_stop;
        case RunState::Unknown: return messages::cpu_state_unknown;
        case RunState::NotRead: return messages::cpu_state_not_read;
    }
    // Reached only for Run, whose empty text means no warning and no remark.
    return "";
}

// The monitor's reason: the remark up to its colon ("CPU in STOP").
std::string warning_of(RunState state) {
    const std::string_view remark = not_running_text(state);
    // Without a colon, find gives npos and the whole remark is kept.
    return std::string(remark.substr(0, remark.find(':')));
}

std::string hex_byte(int status) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Only the low byte is shown: 0x1234 gives "0x34", and -1 gives "0xFF".
    const unsigned byte = static_cast<unsigned>(status) & 0xFFu;
    return std::string("0x") + digits[byte >> 4] + digits[byte & 0xFu];
}

}  // namespace

void run_state_traced(TraceLog& log, RunState state, int status) {
    switch (state) {
        case RunState::Run: add_line(log, "SPS CPU-Status: RUN"); return;
        case RunState::Stop: add_line(log, "SPS CPU-Status: STOP"); return;
        case RunState::Unknown:
        // Unknown and NotRead share the warning, which shows the status byte as it came.
        case RunState::NotRead: break;
    }
    add_line(log, "Wrn CPU-Status unknown (" + hex_byte(status) + "): counted as not in RUN, " +
                      std::string(messages::cpu_run_channel) + " shows 0");
}

void run_state_failed(TraceLog& log, std::string_view error) {
    add_line(log, "Wrn CPU-Status failed --> " + std::string(error) + ": the values are still read, " +
                      std::string(messages::cpu_run_channel) + " shows 0");
}

void run_state_not_on_logo(TraceLog& log) {
    add_line(log, "Wrn ,State: a LOGO! tells no run state: no channel " + std::string(messages::cpu_run_channel));
}

void run_state_channel(formats::Document& doc, RunState state) {
    formats::Channel channel;
    channel.name = messages::cpu_run_channel;
    channel.key = formats::name_key(channel.name);
    channel.type = formats::bit_type;
    // The channel shows 1 only in Run; every other state counts as not running.
    channel.value = std::int64_t{state == RunState::Run ? 1 : 0};
    channel.bit = true;
    channel.warning = warning_of(state);
    add_channel(doc, std::move(channel));
}

std::string run_state_remark(RunState state) {
    const std::string_view text = not_running_text(state);
    // Empty for Run, else " - " and the message, ready to append.
    return text.empty() ? std::string() : " - " + std::string(text);
}

}  // namespace trace
