#include "trace/run_state_lines.h"

#include "messages/messages.h"
#include "text/text.h"

namespace trace {

using plc::CpuState;

namespace {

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

void run_state_traced(TraceLog& log, CpuState state, int status) {
    switch (state) {
        case CpuState::Run: add_line(log, "SPS CPU-Status: RUN"); return;
        case CpuState::Stop: add_line(log, "SPS CPU-Status: STOP"); return;
        case CpuState::Unknown:
        case CpuState::NotRead: break;
    }
    add_line(log, "Wrn CPU-Status unknown (0x" + text::hex_pair(static_cast<std::uint8_t>(status)) +
                      "): counted as not in RUN, " + std::string(messages::cpu_run_channel) + " shows 0");
}

void run_state_failed(TraceLog& log, std::string_view error) {
    add_line(log, "Wrn CPU-Status failed --> " + std::string(error) + ": the values are still read, " +
                      std::string(messages::cpu_run_channel) + " shows 0");
}

void run_state_not_on_logo(TraceLog& log) {
    add_line(log, "Wrn ,State: a LOGO! tells no run state: no channel " + std::string(messages::cpu_run_channel));
}

void run_state_channel(formats::Document& doc, CpuState state) {
    formats::Channel channel;
    channel.name = messages::cpu_run_channel;
    channel.value = std::int64_t{state == CpuState::Run ? 1 : 0};
    channel.bit = true;
    channel.warning = warning_of(state);
    add_channel(doc, std::move(channel));
}

std::string run_state_remark(CpuState state) {
    const std::string_view text = not_running_text(state);
    return text.empty() ? std::string() : " - " + std::string(text);
}

}  // namespace trace
