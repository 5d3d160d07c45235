// A file replaced whole: a reader finds the old bytes or the new ones, and no
// temporary file stays behind, whatever went wrong.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

std::set<std::string> names_in(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

// The name the platform writes first, beside the file.
std::string temporary_of(const std::string& path) { return path + "." + std::to_string(getpid()) + ".tmp"; }

TEST(ReplaceFile, ANewFileAndAnExistingOneTakeTheContentWhole) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(platform::replace_file(dir.file("s7.prom"), "first\n", error)) << error;
    EXPECT_EQ(dir.read("s7.prom"), "first\n");

    // A reader that opened the old file reads it to its end: the new file is
    // another one, renamed over the name, not the old one rewritten.
    std::ifstream reader(dir.file("s7.prom"), std::ios::binary);
    ASSERT_TRUE(platform::replace_file(dir.file("s7.prom"), "second, longer\n", error)) << error;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "first\n");
    EXPECT_EQ(dir.read("s7.prom"), "second, longer\n");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"s7.prom"});
}

// A temporary file of the same name, left by an earlier process of this id,
// or put there as a link to another file, is replaced, not written through.
TEST(ReplaceFile, ALeftOverTemporaryNameIsTakenAnew) {
    TempDir dir;
    dir.write("victim", "keep");
    std::filesystem::create_symlink(dir.file("victim"), temporary_of(dir.file("s7.json")));
    std::string error;
    ASSERT_TRUE(platform::replace_file(dir.file("s7.json"), "{}\n", error)) << error;
    EXPECT_EQ(dir.read("s7.json"), "{}\n");
    EXPECT_EQ(dir.read("victim"), "keep");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"s7.json", "victim"}));
}

TEST(ReplaceFile, FailsWithTheSystemsWordsAndLeavesNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    const std::pair<std::string, const char*> cases[] = {
        {dir.file("missing/s7.json"), "No such file or directory"},
        // Written whole, then the rename fails: the temporary file goes again.
        {dir.file("folder"), "Is a directory"},
    };
    for (const auto& [path, system_text] : cases) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(platform::replace_file(path, "{}\n", error));
        EXPECT_EQ(error, system_text);
        EXPECT_EQ(names_in(dir), std::set<std::string>{"folder"});
    }
}

}  // namespace
