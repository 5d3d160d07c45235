#include "plc/refusal.h"

#include "platform/platform.h"
#include "plc/snap7_api.h"

namespace plc {

Refusal refusal_of(int result) {
    if (result <= 0) return Refusal::none;
    switch (result & errCliMask) {
        case 0: break;
        case errCliFunNotAvailable: return Refusal::function_not_available;
        case errCliItemNotAvailable: return Refusal::item_not_available;
        case errCliAddressOutOfRange: return Refusal::address_out_of_range;
        case errCliSizeOverPDU: return Refusal::reply_too_large;
        case errCliNeedPassword:
        case errCliInvalidPassword: return Refusal::protection_level;
        default: return Refusal::none;
    }
    const int iso = result & errIsoMask;
    const int tcp = result & errTcpMask;
    const platform::SocketErrors& socket = platform::socket_errors;
    // A failed TCP connect carries the socket error alone.
    if (iso == 0 && tcp == socket.refused) return Refusal::connection_refused;
    if (iso == 0 && (tcp == socket.host_unreachable || tcp == socket.net_unreachable || tcp == socket.timed_out))
        return Refusal::no_answer;
    if (iso == errIsoRecvPacket && tcp == socket.reset) return Refusal::connection_closed;
    return Refusal::none;
}

}  // namespace plc
