// Reads InfluxDB line protocol as its documentation describes it, strictly,
// as Telegraf's influx parser takes it from an exec input.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct InfluxPoint {
    std::string measurement;
    std::vector<std::pair<std::string, std::string>> tags;  // unescaped
    // Numbers and booleans as written ("300i", "2.5", "true"), strings
    // unescaped and in quotes ("\"ok\"").
    std::vector<std::pair<std::string, std::string>> fields;
};

// Empty when the text is UTF-8 without control characters or DEL and every
// line (each ending in LF, none empty) is measurement[,tag=value...]
// field=value[,field=value...]: the measurement, tag keys and values and
// field keys not empty, ',', '=' and blanks in them escaped with '\'; as
// InfluxDB 1.6 reads them, a '\' before any other character stands for
// itself (also before an escape: "a\\ b" is "a\ b"), and a name may not end
// in one (it refuses the line);
// a field value a float, an integer with 'i' (not 'u', which InfluxDB 1.x
// refuses), a boolean or a string in quotes with '"' and '\' escaped; no
// field or tag twice, no timestamp (ours have none: Telegraf stamps them).
// Otherwise what is wrong and in which line. The points go to points when
// given.
std::string influx_problem(std::string_view text, std::vector<InfluxPoint>* points = nullptr);
