#include "trace/run_state_lines.h"

#include <string>

#include "messages/messages.h"
#include "text/text.h"

namespace trace {

using plc::CpuState;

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

}  // namespace trace
