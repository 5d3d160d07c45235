#include "plc/cpu_state.h"

namespace plc {

namespace {

constexpr int status_run = 0x08;
constexpr int status_stop = 0x04;

}  // namespace

CpuState cpu_state_of(int status) {
    switch (status) {
        case status_run: return CpuState::Run;
        case status_stop: return CpuState::Stop;
        default: return CpuState::Unknown;
    }
}

}  // namespace plc
