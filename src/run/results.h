// What a run has gathered so far; the failure exit writes out what is there.
#pragma once

#include "document/document.h"
#include "trace/trace_log.h"

namespace run {

struct Results {
    document::Document document;
    trace::TraceLog trace;
};

}  // namespace run
