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
        {0, Refusal::none},
        {-1, Refusal::none},
        {errCliFunNotAvailable, Refusal::function_not_available},
        {errCliItemNotAvailable, Refusal::item_not_available},
        {errCliAddressOutOfRange, Refusal::address_out_of_range},
        {errCliSizeOverPDU, Refusal::reply_too_large},
        {errCliNeedPassword, Refusal::protection_level},
        {errCliInvalidPassword, Refusal::protection_level},
        {errCliInvalidPlcAnswer, Refusal::none},
        {0x02300000, Refusal::none},  // refused for a reason Snap7 does not know
        // A TCP connect's failure carries the socket error alone.
        {socket.refused, Refusal::connection_refused},
        {socket.host_unreachable, Refusal::no_answer},
        {socket.net_unreachable, Refusal::no_answer},
        {socket.timed_out, Refusal::no_answer},
        // A receive's failure carries the ISO error with it.
        {errIsoRecvPacket | socket.reset, Refusal::connection_closed},
        {errIsoRecvPacket | socket.timed_out, Refusal::none},
        {0x00090000 | socket.reset, Refusal::none},  // a send that failed
        {socket.reset, Refusal::none},
    };
    for (const auto& c : cases) EXPECT_EQ(plc::refusal_of(c.result), c.refusal) << std::hex << c.result;
}

}  // namespace
