// The built sensor programs, and a working directory to run them in.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

struct Program {
    const char* name;
    const char* path;
};

inline const Program xml_program{"xml", BRIMTOQUEL_XML_PROGRAM};
inline const Program statistic_program{"statistic", BRIMTOQUEL_STATISTIC_PROGRAM};
inline const Program context_program{"context", BRIMTOQUEL_CONTEXT_PROGRAM};
inline const Program all_programs[] = {xml_program, statistic_program, context_program};

inline ProcessResult run_in(const TempDir& dir, const Program& program, const std::vector<std::string>& args) {
    return run_program(program.path, args, dir.path());
}

// A profile for a controller at the given address.
inline std::string controller_profile(const std::string& address, const std::string& more = "") {
    return "IP-Addr....: " + address + "\r\nSPS-Rack...: 0\r\nSPS-Slot...: 2\r\nDescription: Boiler house\r\n" + more;
}
