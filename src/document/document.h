// The sensor document as the run gathers it: whether it opened, its channels
// with typed values, its errors and its closing text, in the order they came.
// A format (formats/output_format.h) renders it once the run is over.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "values/presentation.h"
#include "values/value_types.h"

namespace document {

struct Channel {
    std::string name;  // "EW0: Boiler temperature"
    // What names it from scan to scan, its address: "EW0", "DB10.DBX2.1";
    // "CPU" for the run state. Empty: the name's part before ": ".
    std::string key;
    std::string type;  // the value type's name ("Int", "Real"); "Bool" for a bit
    std::string unit;  // empty: none given
    values::Value value;
    values::Limits limits;
    bool bit = false;             // shows 0 or 1
    bool run_state = false;       // the CPU's run state (",State"), of no address
    std::string text;             // the value as rounded to places; empty: the value's own text
    std::optional<int> decimals;  // the places it is rounded to
    std::string lookup;           // a PRTG value lookup; empty: none
    // Why the monitor warns on it (PRTG: <Warning>1</Warning>); empty: no warning.
    std::string warning;
};

// The type name of a bit channel.
inline constexpr std::string_view bit_type = "Bool";

// The part of a channel name before ": ": "EW0" of "EW0: Pressure".
std::string_view name_key(std::string_view name);
// The channel's key, also where the run gave none.
std::string_view channel_key(const Channel& channel);
// The run state's channel (",State"): its key is no address.
bool is_run_state(const Channel& channel);
// The channel's name after its key and ": ": "Pressure" of "EW0: Pressure".
std::string_view short_name(const Channel& channel);

// The value as the channel shows it: rounded to its places, or value_text's.
std::string shown_text(const Channel& channel);
// The unit as the line formats show it: "#" for a channel without one.
std::string_view shown_unit(const Channel& channel);

// Why a run could not read, as one word a monitor can match on (Prometheus's
// s7_error label): the row of the hints' table that applies, or the step
// that ended the run.
enum class ErrorCause {
    Other,
    PutGet,
    NoDataBlock,
    OutOfRange,
    ReplyTooLarge,
    Protection,
    ConnectionRefused,
    Unreachable,
    RackSlot,
    Tsap,
    TimeLimit,
    ProfileMissing,
    ProfileInvalid,
    Selection,
    TraceFile,
    Usage,
    Failure,
};

// "put_get", "no_data_block", "unreachable"...; "other" for Other.
std::string_view cause_word(ErrorCause cause);

struct DocumentError {
    std::string message;
    ErrorCause cause = ErrorCause::Other;
};

struct ClosingText {
    std::string text;
};

using Entry = std::variant<Channel, DocumentError, ClosingText>;

struct Document {
    std::string description;  // the controller's, from the profile; empty until it is read
    std::string selection;    // as the user wrote it; empty: none given
    // An error before the document opened: it is the whole document.
    std::optional<std::string> early_error;
    ErrorCause early_cause = ErrorCause::Other;
    std::vector<std::string> plain_lines;  // outside any document: help, version
    // For a person at a terminal (warnings, hints), where the format holds them.
    std::vector<std::string> notes;
    bool opened = false;  // the header belongs to it
    std::vector<Entry> entries;
    bool error = false;           // an error is in it
    bool ended = false;           // nothing may follow
    bool ended_in_order = false;  // not with a fatal error: PRTG's footer, the formats' closing text
    bool written = false;         // it went to its output, or failed to: it goes nowhere again
    bool delivered = false;       // it went out whole
};

void open_document(Document& doc);
void add_channel(Document& doc, std::string name, std::string unit, values::Value value);
void add_channel(Document& doc, Channel channel);
void add_early_error(Document& doc, std::string_view message, ErrorCause cause = ErrorCause::Other);
void add_error(Document& doc, std::string_view message, ErrorCause cause = ErrorCause::Other);
// The error that ends a connected run: the document ends with it, without
// the footer.
void add_fatal_error(Document& doc, std::string_view message, ErrorCause cause = ErrorCause::Other);
void add_closing_text(Document& doc, std::string_view text);
void end_document(Document& doc);

// The error of a run that cannot go on: the early error output before the
// header, the fatal error output after it; nothing once the document is ended.
void add_failure(Document& doc, std::string_view message, ErrorCause cause = ErrorCause::Other);

// A channel with the key that names it in a document: its address, each
// once; a key that stands again (two profile lines of one address) gets
// "#2", "#3"... after it.
struct KeyedChannel {
    const Channel& channel;
    std::string key;
};

// The document's channels in their order, each with its key.
std::vector<KeyedChannel> keyed_channels(const Document& doc);

// A line outside any document (usage, version).
void add_plain_line(Document& doc, std::string_view line);

}  // namespace document
