// The sensor output in its three flavours: a document header, channel outputs
// with arbitrary names, units and word values, and one of the endings (closing
// text and footer, document error and footer, fatal error, or an early error
// document alone). Names, units and messages hold no CR or LF, as nothing that
// reaches them can (profile lines end there). Properties: every line ends in
// CR LF; the XML flavour is well-formed as far as tags and the escaping of
// "&", "<" and ">" go, and gives back every name, unit and message; a ConText
// key has the name's length with the nine replaced characters; the Statistic
// flavour writes nothing after the tenth channel; every value is the signed
// 16-bit reading of the word.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "report/sensor_output.h"
#include "text/failure.h"
#include "text/text.h"

namespace {

using namespace report;

constexpr std::string_view key_characters = " /\\[]*():";

std::string line_text(FuzzedDataProvider& input, std::size_t max_length) {
    std::string s = input.ConsumeRandomLengthString(max_length);
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
    return s;
}

std::int32_t signed_word(std::int32_t value) { return value >= 32768 ? value - 65536 : value; }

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

// A tiny XML reader for the documents of the XML flavour: tags are "<name>" or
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

struct Channel {
    std::string name, unit;
    std::int32_t value;
};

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

void check_xml_document(std::string_view doc, const std::vector<Channel>& channels,
                        const std::vector<std::string>& messages) {
    std::vector<std::string> names, units, values, texts;
    for (const Element& e : read_xml(doc)) {
        if (e.name == "Channel") names.push_back(e.text);
        if (e.name == "CustomUnit") units.push_back(e.text);
        if (e.name == "Value") values.push_back(e.text);
        if (e.name == "Text") texts.push_back(e.text);
    }
    FUZZ_CHECK(names.size() == channels.size() && values.size() == channels.size());
    std::vector<std::string> expected_units;
    for (std::size_t k = 0; k < channels.size(); ++k) {
        check_shown(names[k], channels[k].name);
        FUZZ_CHECK(values[k] == text::decimal_text(signed_word(channels[k].value)));
        if (!channels[k].unit.empty()) expected_units.push_back(channels[k].unit);
    }
    FUZZ_CHECK(units.size() == expected_units.size());
    for (std::size_t k = 0; k < units.size(); ++k) check_shown(units[k], expected_units[k]);
    FUZZ_CHECK(texts.size() == messages.size());
    for (std::size_t k = 0; k < messages.size(); ++k) check_shown(texts[k], text::trimmed(messages[k]));
}

void check_context_line(std::string_view written, const Channel& channel) {
    const std::string unit = channel.unit.empty() ? "#" : channel.unit;
    const std::string tail =
        " " + text::decimal_text(signed_word(channel.value)) + ", <" + channel.name + " (" + unit + ")>\r\n";
    FUZZ_CHECK(written.starts_with("ConText.") && written.ends_with(tail));
    const std::string_view key = written.substr(8, written.size() - 8 - tail.size());
    FUZZ_CHECK(written.size() >= 8 + tail.size() && key.size() == channel.name.size());
    for (std::size_t i = 0; i < key.size(); ++i) {
        const bool replaced = key_characters.find(channel.name[i]) != std::string_view::npos;
        FUZZ_CHECK(key[i] == (replaced ? '_' : channel.name[i]));
    }
}

void check_statistic_lines(std::string_view written, const Channel& channel, int calls) {
    if (calls > 10) {
        FUZZ_CHECK(written.empty());
        return;
    }
    const std::string unit = channel.unit.empty() ? "#" : channel.unit;
    FUZZ_CHECK(written == "Message." + channel.name + ": " + channel.name + " (" + unit + ")\r\n" + "Statistic." +
                              channel.name + ": " + text::decimal_text(signed_word(channel.value)) + "\r\n\r\n");
}

enum class Ending { ClosingText, DocumentError, FatalError, EarlyError };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Document run;
    run.flavour = static_cast<Flavour>(input.ConsumeIntegralInRange(0, 2));
    const auto ending = static_cast<Ending>(input.ConsumeIntegralInRange(0, 3));
    const std::string message = line_text(input, 150);

    std::vector<Channel> channels;
    std::vector<std::string> messages;
    try {
        if (ending == Ending::EarlyError) {
            early_error_output(run, message);
            messages.push_back(message);
            if (run.flavour != Flavour::Xml) FUZZ_CHECK(run.text == message + "\r\n");
        } else {
            document_header(run);
            while (input.remaining_bytes() > 0 && channels.size() < 14) {
                Channel channel;
                channel.name = line_text(input, 150);
                channel.unit = line_text(input, 60);
                channel.value = input.ConsumeIntegralInRange<std::int32_t>(-1, 65535);
                const std::size_t before = run.text.size();
                channel_output(run, channel.name, text::decimal_text(channel.value), channel.unit);
                channels.push_back(channel);
                FUZZ_CHECK(run.channel_counter == static_cast<std::int32_t>(channels.size()));
                const std::string_view written = std::string_view(run.text).substr(before);
                if (run.flavour == Flavour::ConText) check_context_line(written, channel);
                if (run.flavour == Flavour::Statistic)
                    check_statistic_lines(written, channel, static_cast<int>(channels.size()));
            }
            switch (ending) {
                case Ending::ClosingText:
                    closing_text_line(run, message);
                    document_footer(run);
                    break;
                case Ending::DocumentError:
                    document_error_output(run, message);
                    document_footer(run);
                    break;
                default: fatal_error_output(run, message); break;
            }
            messages.push_back(message);
            FUZZ_CHECK(run.error == (ending != Ending::ClosingText));
        }
    } catch (const ParseFailure&) {
        return 0;
    } catch (const IoFailure&) {
        return 0;
    }

    check_line_ends(run.text);
    if (run.flavour == Flavour::Xml) check_xml_document(run.text, channels, messages);
    return 0;
}
