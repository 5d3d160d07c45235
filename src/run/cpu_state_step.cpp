#include "run/cpu_state_step.h"

#include "messages/messages.h"
#include "plc/connection.h"
#include "trace/run_state_lines.h"

namespace run {

namespace {

using plc::CpuState;

std::string_view not_running_text(CpuState state) {
    switch (state) {
        case CpuState::Run: break;
        case CpuState::Stop: return messages::cpu_in_stop;
        case CpuState::Unknown: return messages::cpu_state_unknown;
        case CpuState::NotRead: return messages::cpu_state_not_read;
    }
    return "";
}

// The monitor's reason: the remark up to its colon ("CPU in STOP").
std::string warning_of(CpuState state) {
    const std::string_view remark = not_running_text(state);
    return std::string(remark.substr(0, remark.find(':')));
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
    channel.key = document::name_key(channel.name);
    channel.type = document::bit_type;
    channel.value = std::int64_t{state == CpuState::Run ? 1 : 0};
    channel.bit = true;
    channel.warning = warning_of(state);
    document::add_channel(doc, std::move(channel));
}

std::string run_state_remark(CpuState state) {
    const std::string_view text = not_running_text(state);
    return text.empty() ? std::string() : " - " + std::string(text);
}

}  // namespace run
