// Why the trace file could not be created, as the platform tells it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

// Each failure maps to a CreateFailure kind and keeps the system's text.
TEST(TraceFileCreate, SaysWhyItFailed) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("Folder.Trc"));
    // Kept open through all cases, so creating Held.Trc again finds it held.
    platform::TraceFile held;
    ASSERT_TRUE(platform::trace_file_create(dir.file("Held.Trc"), held));

    struct Case {
        std::string path;
        platform::CreateFailure failure;
        const char* system_text;
    } cases[] = {
        {dir.file("Held.Trc"), platform::CreateFailure::Held, "Resource temporarily unavailable"},
        {dir.file("missing/Profiler.Trc"), platform::CreateFailure::NoFolder, "No such file or directory"},
        {dir.file("Held.Trc/Profiler.Trc"), platform::CreateFailure::NoFolder, "Not a directory"},
        {dir.file("Folder.Trc"), platform::CreateFailure::Other, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::TraceFile file;
        platform::CreateError error;
        // The optional error pointer is passed so the cause can be checked.
        EXPECT_FALSE(platform::trace_file_create(c.path, file, &error));
        EXPECT_EQ(error.failure, c.failure);
        EXPECT_EQ(error.system_text, c.system_text);
        // A failed create leaves the handle at -1.
        EXPECT_EQ(file.handle, -1);
    }
    // Closed only after the cases, which need it held.
    EXPECT_TRUE(platform::trace_file_close(held));
}

}  // namespace
