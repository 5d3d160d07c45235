// The CPU's run state as the state request answers it.
#pragma once

namespace plc {

enum class CpuState {
    Run,      // 0x08
    Stop,     // 0x04
    Unknown,  // any other answer, 0x00 among them
    NotRead,  // the state request failed
};

// The state the answer's status byte gives: never NotRead.
CpuState cpu_state_of(int status);

}  // namespace plc
