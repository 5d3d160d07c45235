#include "run/cpu_state_step.h"

#include "messages/messages.h"
#include "plc/connection.h"
#include "plc/cpu_state.h"

namespace run {

std::optional<plc::CpuState> ask_run_state(const RunSettings& settings, const plc::Client& client, Results& results) {
    if (!settings.selection.asks_run_state) return std::nullopt;
    if (settings.profile.is_logo()) {
        trace::run_state_not_on_logo(results.trace);
        return std::nullopt;
    }
    const plc::StatusRead read = plc::read_cpu_status(client);
    if (read.result != 0) {
        const std::optional<std::string> error = read.result > 0 ? plc::error_text(read.result) : std::nullopt;
        trace::run_state_failed(results.trace,
                                error ? messages::snap7_error(*error) : std::string(messages::library_error));
        return plc::CpuState::NotRead;
    }
    const plc::CpuState state = plc::cpu_state_of(read.status);
    trace::run_state_traced(results.trace, state, read.status);
    return state;
}

}  // namespace run
