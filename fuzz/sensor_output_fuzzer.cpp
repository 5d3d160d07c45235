// The output formats over a gathered document: a header, channels with
// arbitrary names, units and typed values (16-bit words as a run shows them,
// whole numbers of 64 bits signed or unsigned, finite floats and doubles), and one of the
// endings (closing text and footer, document error and footer, fatal error,
// an early error document alone, or plain lines, which stand for the whole
// output). Names, units and messages hold no CR or LF, as nothing that
// reaches them can (profile lines end there). Properties: every line ends in
// CR LF; a document rendered after each channel begins with what it rendered
// before; the XML format is well-formed as far as tags and the escaping of
// "&", "<" and ">" go, gives back every name, unit and message, and flags
// exactly the floating-point values; a ConText key has the name's length with
// the nine replaced characters; the Statistic format writes nothing after the
// tenth channel; every value shows as the decimal of a whole number, or as a
// decimal with one dot and no exponent that reads back as the same float or
// double;
// plain lines are the whole output in every format; the JSON document and the
// discovery rows of any document are one line of valid JSON, and the Checkmk
// and Influx documents are what their strict readers take (no quote in a
// service name, no control byte or DEL, no tag ending in a backslash),
// whatever bytes the names hold.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/document.h"
#include "formats/format_registry.h"
#include "fuzz_check.h"
#include "support/checkmk_check.h"
#include "support/influx_check.h"
#include "support/json_check.h"
#include "text/text.h"

namespace {

using namespace values;
using namespace document;
using namespace formats;

constexpr std::string_view key_characters = " /\\[]*():";

std::string line_text(FuzzedDataProvider& input, std::size_t max_length) {
    std::string s = input.ConsumeRandomLengthString(max_length);
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
    return s;
}

// Three bytes from the back: up to 65536 a 16-bit word as a run shows it
// (signed, from the word read as -1..65535), above it one of the wider
// values, from eight more bytes.
Value channel_value(FuzzedDataProvider& input) {
    const auto choice = input.ConsumeIntegralInRange<std::uint32_t>(0, 0xFFFFFF);
    if (choice <= 65536) {
        const std::int32_t word = static_cast<std::int32_t>(choice) - 1;
        return std::int64_t{word >= 32768 ? word - 65536 : word};
    }
    const auto wide = input.ConsumeIntegral<std::uint64_t>();
    switch (choice % 4) {
        case 0: return static_cast<std::int64_t>(wide);
        case 1: return wide;
        case 2: {
            // A run never shows a NaN or an infinity: the exponent loses its top bit.
            auto bits = static_cast<std::uint32_t>(wide);
            if (!std::isfinite(std::bit_cast<float>(bits))) bits &= 0xBFFFFFFFu;
            return std::bit_cast<float>(bits);
        }
        default: {
            auto bits = wide;
            if (!std::isfinite(std::bit_cast<double>(bits))) bits &= 0xBFFFFFFFFFFFFFFFu;
            return std::bit_cast<double>(bits);
        }
    }
}

// A decimal with one dot and no exponent that reads back as the value bit for bit.
template <typename Bits, typename Floating>
void check_real_text(std::string_view shown, Floating value) {
    FUZZ_CHECK(std::count(shown.begin(), shown.end(), '.') == 1);
    FUZZ_CHECK(shown.find_first_not_of("-0123456789.") == std::string_view::npos);
    Floating back = 0;
    const auto result = std::from_chars(shown.data(), shown.data() + shown.size(), back);
    FUZZ_CHECK(result.ec == std::errc() && result.ptr == shown.data() + shown.size());
    FUZZ_CHECK(std::bit_cast<Bits>(back) == std::bit_cast<Bits>(value));
}

void check_value_text(std::string_view shown, const Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        FUZZ_CHECK(shown == std::to_string(*i));
    } else if (const auto* u = std::get_if<std::uint64_t>(&value)) {
        FUZZ_CHECK(shown == std::to_string(*u));
    } else if (const auto* d = std::get_if<double>(&value)) {
        check_real_text<std::uint64_t>(shown, *d);
    } else {
        check_real_text<std::uint32_t>(shown, std::get<float>(value));
    }
}

void check_line_ends(std::string_view document) {
    if (document.empty()) return;
    FUZZ_CHECK(document.ends_with("\r\n"));
    for (std::size_t i = 0; i < document.size(); ++i) {
        if (document[i] == '\r') FUZZ_CHECK(i + 1 < document.size() && document[i + 1] == '\n');
        if (document[i] == '\n') FUZZ_CHECK(i > 0 && document[i - 1] == '\r');
    }
}

struct Element {
    std::string name;
    std::string text;  // with the entities read back
};

// A tiny XML reader for the documents of the XML format: tags are "<name>" or
// "</name>" of letters only, they nest and close, and character data holds no
// "<" or ">" and no "&" but in "&amp;", "&lt;" and "&gt;". Outside the one
// root element there is only line-end white space. Gives the elements in the
// order they close.
std::vector<Element> read_xml(std::string_view doc) {
    std::vector<Element> open, closed;
    int roots = 0;
    std::size_t i = 0;
    while (i < doc.size()) {
        const char c = doc[i];
        if (c == '<') {
            const std::size_t end = doc.find('>', i);
            FUZZ_CHECK(end != std::string_view::npos);
            std::string_view tag = doc.substr(i + 1, end - i - 1);
            const bool closing = tag.starts_with("/");
            if (closing) tag.remove_prefix(1);
            FUZZ_CHECK(!tag.empty());
            for (char t : tag) FUZZ_CHECK((t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z'));
            if (closing) {
                FUZZ_CHECK(!open.empty() && open.back().name == tag);
                closed.push_back(std::move(open.back()));
                open.pop_back();
            } else {
                if (open.empty()) ++roots;
                open.push_back({std::string(tag), {}});
            }
            i = end + 1;
            continue;
        }
        FUZZ_CHECK(c != '>');
        std::string decoded(1, c);
        std::size_t length = 1;
        if (c == '&') {
            const std::string_view rest = doc.substr(i);
            if (rest.starts_with("&amp;")) {
                decoded = "&", length = 5;
            } else if (rest.starts_with("&lt;")) {
                decoded = "<", length = 4;
            } else if (rest.starts_with("&gt;")) {
                decoded = ">", length = 4;
            } else {
                FUZZ_CHECK(!"a bare & in character data");
            }
        }
        if (open.empty())
            FUZZ_CHECK(c == '\r' || c == '\n');
        else
            open.back().text += decoded;
        i += length;
    }
    FUZZ_CHECK(open.empty());
    FUZZ_CHECK(roots == 1);
    return closed;
}

// True for text PRTG's parser takes as it is: well-formed UTF-8 of characters
// XML 1.0 allows. Other text reaches the document converted, so it is only
// checked to come out as such text.
bool plain_xml_text(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        std::uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = c << 6 | (t & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) return false;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
        i += n;
    }
    return true;
}

// What the document shows for a text: the text itself when it is plain,
// otherwise plain text of its own.
void check_shown(const std::string& shown, const std::string& written) {
    FUZZ_CHECK(plain_xml_text(shown));
    if (plain_xml_text(written)) FUZZ_CHECK(shown == written);
}

const Element* child(const std::vector<Element>& result, std::string_view name) {
    const Element* found = nullptr;
    for (const Element& e : result) {
        if (e.name != name) continue;
        FUZZ_CHECK(!found);
        found = &e;
    }
    return found;
}

void check_xml_document(std::string_view doc, const std::vector<Channel>& channels,
                        const std::vector<std::string>& messages) {
    // The elements of each <Result> close before it, in the order they stand.
    std::vector<std::vector<Element>> results;
    std::vector<Element> in_result;
    std::vector<std::string> texts;
    for (Element& e : read_xml(doc)) {
        if (e.name == "Result") {
            results.push_back(std::move(in_result));
            in_result.clear();
        } else if (e.name == "Text") {
            FUZZ_CHECK(in_result.empty());
            texts.push_back(std::move(e.text));
        } else if (e.name != "Prtg" && e.name != "Error") {
            in_result.push_back(std::move(e));
        }
    }
    FUZZ_CHECK(results.size() == channels.size());
    for (std::size_t k = 0; k < channels.size(); ++k) {
        const Channel& channel = channels[k];
        const Element* name = child(results[k], "Channel");
        const Element* unit = child(results[k], "CustomUnit");
        const Element* value = child(results[k], "Value");
        const Element* flag = child(results[k], "Float");
        FUZZ_CHECK(name && value);
        check_shown(name->text, channel.name);
        FUZZ_CHECK(!unit == channel.unit.empty());
        if (unit) check_shown(unit->text, channel.unit);
        check_value_text(value->text, channel.value);
        FUZZ_CHECK(!flag == !is_floating(channel.value));
        if (flag) FUZZ_CHECK(flag->text == "1");
    }
    FUZZ_CHECK(texts.size() == messages.size());
    for (std::size_t k = 0; k < messages.size(); ++k) check_shown(texts[k], text::trimmed(messages[k]));
}

// "ConText.<key> <value>, <<name> (<unit>)>".
void check_context_line(std::string_view written, const Channel& channel) {
    const std::string unit = channel.unit.empty() ? "#" : channel.unit;
    const std::string tail = ", <" + channel.name + " (" + unit + ")>\r\n";
    FUZZ_CHECK(written.starts_with("ConText.") && written.ends_with(tail));
    FUZZ_CHECK(written.size() >= 8 + channel.name.size() + 1 + tail.size());
    const std::string_view key = written.substr(8, channel.name.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
        const bool replaced = key_characters.find(channel.name[i]) != std::string_view::npos;
        FUZZ_CHECK(key[i] == (replaced ? '_' : channel.name[i]));
    }
    FUZZ_CHECK(written[8 + key.size()] == ' ');
    const std::size_t value_from = 8 + key.size() + 1;
    check_value_text(written.substr(value_from, written.size() - tail.size() - value_from), channel.value);
}

void check_statistic_lines(std::string_view written, const Channel& channel, int calls) {
    if (calls > 10) {
        FUZZ_CHECK(written.empty());
        return;
    }
    const std::string unit = channel.unit.empty() ? "#" : channel.unit;
    const std::string message = "Message." + channel.name + ": " + channel.name + " (" + unit + ")\r\n";
    const std::string statistic = "Statistic." + channel.name + ": ";
    FUZZ_CHECK(written.starts_with(message + statistic) && written.ends_with("\r\n\r\n"));
    const std::size_t value_from = message.size() + statistic.size();
    FUZZ_CHECK(written.size() >= value_from + 4);
    check_value_text(written.substr(value_from, written.size() - 4 - value_from), channel.value);
}

enum class Ending { ClosingText, DocumentError, FatalError, EarlyError, PlainLines };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    constexpr std::string_view format_names[] = {"prtg", "statistic", "context"};
    const std::string_view format_name = format_names[input.ConsumeIntegralInRange(0, 2)];
    const auto ending = static_cast<Ending>(input.ConsumeIntegralInRange(0, 4));
    const std::string message = line_text(input, 150);
    const OutputFormat& format = *find_format(format_name);

    Document run;
    std::vector<Channel> channels;
    std::vector<std::string> messages;
    if (ending == Ending::EarlyError) {
        add_early_error(run, message);
        messages.push_back(message);
        if (format_name != "prtg") FUZZ_CHECK(format.render(run) == message + "\r\n");
    } else {
        open_document(run);
        std::string before = format.render(run);
        while (input.remaining_bytes() > 0 && channels.size() < 14) {
            Channel channel;
            channel.name = line_text(input, 150);
            channel.unit = line_text(input, 60);
            channel.value = channel_value(input);
            add_channel(run, channel.name, channel.unit, channel.value);
            channels.push_back(channel);
            const std::string after = format.render(run);
            FUZZ_CHECK(after.starts_with(before));
            const std::string_view written = std::string_view(after).substr(before.size());
            if (format_name == "context") check_context_line(written, channel);
            if (format_name == "statistic") check_statistic_lines(written, channel, static_cast<int>(channels.size()));
            before = after;
        }
        switch (ending) {
            case Ending::ClosingText:
                add_closing_text(run, message);
                end_document(run);
                break;
            case Ending::DocumentError:
                add_error(run, message);
                end_document(run);
                break;
            case Ending::PlainLines: add_plain_line(run, message); break;
            default: add_fatal_error(run, message); break;
        }
        if (ending != Ending::PlainLines) messages.push_back(message);
        FUZZ_CHECK(run.error == (ending == Ending::DocumentError || ending == Ending::FatalError));
        FUZZ_CHECK(format.render(run).starts_with(before) || ending == Ending::PlainLines);
    }

    const std::string document = format.render(run);
    check_line_ends(document);
    if (ending != Ending::PlainLines) {
        for (const std::string_view json_format : {"json", "zabbix-discovery"}) {
            const std::string json = find_format(json_format)->render(run);
            FUZZ_CHECK(json_problem(json).empty());
            FUZZ_CHECK(json.find('\n') == json.size() - 1);
        }
        FUZZ_CHECK(checkmk_problem(find_format("checkmk")->render(run)).empty());
        FUZZ_CHECK(influx_problem(find_format("influx")->render(run)).empty());
    }
    if (ending == Ending::PlainLines) {
        FUZZ_CHECK(document == message + "\r\n");
        return 0;
    }
    if (format_name == "prtg") check_xml_document(document, channels, messages);
    return 0;
}
