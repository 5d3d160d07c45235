#include "support/served_simulator.h"

#include <gtest/gtest.h>

#include <utility>

sim::Memory memory_of(std::initializer_list<const char*> assignments) {
    sim::Memory memory;
    for (const char* assignment : assignments) {
        const std::string error = sim::apply_assignment(memory, assignment);
        if (!error.empty()) ADD_FAILURE() << assignment << ": " << error;
    }
    return memory;
}

ServedSimulator::ServedSimulator(const std::string& address, sim::Memory memory, int pdu)
    : simulator(std::move(memory)) {
    simulator.set_pdu_size(pdu);
    const sim::StartResult started = simulator.start(address);
    if (!started.ok()) ADD_FAILURE() << "cannot serve " << address << ": " << started.text;
}
