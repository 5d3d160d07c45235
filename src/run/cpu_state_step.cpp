#include "run/cpu_state_step.h"

#include "plc/connection.h"
#include "plc/cpu_state.h"
#include "report/messages.h"

namespace run {

namespace {

report::RunState run_state_of(plc::CpuState state) {
    switch (state) {
        case plc::CpuState::Run: return report::RunState::Run;
        case plc::CpuState::Stop: return report::RunState::Stop;
        case plc::CpuState::Unknown: break;
    }
    return report::RunState::Unknown;
}

}  // namespace

std::optional<report::RunState> ask_run_state(const RunSettings& settings, const plc::TS7Client& client,
                                              Results& results) {
    if (!settings.selection.asks_run_state) return std::nullopt;
    if (settings.profile.is_logo()) {
        report::run_state_not_on_logo(results.trace);
        return std::nullopt;
    }
    const plc::StatusRead read = plc::read_cpu_status(client);
    if (read.result != 0) {
        const std::optional<std::string> error = read.result > 0 ? plc::error_text(read.result) : std::nullopt;
        report::run_state_failed(results.trace, error ? report::messages::snap7_error(*error)
                                                      : std::string(report::messages::library_error));
        return report::RunState::NotRead;
    }
    const report::RunState state = run_state_of(plc::cpu_state_of(read.status));
    report::run_state_traced(results.trace, state, read.status);
    return state;
}

}  // namespace run
