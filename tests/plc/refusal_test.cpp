#include "plc/refusal.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "plc/snap7_api.h"

namespace {

using plc::Refusal;

TEST(Refusal, NamesWhatTheResultCodeSays) {
    const platform::SocketErrors& socket = platform::socket_errors;
    const struct {
        int result;
        Refusal refusal;
    } cases[] = {
        {0, Refusal::None},
        {-1, Refusal::None},
        {errCliFunNotAvailable, Refusal::FunctionNotAvailable},
        {errCliItemNotAvailable, Refusal::ItemNotAvailable},
        {errCliAddressOutOfRange, Refusal::AddressOutOfRange},
        {errCliSizeOverPDU, Refusal::ReplyTooLarge},
        {errCliNeedPassword, Refusal::ProtectionLevel},
        {errCliInvalidPassword, Refusal::ProtectionLevel},
        {errCliInvalidPlcAnswer, Refusal::None},
        {0x02300000, Refusal::None},  // refused for a reason Snap7 does not know
        // A TCP connect's failure carries the socket error alone.
        {socket.refused, Refusal::ConnectionRefused},
        {socket.host_unreachable, Refusal::NoAnswer},
        {socket.net_unreachable, Refusal::NoAnswer},
        {socket.timed_out, Refusal::NoAnswer},
        // A receive's failure carries the ISO error with it.
        {errIsoRecvPacket | socket.reset, Refusal::ConnectionClosed},
        {errIsoRecvPacket | socket.timed_out, Refusal::None},
        {0x00090000 | socket.reset, Refusal::None},  // a send that failed
        {socket.reset, Refusal::None},
    };
    for (const auto& c : cases) EXPECT_EQ(plc::refusal_of(c.result), c.refusal) << std::hex << c.result;
}

}  // namespace
