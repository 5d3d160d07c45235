// The client calls of a connection, one function each: connecting by rack
// and slot or by TSAPs, the PDU sizes, the controller clock and run state, the error texts,
// the time limit of every wait, and disconnecting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plc/client.h"
#include "plc/clock.h"

namespace plc {

void set_connection_type(const Client& client, std::uint16_t type);
int connect_to(const Client& client, const std::string& address, std::int32_t rack, std::int32_t slot);
// True only when Snap7 answers the question and says connected.
bool is_connected(const Client& client);
int connect_by_tsaps(const Client& client, const std::string& address, std::uint16_t local_tsap,
                     std::uint16_t remote_tsap);

int pdu_requested(const Client& client);
int pdu_negotiated(const Client& client);

// The controller's clock; the zero date-time when the call fails or the
// controller's record is no valid date and time. Snap7 tells a failure by
// its result: only the tests' stand-in for the client calls throws here, to
// take a run down the path of an abnormal failure.
ClockTime read_clock(const Client& client);

// The CPU's run state (SZL 0x0424): result 0 and the state byte Snap7 took
// from the answer, or the call's failure.
struct StatusRead {
    int result = 0;
    int status = 0;
};
StatusRead read_cpu_status(const Client& client);

// Whether the last connection request was answered by a connection confirm;
// empty when Snap7 cannot tell (a Snap7 without our patch).
std::optional<bool> connection_confirmed(const Client& client);

// Snap7's text for a result code; empty when Snap7 cannot give one.
std::optional<std::string> error_text(int result);

// Every later wait of the client ends within ms milliseconds (at least 1).
// A Snap7 without our patch refuses this and keeps its own time-outs.
void limit_waits(const Client& client, std::int64_t ms);

void disconnect(const Client& client);

}  // namespace plc
