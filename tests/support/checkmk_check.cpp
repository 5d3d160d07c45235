#include "support/checkmk_check.h"

#include <cstdlib>
#include <stdexcept>

#include "support/line_check.h"

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// -?digits(.digits)?
bool is_number(std::string_view s) {
    std::size_t i = s.starts_with('-') ? 1 : 0;
    const std::size_t digits_from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == digits_from) return false;
    if (i == s.size()) return true;
    if (s[i] != '.') return false;
    const std::size_t fraction_from = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i == s.size() && i > fraction_from;
}

void check_level(std::string_view level) {
    if (level.empty() || is_number(level)) return;
    const std::size_t colon = level.find(':');
    if (colon == std::string_view::npos) fail("level '" + std::string(level) + "' is no number");
    const std::string_view lo = level.substr(0, colon), hi = level.substr(colon + 1);
    if (lo.empty() && hi.empty()) fail("level ':' without either side");
    if ((!lo.empty() && !is_number(lo)) || (!hi.empty() && !is_number(hi)))
        fail("level '" + std::string(level) + "' is not lo:hi");
    if (!lo.empty() && !hi.empty() &&
        std::strtod(std::string(lo).c_str(), nullptr) > std::strtod(std::string(hi).c_str(), nullptr))
        fail("level '" + std::string(level) + "' has lo above hi");
}

CheckmkMetric metric(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) fail("metric '" + std::string(text) + "' without '='");
    CheckmkMetric m;
    m.name = text.substr(0, equals);
    if (m.name.empty()) fail("metric without a name");
    for (char c : m.name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            fail("metric name '" + m.name + "' holds '" + std::string(1, c) + "'");
    std::string* fields[] = {&m.value, &m.warn, &m.crit, &m.min, &m.max};
    std::string_view rest = text.substr(equals + 1);
    for (std::size_t i = 0;; ++i) {
        if (i == std::size(fields)) fail("metric '" + std::string(text) + "' has more than 5 fields");
        const std::size_t end = rest.find(';');
        *fields[i] = rest.substr(0, end);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    if (!is_number(m.value)) fail("metric value '" + m.value + "' is no number");
    check_level(m.warn);
    check_level(m.crit);
    for (const std::string* bound : {&m.min, &m.max})
        if (!bound->empty() && !is_number(*bound)) fail("min or max '" + *bound + "' is no number");
    return m;
}

CheckmkService service(std::string_view line) {
    CheckmkService s;
    if (line.size() < 2 || line[1] != ' ' || std::string_view("0123P").find(line[0]) == std::string_view::npos)
        fail("no state 0, 1, 2, 3 or P and a blank first");
    s.state = line[0];
    std::string_view rest = line.substr(2);
    if (rest.starts_with('"')) {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) fail("item without its closing quote");
        s.item = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
    } else {
        s.item = rest.substr(0, rest.find(' '));
        if (s.item.find('"') != std::string::npos) fail("a quote inside an unquoted item");
        rest.remove_prefix(s.item.size());
    }
    if (s.item.empty()) fail("no item");
    // Checkmk's parser skips such a line without a word.
    if (s.item.find('\'') != std::string::npos) fail("a quote inside the item");
    if (!rest.starts_with(' ')) fail("no blank after the item");
    rest.remove_prefix(1);
    const std::size_t perf_end = rest.find(' ');
    if (perf_end == std::string_view::npos) fail("no blank after the metrics");
    const std::string_view perf = rest.substr(0, perf_end);
    s.text = rest.substr(perf_end + 1);
    if (perf != "-") {
        std::string_view metrics = perf;
        for (;;) {
            const std::size_t bar = metrics.find('|');
            s.metrics.push_back(metric(metrics.substr(0, bar)));
            if (bar == std::string_view::npos) break;
            metrics.remove_prefix(bar + 1);
        }
    }
    if (s.state == 'P' && s.metrics.empty()) fail("state P without metrics to compute it from");
    return s;
}

// Whether the value is beyond the level as Checkmk reads it: an upper level
// reached is beyond it, a lower one only when the value is below it.
bool beyond(double value, const std::string& level) {
    if (level.empty()) return false;
    const std::size_t colon = level.find(':');
    const std::string lo = colon == std::string::npos ? "" : level.substr(0, colon);
    const std::string hi = colon == std::string::npos ? level : level.substr(colon + 1);
    return (!hi.empty() && value >= std::strtod(hi.c_str(), nullptr)) ||
           (!lo.empty() && value < std::strtod(lo.c_str(), nullptr));
}

}  // namespace

int checkmk_shown_state(const CheckmkService& service) {
    if (service.state != 'P') return service.state - '0';
    int state = 0;
    for (const CheckmkMetric& m : service.metrics) {
        const double value = std::strtod(m.value.c_str(), nullptr);
        if (beyond(value, m.crit))
            state = 2;
        else if (beyond(value, m.warn) && state < 1)
            state = 1;
    }
    return state;
}

std::string checkmk_problem(std::string_view text, std::vector<CheckmkService>* services) {
    std::vector<CheckmkService> read;
    const std::string problem = line_problem(text, [&read](std::string_view line) {
        if (line.find('\r') != std::string_view::npos) fail("a CR in the line");
        read.push_back(service(line));
        for (std::size_t i = 0; i + 1 < read.size(); ++i)
            if (read[i].item == read.back().item) fail("a second service " + read.back().item);
    });
    if (problem.empty() && services) *services = std::move(read);
    return problem;
}
