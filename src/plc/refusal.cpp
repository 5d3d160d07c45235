#include "plc/refusal.h"

#include "platform/platform.h"
#include "plc/snap7_api.h"

namespace plc {

Refusal refusal_of(int result) {
    if (result <= 0) return Refusal::None;
    switch (result & errCliMask) {
        case 0: break;
        case errCliFunNotAvailable: return Refusal::FunctionNotAvailable;
        case errCliItemNotAvailable: return Refusal::ItemNotAvailable;
        case errCliAddressOutOfRange: return Refusal::AddressOutOfRange;
        case errCliSizeOverPDU: return Refusal::ReplyTooLarge;
        case errCliNeedPassword:
        case errCliInvalidPassword: return Refusal::ProtectionLevel;
        default: return Refusal::None;
    }
    const int iso = result & errIsoMask;
    const int tcp = result & errTcpMask;
    const platform::SocketErrors& socket = platform::socket_errors;
    // A failed TCP connect carries the socket error alone.
    if (iso == 0 && tcp == socket.refused) return Refusal::ConnectionRefused;
    if (iso == 0 && (tcp == socket.host_unreachable || tcp == socket.net_unreachable || tcp == socket.timed_out))
        return Refusal::NoAnswer;
    if (iso == errIsoRecvPacket && tcp == socket.reset) return Refusal::ConnectionClosed;
    return Refusal::None;
}

}  // namespace plc
