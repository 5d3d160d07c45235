#include "selection/selection_hints.h"

#include <vector>

#include "messages/messages.h"
#include "selection/parameter_line.h"
#include "text/failure.h"
#include "text/text.h"

namespace selection {

namespace {

bool is_number(std::string_view s) {
    std::int32_t ignored = 0;
    return text::try_parse_integer(s, ignored);
}

// What a person would write after the option: ",No=8" and the like.
std::string example_of(std::string_view option) {
    if (option == start_option) return std::string(option) + "0";
    if (option == count_option) return std::string(option) + "8";
    if (option == group_option) return std::string(option) + "0";
    return std::string(option) + "1";
}

// The word of the line that holds the character at index.
std::string_view word_at(std::string_view line, std::size_t index) {
    const std::size_t blank_before = line.rfind(' ', index);
    const std::size_t begin = blank_before == std::string_view::npos ? 0 : blank_before + 1;
    return line.substr(begin, line.find(' ', index) - begin);
}

// ",Strt=" as the last option took the closing blank into its number: the
// selection with it right after the area word, and a count if it had none.
std::string start_moved_forward(const std::vector<std::string>& words, std::string_view number) {
    std::string out = words[0] + std::string(start_option) + std::string(number);
    bool counted = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].starts_with(without_comma(start_option))) continue;
        counted = counted || words[i].starts_with(without_comma(count_option));
        out += "," + words[i];
    }
    return counted ? out : out + std::string(count_option) + "1";
}

// ",Group=" before other options took them into its number: the selection
// with it last, without the start and count an overview group does not use.
std::string group_moved_last(const std::vector<std::string>& words, std::string_view number) {
    std::string out = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.starts_with(without_comma(group_option)) || word.starts_with(without_comma(start_option)) ||
            word.starts_with(without_comma(count_option)))
            continue;
        out += "," + word;
    }
    return out + std::string(group_option) + std::string(number);
}

// A blank inside the selection ("Input,Strt=0 ,No=2", "Input,No= 4") cuts
// it short: the selection with the next word joined to it, when the line
// then reads.
std::string joined_across_blank(std::string_view parameter_line) {
    const std::size_t first_blank = parameter_line.find(' ');
    if (first_blank == std::string_view::npos) return {};
    const std::string token = text::trimmed(selection_token(parameter_line));
    const std::size_t next_at = first_blank + 1 + token.size() + 1;
    if (next_at >= parameter_line.size() || parameter_line[next_at - 1] != ' ') return {};
    const std::string_view next = word_at(parameter_line, next_at);
    if (next.empty() || !(token.ends_with('=') || next.starts_with(','))) return {};
    const std::string joined = token + std::string(next);
    try {
        interpret_parameter_line(std::string(parameter_line.substr(0, first_blank)) + " " + joined);
    } catch (const ParseFailure&) {
        return {};
    }
    return joined;
}

}  // namespace

Selection interpret_selection(const std::string& parameter_line) {
    try {
        return interpret_parameter_line(parameter_line);
    } catch (const SelectionNumberFailure& failure) {
        throw ParseFailure(failure.text(), failure.where(),
                           selection_number_hint(failure.option(), failure.text(), parameter_line));
    }
}

std::string selection_number_hint(std::string_view option, std::string_view value, std::string_view parameter_line) {
    const std::vector<std::string> words = selection_words(selection_token(parameter_line));

    if (const std::string joined = joined_across_blank(parameter_line); !joined.empty())
        return messages::blank_in_selection(joined);

    if (option == start_option && value.ends_with(' ') && is_number(value.substr(0, value.size() - 1))) {
        const std::string_view number = value.substr(0, value.size() - 1);
        return messages::option_must_not_be_last(option, start_moved_forward(words, number));
    }
    if (option == group_option) {
        const std::size_t comma = value.find(',');
        if (comma != std::string_view::npos && is_number(value.substr(0, comma)))
            return messages::option_must_be_last(option, group_moved_last(words, value.substr(0, comma)));
    }
    if (!option.starts_with(",")) {
        // A keyword the whole line is searched for: it may stand in a word
        // that was not meant as the selection.
        const std::string_view line = parameter_line;
        const std::size_t keyword_at = line.find(option);
        const std::string_view word = word_at(line, keyword_at);
        const std::size_t first_blank = line.find(' ');
        const bool in_selection = first_blank == std::string_view::npos ? word.data() == line.data()
                                                                        : word.data() == line.data() + first_blank + 1;
        if (!in_selection) return messages::keyword_counts_in(option, word);
        const std::size_t blank = value.find(' ');
        if (blank != std::string_view::npos && is_number(value.substr(0, blank)))
            return messages::block_number_needs_comma(
                option, std::string(option) + std::string(value.substr(0, blank)) + std::string(start_option) + "0" +
                            std::string(count_option) + "1");
    }
    return messages::whole_number_expected(option, example_of(option));
}

}  // namespace selection
