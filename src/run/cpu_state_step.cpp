#include "run/cpu_state_step.h"

#include "messages/messages.h"
#include "plc/connection.h"
#include "trace/run_state_lines.h"

namespace run {

namespace {

using plc::CpuState;

// Nothing for a CPU in RUN.
messages::NotRunning not_running(CpuState state) {
    switch (state) {
        case CpuState::Run: break;
        case CpuState::Stop: return messages::cpu_in_stop;
        case CpuState::Unknown: return messages::cpu_state_unknown;
        case CpuState::NotRead: return messages::cpu_state_not_read;
    }
    return {};
}

}  // namespace

std::optional<CpuState> ask_run_state(const RunSettings& run, const plc::Client& client, Results& results) {
    if (!run.selection.asks_run_state) return std::nullopt;
    if (run.profile.is_logo()) {
        trace::run_state_not_on_logo(results.trace);
        return std::nullopt;
    }
    const plc::StatusRead read = plc::read_cpu_status(client);
    if (read.result != 0) {
        trace::run_state_failed(results.trace,
                                snap7_result_text(read.result).value_or(std::string(messages::library_error)));
        return CpuState::NotRead;
    }
    const CpuState state = plc::cpu_state_of(read.status);
    trace::run_state_traced(results.trace, state, read.status);
    return state;
}

void add_run_state_channel(document::Document& doc, CpuState state) {
    document::Channel channel;
    channel.name = messages::cpu_run_channel;
    channel.key = messages::cpu_run_key;
    channel.run_state = true;
    channel.type = document::bit_type;
    channel.value = std::int64_t{state == CpuState::Run ? 1 : 0};
    channel.bit = true;
    channel.warning = not_running(state).warning;
    document::add_channel(doc, std::move(channel));
}

std::string run_state_remark(CpuState state) {
    const messages::NotRunning text = not_running(state);
    if (text.warning.empty()) return "";
    return " - " + std::string(text.warning) + ": " + std::string(text.consequence);
}

}  // namespace run
