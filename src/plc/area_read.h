// One multi-variable read of six items, then one channel per selected word.
#pragma once

#include <string_view>

struct RunState;

void area_read(RunState& run, std::string_view area_token);
