#include "plc/cpu_state.h"

#include <gtest/gtest.h>

namespace {

using plc::CpuState;

TEST(CpuState, OnlyTheRunAndStopCodesAreKnown) {
    const std::pair<int, CpuState> cases[] = {
        {0x08, CpuState::Run},     {0x04, CpuState::Stop},     {0x00, CpuState::Unknown}, {0x03, CpuState::Unknown},
        {0x0C, CpuState::Unknown}, {0x108, CpuState::Unknown}, {-1, CpuState::Unknown},
    };
    for (const auto& [status, state] : cases) EXPECT_EQ(plc::cpu_state_of(status), state) << status;
}

}  // namespace
