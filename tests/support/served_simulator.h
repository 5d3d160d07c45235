// The simulator serving a test's memory on port 102 of the test's own
// loopback address (support/loopback_addresses.h) for the test's length.
#pragma once

#include <initializer_list>
#include <string>

#include "sim/plc_simulator.h"

// The memory the assignments give ("EB4=01 2C", "DB10.DBB0=00 2A"); an
// assignment the simulator refuses fails the test.
sim::Memory memory_of(std::initializer_list<const char*> assignments);

struct ServedSimulator {
    // pdu: the PDU size the simulator grants, 0 for what the client asks. A
    // simulator that cannot serve fails the test.
    ServedSimulator(const std::string& address, sim::Memory memory, int pdu = 0);
    sim::PlcSimulator simulator;
};
