#include "plc/connection.h"

#include <algorithm>
#include <climits>

namespace plc {

namespace {

constexpr int error_text_size = 1024;

}  // namespace

void set_connection_type(const Client& client, std::uint16_t type) { Cli_SetConnectionType(client.handle(), type); }

int connect_to(const Client& client, const std::string& address, std::int32_t rack, std::int32_t slot) {
    return Cli_ConnectTo(client.handle(), address.c_str(), rack, slot);
}

bool is_connected(const Client& client) {
    int connected = 0;
    return Cli_GetConnected(client.handle(), connected) == 0 && connected != 0;
}

int connect_by_tsaps(const Client& client, const std::string& address, std::uint16_t local_tsap,
                     std::uint16_t remote_tsap) {
    Cli_SetConnectionParams(client.handle(), address.c_str(), local_tsap, remote_tsap);
    return Cli_Connect(client.handle());
}

int pdu_requested(const Client& client) {
    int requested = 0, negotiated = 0;
    Cli_GetPduLength(client.handle(), requested, negotiated);
    return requested;
}

int pdu_negotiated(const Client& client) {
    int requested = 0, negotiated = 0;
    Cli_GetPduLength(client.handle(), requested, negotiated);
    return negotiated;
}

ClockTime read_clock(const Client& client) {
    std::tm record{};
    if (Cli_GetPlcDateTime(client.handle(), record) != 0) return zero_date_time;
    return clock_time_of(record);
}

StatusRead read_cpu_status(const Client& client) {
    StatusRead read;
    read.result = Cli_GetPlcStatus(client.handle(), read.status);
    return read;
}

std::optional<bool> connection_confirmed(const Client& client) {
    int confirmed = 0;
    if (Cli_GetParam(client.handle(), p_i32_IsoConfirmed, &confirmed) != 0) return std::nullopt;
    return confirmed != 0;
}

std::optional<std::string> error_text(int result) {
    char buffer[error_text_size] = {};
    if (Cli_ErrorText(result, buffer, error_text_size) != 0) return std::nullopt;
    buffer[error_text_size - 1] = '\0';
    return std::string(buffer);
}

void limit_waits(const Client& client, std::int64_t ms) {
    // Snap7 takes 0 as "no limit".
    int value = static_cast<int>(std::clamp<std::int64_t>(ms, 1, INT_MAX));
    Cli_SetParam(client.handle(), p_i32_RunDeadline, &value);
}

void disconnect(const Client& client) { Cli_Disconnect(client.handle()); }

}  // namespace plc
