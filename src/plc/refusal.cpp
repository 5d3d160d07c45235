#include "plc/refusal.h"

#include "platform/platform.h"
#include "plc/snap7_api.h"

namespace plc {

namespace {

struct ClientError {
    int code;  // the client error, the top 12 bits of a result
    Refusal refusal;
};

// The client errors that name a refusal, one row each; every other names none.
constexpr ClientError client_errors[] = {
    {errCliFunNotAvailable, Refusal::FunctionNotAvailable}, {errCliItemNotAvailable, Refusal::ItemNotAvailable},
    {errCliAddressOutOfRange, Refusal::AddressOutOfRange},  {errCliSizeOverPDU, Refusal::ReplyTooLarge},
    {errCliNeedPassword, Refusal::ProtectionLevel},         {errCliInvalidPassword, Refusal::ProtectionLevel},
};

}  // namespace

Refusal refusal_of(int result) {
    if (result <= 0) return Refusal::None;
    if (const int client = result & errCliMask; client != 0) {
        for (const ClientError& row : client_errors)
            if (row.code == client) return row.refusal;
        return Refusal::None;
    }
    // Without a client error: the socket's, as the connection saw it.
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
