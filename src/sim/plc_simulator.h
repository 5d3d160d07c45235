// A simulated S7 controller: Snap7's own server serving the areas of a Memory
// on port 102 of one address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sim/sim_data.h"
#include "sim/snap7_server_api.h"

namespace sim {

enum class Area { Inputs, Outputs, Merkers, Timers, Counters, DataBlock };

struct StartResult {
    int code = 0;      // 0, a Snap7 server error code, or -1 for a refusal of our own
    std::string text;  // why it failed, for the user; empty on success
    bool ok() const { return code == 0; }
};

class PlcSimulator {
public:
    explicit PlcSimulator(Memory memory = {});
    ~PlcSimulator();
    PlcSimulator(const PlcSimulator&) = delete;
    PlcSimulator& operator=(const PlcSimulator&) = delete;

    // The PDU size granted to every client, as a controller of that size
    // negotiates it; 0 grants what the client asks. Set before the first start.
    void set_pdu_size(int bytes) { pdu_size_ = bytes; }

    // The run state reported to a client that asks for it: RUN unless
    // stopped. The areas are served either way, as a stopped CPU keeps its
    // last values.
    void set_cpu_stopped(bool stopped);

    // Registers the areas (the first time) and listens on address, port 102.
    // Returns once clients can connect, or with the reason it cannot serve.
    StartResult start(const std::string& address);
    // Closes the listener and every client connection; start may follow.
    void stop();
    bool running() const { return running_; }

    // Overwrites bytes of a served area, safely while clients read it. False,
    // changing nothing, when they do not lie inside the area or the data block
    // does not exist.
    bool set_bytes(Area area, std::size_t offset, std::span<const std::uint8_t> bytes, int data_block = 0);

private:
    std::vector<std::uint8_t>* buffer(Area area, int data_block);
    StartResult register_areas();

    Memory memory_;
    S7Object server_ = 0;
    bool registered_ = false;
    int pdu_size_ = 0;
    bool running_ = false;
};

// Snap7's text for a server error code, without its leading blank.
std::string server_error_text(int code);

}  // namespace sim
