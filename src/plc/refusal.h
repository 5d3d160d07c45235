// What a failed call's result code says went wrong, where it names a cause
// the people who run the controller can act on.
#pragma once

namespace plc {

enum class Refusal {
    none,                    // no cause this program can name
    function_not_available,  // the controller refuses the read as such (PUT/GET not permitted)
    item_not_available,      // the controller has no such item (a data block that does not exist)
    address_out_of_range,    // the window lies outside the area or block
    reply_too_large,         // the controller refuses a reply of this size
    protection_level,        // the protection level forbids the read
    connection_refused,      // nothing listens on the port
    no_answer,               // the address does not answer at all
    connection_closed,       // the peer hung up while an answer was awaited
};

Refusal refusal_of(int result);

}  // namespace plc
