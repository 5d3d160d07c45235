#include "support/fake_snap7.h"

#include <cstring>
#include <stdexcept>

namespace fake {
namespace {

Script the_script;
Record the_record;
bool connected = false;
std::size_t connect_to_calls = 0;
constexpr S7Object handle_value = 0x5107;

void log(std::string call) { the_record.calls.push_back(std::move(call)); }

}  // namespace

void reset() {
    the_script = Script{};
    the_record = Record{};
    connected = false;
    connect_to_calls = 0;
}
Script& script() { return the_script; }
const Record& record() { return the_record; }

int calls_of(const std::string& prefix) {
    int n = 0;
    for (const auto& call : the_record.calls) n += call.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace fake

using namespace fake;

extern "C" {

S7Object Cli_Create() {
    ++the_record.creates;
    log("Cli_Create");
    return handle_value;
}

void Cli_Destroy(S7Object& client) {
    ++the_record.destroys;
    log("Cli_Destroy");
    client = 0;
}

int Cli_SetConnectionType(S7Object, std::uint16_t type) {
    log("Cli_SetConnectionType " + std::to_string(type));
    return 0;
}

int Cli_ConnectTo(S7Object, const char* address, int rack, int slot) {
    log("Cli_ConnectTo " + std::string(address) + " " + std::to_string(rack) + " " + std::to_string(slot));
    const auto& results = the_script.connect_to_results;
    const int result = connect_to_calls < results.size() ? results[connect_to_calls] : 0;
    ++connect_to_calls;
    connected = result == 0 && the_script.connected_flag != 0;
    return result;
}

int Cli_GetConnected(S7Object, int& flag) {
    log("Cli_GetConnected");
    flag = connected ? 1 : 0;
    return the_script.get_connected_result;
}

int Cli_SetConnectionParams(S7Object, const char* address, std::uint16_t local, std::uint16_t remote) {
    log("Cli_SetConnectionParams " + std::string(address) + " " + std::to_string(local) + " " + std::to_string(remote));
    return 0;
}

int Cli_Connect(S7Object) {
    log("Cli_Connect");
    connected = the_script.connect_result == 0;
    return the_script.connect_result;
}

int Cli_GetPduLength(S7Object, int& requested, int& negotiated) {
    log("Cli_GetPduLength");
    requested = the_script.requested_pdu;
    negotiated = the_script.negotiated_pdu;
    return 0;
}

int Cli_GetPlcDateTime(S7Object, tm& clock) {
    log("Cli_GetPlcDateTime");
    if (the_script.clock_throws) throw std::runtime_error("clock read fault");
    if (the_script.clock_result == 0) clock = the_script.clock;
    return the_script.clock_result;
}

int Cli_GetPlcStatus(S7Object, int& status) {
    log("Cli_GetPlcStatus");
    status = the_script.status_result == 0 ? the_script.status : 0;
    return the_script.status_result;
}

int Cli_ReadMultiVars(S7Object, TS7DataItem* items, int count) {
    log("Cli_ReadMultiVars " + std::to_string(count));
    the_record.items.assign(items, items + count);
    const std::size_t read = the_record.reads.size();
    the_record.reads.push_back(the_record.items);
    const auto& call_results = the_script.multi_read_results;
    const int result = read < call_results.size() ? call_results[read] : the_script.multi_read_result;
    if (result != 0) return result;
    const auto& per_read = the_script.item_results_per_read;
    const std::array<int, 6>& item_results = read < per_read.size() ? per_read[read] : the_script.item_results;
    const auto& bytes_per_read = the_script.item_bytes_per_read;
    const auto& item_bytes = read < bytes_per_read.size() ? bytes_per_read[read] : the_script.item_bytes;
    for (int i = 0; i < count && i < 6; ++i) {
        items[i].Result = item_results[static_cast<std::size_t>(i)];
        const auto& bytes = item_bytes[static_cast<std::size_t>(i)];
        if (items[i].Result == 0 && !bytes.empty()) std::memcpy(items[i].pdata, bytes.data(), bytes.size());
    }
    return 0;
}

int Cli_ErrorText(int, char* text, int size) {
    log("Cli_ErrorText");
    if (the_script.error_text_result != 0) return the_script.error_text_result;
    std::strncpy(text, the_script.error_text.c_str(), static_cast<std::size_t>(size) - 1);
    text[size - 1] = '\0';
    return 0;
}

int Cli_SetParam(S7Object, int number, void* value) {
    log("Cli_SetParam " + std::to_string(number));
    if (number == p_i32_RunDeadline) the_record.run_deadline_ms = *static_cast<int*>(value);
    return 0;
}

int Cli_GetParam(S7Object, int number, void* value) {
    log("Cli_GetParam " + std::to_string(number));
    if (number != p_i32_IsoConfirmed || the_script.iso_confirmed < 0) return errCliInvalidParamNumber;
    *static_cast<int*>(value) = the_script.iso_confirmed;
    return 0;
}

int Cli_Disconnect(S7Object) {
    log("Cli_Disconnect");
    connected = false;
    return 0;
}

}  // extern "C"
