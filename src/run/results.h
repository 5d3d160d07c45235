// What a run has gathered so far; the failure exit writes out what is there.
#pragma once

#include "formats/document.h"
#include "trace/trace_log.h"

namespace run {

struct Results {
    formats::Document document;
    trace::TraceLog trace;
};

}  // namespace run
