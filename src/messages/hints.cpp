#include "messages/hints.h"

#include <algorithm>

#include "plc/wire_checks.h"
#include "text/text.h"

namespace messages {

namespace {

using plc::Refusal;
using text::decimal_text;

// "EW0 to EW62", "DB10.DBW0 to DBW62" or a single word "MW4"; with the verb
// that agrees with it.
struct Words {
    std::string text;
    const char* verb;
};

Words words_of(const Asked& a) {
    const plc::AreaRow& row = plc::row_of(a.area);
    const std::string first = plc::channel_prefix_of(row, a.data_block) + decimal_text(a.start_address);
    const std::int64_t last = a.start_address + std::max<std::int64_t>(a.byte_count, 2) - 2;
    if (last == a.start_address) return {first, "lies"};
    return {first + " to " + std::string(row.channel_prefix) + decimal_text(last), "lie"};
}

std::string block(const Asked& a) { return "DB " + decimal_text(a.data_block); }

// What to correct: the selection's options, or for "Lines" the profile lines
// of the refused item.
std::string remedy(const Asked& a, std::string_view selection_remedy) {
    if (a.lines.empty()) return std::string(selection_remedy);
    return "check the profile lines " + std::string(a.lines);
}

std::string put_get_refused(const Asked&) {
    return "the controller refuses remote reads: S7-1200/1500: in the CPU's properties, Protection & Security > "
           "Connection mechanisms, permit access with PUT/GET communication from remote partners, then download the "
           "hardware configuration";
}

std::string block_missing(const Asked& a) {
    if (a.area != plc::Area::DataBlock) return "";
    return block(a) + " does not exist in the controller: " + remedy(a, "check DBase= and the profile");
}

std::string outside(const Asked& a) {
    const Words w = words_of(a);
    // Windows and blocks a request cannot address are never asked for.
    if (a.area == plc::Area::DataBlock && !plc::block_addressable(a.data_block))
        return block(a) + " is no block number a read can ask for: " + remedy(a, "check DBase=");
    if (!plc::window_addressable(a.start_address, plc::amount_to_ask(a.byte_count)))
        return w.text + " " + w.verb + " beyond the addresses a read can ask for: " + remedy(a, "check Strt= and No=");
    if (a.area == plc::Area::DataBlock)
        return w.text + " " + w.verb + " outside " + block(a) + ", or " + block(a) +
               " has optimized block access (switch it off in the block's properties and download)" +
               (a.lines.empty() ? "" : "; " + remedy(a, ""));
    const std::string noun(plc::row_of(a.area).noun);
    const std::int64_t end = a.start_address + std::max<std::int64_t>(a.byte_count, 1) - 1;
    return w.text + " (" + noun + " bytes " + decimal_text(a.start_address) + " to " + decimal_text(end) + ") " +
           w.verb + " outside the controller's " + noun + "s: " + remedy(a, "choose Strt= and No= within them");
}

std::string too_large(const Asked& a) {
    return std::string("the controller refuses a reply this large: ") +
           (a.reads_lines ? "read fewer lines, e.g. by tags with Lines,Tag=" : "read fewer words with No=");
}

std::string protected_cpu(const Asked&) {
    return "the CPU's protection level forbids reading: lower it or set the access level in the CPU's properties, "
           "then download";
}

std::string nothing_listens(const Asked& a) {
    return "nothing listens on TCP port 102 at " + std::string(a.address) +
           ": check that it is the controller's address";
}

std::string no_answer(const Asked& a) {
    return std::string(a.address) + " does not answer: check the address, the routing and any firewall on the way";
}

// A CPU keeps a few connection resources per type, and one with none free
// resets the request just as one without a CPU at the slot does.
std::string connection_kind(std::uint16_t type) {
    switch (type) {
        case 1: return "PG connection";
        case 2: return "OP connection";
        case 3: return "S7 Basic connection";
        default: return "connection of type " + decimal_text(type);
    }
}

// The types to try instead, by the letters SPS-ConTyp. takes.
std::string other_connection_types(std::uint16_t type) {
    const std::string op = "SPS-ConTyp.: O (operator panel)", basic = "S (S7 Basic)";
    switch (type) {
        case 2: return "SPS-ConTyp.: S (S7 Basic) or P (programming device)";
        case 3: return op + " or P (programming device)";
        default: return op + " or " + basic;
    }
}

std::string closed_after_request(const Asked& a) {
    if (a.logo)
        return "the LOGO! closed the connection after the connection request: SPS-Local " + std::string(a.local_tsap) +
               " and SPS-Remote " + std::string(a.remote_tsap) +
               " must match a server connection configured in the LOGO!";
    return "the controller closed the connection after the connection request: it accepts no connection for rack " +
           decimal_text(a.rack) + " slot " + decimal_text(a.slot) +
           " (S7-1200/1500: slot 1 or 0, S7-300: slot 2, S7-400: the CPU's slot), or it has no " +
           connection_kind(a.connection_type) + " free: try " + other_connection_types(a.connection_type) +
           ", or free a connection";
}

using document::ErrorCause;

struct Row {
    Call call;
    Refusal refusal;
    std::string (*text)(const Asked&);  // may give no hint for what was asked
    ErrorCause cause;                   // a LOGO!'s RackSlot is its Tsap
};

// Every hint, one row each. (The connection's closing before its confirm is
// told apart by the caller: after the confirm the same closing names nothing.)
constexpr Row rows[] = {
    {Call::Read, Refusal::FunctionNotAvailable, put_get_refused, ErrorCause::PutGet},
    {Call::Read, Refusal::ItemNotAvailable, block_missing, ErrorCause::NoDataBlock},
    {Call::Read, Refusal::AddressOutOfRange, outside, ErrorCause::OutOfRange},
    {Call::Read, Refusal::ReplyTooLarge, too_large, ErrorCause::ReplyTooLarge},
    {Call::Read, Refusal::ProtectionLevel, protected_cpu, ErrorCause::Protection},
    {Call::Connection, Refusal::ConnectionRefused, nothing_listens, ErrorCause::ConnectionRefused},
    {Call::Connection, Refusal::NoAnswer, no_answer, ErrorCause::Unreachable},
    {Call::Connection, Refusal::ConnectionClosed, closed_after_request, ErrorCause::RackSlot},
};

}  // namespace

Hint hint_of(Call call, Refusal refusal, const Asked& asked) {
    for (const Row& row : rows) {
        if (row.call != call || row.refusal != refusal) continue;
        std::string text = row.text(asked);
        if (text.empty()) return {};
        const ErrorCause cause = row.cause == ErrorCause::RackSlot && asked.logo ? ErrorCause::Tsap : row.cause;
        return {std::move(text), cause};
    }
    return {};
}

std::string hint(Call call, Refusal refusal, const Asked& asked) { return hint_of(call, refusal, asked).text; }

}  // namespace messages
