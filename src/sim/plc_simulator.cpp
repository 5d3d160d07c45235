#include "sim/plc_simulator.h"

#include <algorithm>
#include <utility>

namespace sim {

namespace {

int server_area_code(Area area) {
    switch (area) {
        case Area::Inputs: return SrvAreaPE;
        case Area::Outputs: return SrvAreaPA;
        case Area::Merkers: return SrvAreaMK;
        case Area::Timers: return SrvAreaTM;
        case Area::Counters: return SrvAreaCT;
        case Area::DataBlock: return SrvAreaDB;
    }
    return -1;
}

}  // namespace

std::string server_error_text(int code) {
    char text[256] = {};
    Srv_ErrorText(code, text, static_cast<int>(sizeof text));
    std::string result(text);
    result.erase(0, result.find_first_not_of(' '));
    return result;
}

PlcSimulator::PlcSimulator(Memory memory) : memory_(std::move(memory)), server_(Srv_Create()) {}

void PlcSimulator::set_cpu_stopped(bool stopped) {
    Srv_SetCpuStatus(server_, stopped ? SrvCpuStatusStop : SrvCpuStatusRun);
}

PlcSimulator::~PlcSimulator() {
    stop();
    Srv_Destroy(server_);
}

StartResult PlcSimulator::register_areas() {
    struct Entry {
        Area area;
        int number;
        std::vector<std::uint8_t>* bytes;
    };
    std::vector<Entry> entries{
        {Area::Inputs, 0, &memory_.inputs}, {Area::Outputs, 0, &memory_.outputs}, {Area::Merkers, 0, &memory_.merkers}};
    if (memory_.serve_timers) entries.push_back({Area::Timers, 0, &memory_.timers});
    if (memory_.serve_counters) entries.push_back({Area::Counters, 0, &memory_.counters});
    for (auto& [number, bytes] : memory_.data_blocks) entries.push_back({Area::DataBlock, number, &bytes});

    const auto name = [](const Entry& entry) {
        return entry.area == Area::DataBlock ? "DB" + std::to_string(entry.number) : std::string("an area");
    };
    // Snap7 keeps the size and the block number in 16 bits: refuse here rather
    // than let them wrap, and before anything is registered.
    for (const Entry& entry : entries)
        if (entry.bytes->empty() || entry.bytes->size() > max_data_block_size || entry.number < 0 ||
            entry.number > 65535)
            return {-1, "cannot serve " + name(entry) + " of " + std::to_string(entry.bytes->size()) + " bytes"};
    for (const Entry& entry : entries) {
        const int code =
            Srv_RegisterArea(server_, server_area_code(entry.area), static_cast<std::uint16_t>(entry.number),
                             entry.bytes->data(), static_cast<int>(entry.bytes->size()));
        if (code != 0) return {code, "cannot serve " + name(entry) + ": " + server_error_text(code)};
    }
    return {};
}

StartResult PlcSimulator::start(const std::string& address) {
    if (running_) return {-1, "already listening"};
    // Snap7 copies at most 16 characters of the address, unterminated.
    if (!is_ipv4_address(address)) return {-1, "\"" + address + "\" is not an IPv4 address such as 127.0.0.1"};
    if (!registered_) {
        StartResult result = register_areas();
        if (!result.ok()) return result;
        // Snap7's server takes its parameters only before it first starts: a
        // start that failed (a busy address) leaves it refusing them.
        int pdu = pdu_size_;
        if (const int refused = Srv_SetParam(server_, SrvParamPduRequest, &pdu); refused != 0)
            return {refused,
                    "cannot grant a PDU of " + std::to_string(pdu_size_) + " bytes: " + server_error_text(refused)};
        registered_ = true;
    }
    const int code = Srv_StartTo(server_, address.c_str());
    if (code != 0) return {code, server_error_text(code)};
    running_ = true;
    return {};
}

void PlcSimulator::stop() {
    if (running_) Srv_Stop(server_);
    running_ = false;
}

std::vector<std::uint8_t>* PlcSimulator::buffer(Area area, int data_block) {
    switch (area) {
        case Area::Inputs: return &memory_.inputs;
        case Area::Outputs: return &memory_.outputs;
        case Area::Merkers: return &memory_.merkers;
        case Area::Timers: return &memory_.timers;
        case Area::Counters: return &memory_.counters;
        case Area::DataBlock: {
            const auto found = memory_.data_blocks.find(data_block);
            return found == memory_.data_blocks.end() ? nullptr : &found->second;
        }
    }
    return nullptr;
}

bool PlcSimulator::set_bytes(Area area, std::size_t offset, std::span<const std::uint8_t> bytes, int data_block) {
    std::vector<std::uint8_t>* target = buffer(area, data_block);
    if (target == nullptr || offset > target->size() || bytes.size() > target->size() - offset) return false;
    const int code = server_area_code(area);
    const auto index = static_cast<std::uint16_t>(area == Area::DataBlock ? data_block : 0);
    // The server's worker threads copy an area under its lock; an area that is
    // not registered (timers switched off, not started yet) has none.
    const bool locked = registered_ && Srv_LockArea(server_, code, index) == 0;
    std::copy(bytes.begin(), bytes.end(), target->begin() + static_cast<std::ptrdiff_t>(offset));
    if (locked) Srv_UnlockArea(server_, code, index);
    return true;
}

}  // namespace sim
