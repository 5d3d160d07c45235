// What a failed call's result code says went wrong, where it names a cause
// the people who run the controller can act on.
#pragma once

namespace plc {

enum class Refusal {
    None,                  // no cause this program can name
    FunctionNotAvailable,  // the controller refuses the read as such (PUT/GET not permitted)
    ItemNotAvailable,      // the controller has no such item (a data block that does not exist)
    AddressOutOfRange,     // the window lies outside the area or block
    ReplyTooLarge,         // the controller refuses a reply of this size
    ProtectionLevel,       // the protection level forbids the read
    ConnectionRefused,     // nothing listens on the port
    NoAnswer,              // the address does not answer at all
    ConnectionClosed,      // the peer hung up while an answer was awaited
};

Refusal refusal_of(int result);

}  // namespace plc
