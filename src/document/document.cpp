/*
 * Builds a document as an ordered list of entries (channels, errors and closing texts) plus flags
 * for opened, ended and an early error, and derives the keys, names and texts the formats show for
 * each channel. Only after open_document does add_failure append a fatal error to the entries;
 * before it, a failure becomes the early error instead. Once the document has ended by any path,
 * add_failure drops further failures.
 */
#include "document/document.h"

#include <algorithm>

#include "text/text.h"
#include "values/value_text.h"

namespace document {

namespace {

constexpr std::string_view key_end = ": ";

}  // namespace

// The key is the name up to the first ": ", or the whole name when it has none; e.g. "Temp: Oven"
// gives "Temp".
std::string_view name_key(std::string_view name) { return name.substr(0, name.find(key_end)); }

std::string_view channel_key(const Channel& channel) {
    // An explicit key wins over one taken from the name.
    return channel.key.empty() ? name_key(channel.name) : std::string_view(channel.key);
}

bool is_run_state(const Channel& channel) { return channel.run_state; }

std::string_view short_name(const Channel& channel) {
    const std::string_view name = channel.name;
    const std::string_view key = channel_key(channel);
    // Strips the key and separator only when the name really begins with them, so a name that does
    // not start with its explicit key is kept whole; key "Temp" and name "Temp: Oven" give "Oven".
    if (name.size() >= key.size() + key_end.size() && name.starts_with(key) &&
        name.substr(key.size()).starts_with(key_end))
        return name.substr(key.size() + key_end.size());
    return name;
}

std::string shown_text(const Channel& channel) {
    return channel.text.empty() ? values::value_text(channel.value) : channel.text;
}

std::string_view shown_unit(const Channel& channel) {
    // A channel without a unit is shown with "#".
    if (channel.unit.empty()) return "#";
    return channel.unit;
}

void open_document(Document& doc) { doc.opened = true; }

void add_channel(Document& doc, std::string name, std::string unit, values::Value value) {
    Channel channel;
    channel.name = std::move(name);
    channel.unit = std::move(unit);
    channel.value = value;
    doc.entries.emplace_back(std::move(channel));
}

void add_channel(Document& doc, Channel channel) { doc.entries.emplace_back(std::move(channel)); }

std::string_view cause_word(ErrorCause cause) {
    switch (cause) {
        case ErrorCause::Other: break;
        case ErrorCause::PutGet: return "put_get";
        case ErrorCause::NoDataBlock: return "no_data_block";
        case ErrorCause::OutOfRange: return "out_of_range";
        case ErrorCause::ReplyTooLarge: return "reply_too_large";
        case ErrorCause::Protection: return "protection";
        case ErrorCause::ConnectionRefused: return "connection_refused";
        case ErrorCause::Unreachable: return "unreachable";
        case ErrorCause::RackSlot: return "rack_slot";
        case ErrorCause::Tsap: return "tsap";
        case ErrorCause::TimeLimit: return "time_limit";
        case ErrorCause::ProfileMissing: return "profile_missing";
        case ErrorCause::ProfileInvalid: return "profile_invalid";
        case ErrorCause::Selection: return "selection";
        case ErrorCause::TraceFile: return "trace_file";
        case ErrorCause::Usage: return "usage";
        case ErrorCause::Failure: return "failure";
    }
    return "other";
}

// Ends the document without adding an entry, so the message lives apart from the entries and later
// failures are ignored.
void add_early_error(Document& doc, std::string_view message, ErrorCause cause) {
    doc.ended = true;
    doc.early_error = std::string(message);
    doc.early_cause = cause;
}

// Records the error in order among the channels but leaves the document open for more entries.
void add_error(Document& doc, std::string_view message, ErrorCause cause) {
    doc.error = true;
    doc.entries.emplace_back(DocumentError{std::string(message), cause});
}

void add_fatal_error(Document& doc, std::string_view message, ErrorCause cause) {
    add_error(doc, message, cause);
    doc.ended = true;
}

void add_closing_text(Document& doc, std::string_view text) {
    doc.entries.emplace_back(ClosingText{std::string(text)});
}

// ended_in_order tells a regular end apart from one caused by a fatal or early error.
void end_document(Document& doc) {
    doc.ended = true;
    doc.ended_in_order = true;
}

void add_failure(Document& doc, std::string_view message, ErrorCause cause) {
    if (doc.ended) return;
    if (doc.opened) {
        add_fatal_error(doc, message, cause);
    } else {
        add_early_error(doc, message, cause);
    }
}

std::vector<KeyedChannel> keyed_channels(const Document& doc) {
    std::vector<KeyedChannel> keyed;
    keyed.reserve(doc.entries.size());
    // Scans the keys assigned so far, so keying is quadratic in the number of channels.
    const auto taken = [&keyed](const std::string& key) {
        return std::any_of(keyed.begin(), keyed.end(), [&key](const KeyedChannel& k) { return k.key == key; });
    };
    for (const Entry& entry : doc.entries) {
        const auto* channel = std::get_if<Channel>(&entry);
        if (!channel) continue;
        const std::string key(channel_key(*channel));
        std::string unique = key;
        // Repeated keys get "#2", "#3" and so on until unused; three channels keyed "Temp" become
        // "Temp", "Temp#2", "Temp#3".
        for (int n = 2; taken(unique); ++n) unique.assign(key).append("#").append(text::decimal_text(n));
        keyed.push_back({*channel, std::move(unique)});
    }
    return keyed;
}

void add_plain_line(Document& doc, std::string_view line) { doc.plain_lines.emplace_back(line); }

}  // namespace document
