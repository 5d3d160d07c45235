// Profiler.Trc of a working directory, held open the way a traced run holds
// it, so that a test can start a second run while the first one certainly
// still writes: on Linux through the programs' own platform code in this
// process; with the Windows programs through the Wine test helper
// (BRIMTOQUEL_E2E_WINDOWS_HELPER), whose share mode only Windows programs see.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/programs.h"
#include "platform/platform.h"

class HeldTraceFile {
public:
    // What the holder writes into the file before it says it holds it.
    static constexpr const char* content = "held by another writer\r\n";

    explicit HeldTraceFile(const TempDir& dir) : dir_(dir) {
        if (!testing_windows_programs()) {
            if (!platform::trace_file_create(dir.file("Profiler.Trc"), file_) ||
                !platform::trace_file_write(file_, content, std::char_traits<char>::length(content)))
                error_ = "cannot hold " + dir.file("Profiler.Trc");
            return;
        }
        const char* helper = std::getenv("BRIMTOQUEL_E2E_WINDOWS_HELPER");
        if (!helper) {
            error_ = "BRIMTOQUEL_E2E_WINDOWS_HELPER names no wine-test-helper.exe";
            return;
        }
        // The helper lets go as soon as this file exists: none may be left.
        std::filesystem::remove(dir.file("release"));
        const char* runner = std::getenv("BRIMTOQUEL_E2E_RUNNER");
        helper_ =
            std::make_unique<Process>(runner ? runner : "/usr/bin/wine",
                                      std::vector<std::string>{helper, "hold", "Profiler.Trc", "release"}, dir.path());
        // Only a hang guard: the helper says "holding" once the file is open.
        const std::string said = helper_->first_line(600000);
        if (said.rfind("holding", 0) != 0) error_ = "the helper did not hold the file: " + helper_->wait().err;
    }
    ~HeldTraceFile() { release(); }
    HeldTraceFile(const HeldTraceFile&) = delete;
    HeldTraceFile& operator=(const HeldTraceFile&) = delete;

    // Empty while the file is held.
    const std::string& error() const { return error_; }

    // Lets go of the file. False when it was not held all along (the helper
    // gives up on its own after a long while).
    bool release() {
        if (file_.handle >= 0) return platform::trace_file_close(file_);
        if (!helper_) return error_.empty() && released_;
        dir_.write("release", "");
        const ProcessResult ended = helper_->wait();
        helper_.reset();
        std::filesystem::remove(dir_.file("release"));
        released_ = ended.exit_code == 0;
        return error_.empty() && released_;
    }

private:
    const TempDir& dir_;
    platform::TraceFile file_;
    std::unique_ptr<Process> helper_;
    std::string error_;
    bool released_ = true;
};
