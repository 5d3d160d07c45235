// README.md's examples, run: every console block's commands against the
// simulator serving examples/simulator.dat, their output compared byte for
// byte with the README's. The README's commands are those a reader types
// after scripts/demo (controller 127.0.0.1, the profiles of examples/ in the
// working directory); here the simulator listens on an address of the test's
// own, which the profiles get and the output is given back.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "readme/readme_examples.h"
#include "support/loopback_addresses.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using readme::Command;
using readme::Session;

std::string file_text(const std::string& path) {
    // Opened in binary mode, so the README's CR LF bytes and the profiles reach the comparison
    // unchanged. An unreadable path throws and names the path.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SessionCase {
    const char* name;
    const char* markdown;
    // Each inner vector starts with the command text, and any further entries are the output lines
    // expected after it.
    std::vector<std::vector<std::string>> commands;  // each: the command, then its output lines
};

TEST(ReadmeSessions, ConsoleBlocksAreReadAsCommandsAndTheirOutput) {
    // Each case holds exactly one console block, so only found[0] is checked.
    const SessionCase cases[] = {
        {"commands, output with a blank line, a command without output",
         "Text\n```console\n$ brimtoquel A.Prf Input,No=1\n\n<Prtg>\n$ cd x\n$ echo $?\n0\n```\nMore\n",
         {{"brimtoquel A.Prf Input,No=1", "", "<Prtg>"}, {"cd x"}, {"echo $?", "0"}}},
        {"a block in a list item loses its indentation",
         "1. Run it:\n\n   ```console\n   $ check_brimtoquel A.Prf Input,No=1\n   S7 OK - x\n   ```\n",
         {{"check_brimtoquel A.Prf Input,No=1", "S7 OK - x"}}},
        {"other blocks are passed over, also their shell lines without a prompt",
         "```sh\nscripts/demo\n```\n```\n<Prtg>\n```\n```console\n$ true\n```\n",
         {{"true"}}},
    };
    for (const SessionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Session> found = readme::sessions(c.markdown);
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(found[0].commands.size(), c.commands.size());
        for (std::size_t i = 0; i < c.commands.size(); ++i) {
            EXPECT_EQ(found[0].commands[i].text, c.commands[i][0]);
            EXPECT_EQ(found[0].commands[i].output,
                      std::vector<std::string>(c.commands[i].begin() + 1, c.commands[i].end()));
        }
    }
}

TEST(ReadmeSessions, ABlockTheTestCouldNotRunIsAnError) {
    const std::pair<const char*, const char*> cases[] = {
        {"```console\nS7 OK\n$ check_brimtoquel A.Prf Input,No=1\n```\n", "line 2: output before the first command"},
        {"```console\n```\n", "line 1: a console block without a command"},
        {"```console\n$ true\n", "line 1: a block without its closing fence"},
        {"```sh\n$ brimtoquel A.Prf Input,No=1\n```\n", "line 2: a command in a block that is no console block"},
    };
    for (const auto& [markdown, error] : cases) {
        SCOPED_TRACE(markdown);
        try {
            readme::sessions(markdown);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
    }
}

TEST(ReadmeSessions, LineEndsAreThoseOfTheProgramThatPrints) {
    // The last three cases depend on the format registry: json and zabbix-discovery must end lines
    // with LF, context and xml with CR LF, whatever the program's own line end is.
    const std::pair<const char*, const char*> cases[] = {
        {"brimtoquel Boiler.Prf Input,Strt=0,No=4", "a\r\nb\r\n"},
        {"brimtoquel-statistic Boiler.Prf Input,Strt=0,No=4", "a\r\nb\r\n"},
        {"brimtoquel-context Boiler.Prf Input,Strt=0,No=4 2>&1", "a\r\nb\r\n"},
        {"cat Profiler.Trc", "a\r\nb\r\n"},
        {"check_brimtoquel Limits.Prf Input,Strt=0,No=4", "a\nb\n"},
        {"echo $?", "a\nb\n"},
        {"brimtoquel-sim --help", "a\nb\n"},
        {"brimtoquel --format=json Boiler.Prf Input,Strt=0,No=4", "a\nb\n"},
        {"brimtoquel-context Boiler.Prf Input,No=1 --format=zabbix-discovery 2>/dev/null", "a\nb\n"},
        {"check_brimtoquel Boiler.Prf Input,No=1 --format=context", "a\r\nb\r\n"},
        {"brimtoquel-context Boiler.Prf Input,No=1 --format=xml", "a\r\nb\r\n"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(readme::expected_output({1, text, {"a", "b"}}), expected);
    EXPECT_EQ(readme::expected_output({1, "cd x", {}}), "");
}

TEST(ReadmeSessions, OnlyTheTraceClockIsLeftOutOfTheComparison) {
    EXPECT_EQ(readme::without_clock("07:04:09 QEL Params: x\r\n23:59:59 PDU Date/Time: 14.12.26 07:04\r\n"),
              "hh:mm:ss QEL Params: x\r\nhh:mm:ss PDU Date/Time: DD.MM.YY hh:mm\r\n");
    // Values and texts that only look like times stay.
    for (const char* kept : {"<Value>07:04:09</Value>\r\n", "7:04:09 QEL x\n", "07:04:09\n", "PDU Date/Time: 1.2.3\n",
                             "EW0: 12:30:00 x\n"})
        EXPECT_EQ(readme::without_clock(kept), kept);
}

TEST(ReadmeSessions, OnlyTheProfilesControllerAddressIsMapped) {
    // Only the value on the IP-Addr line changes. The same address in the description is kept.
    EXPECT_EQ(readme::with_address("IP-Addr....: 127.0.0.1\r\nDescription: 127.0.0.1\r\n", "127.0.0.1", "127.0.0.103"),
              "IP-Addr....: 127.0.0.103\r\nDescription: 127.0.0.1\r\n");
    // Another controller, and an address that merely begins the same, keep theirs.
    EXPECT_EQ(readme::with_address("IP-Addr....: 127.0.0.10\n", "127.0.0.1", "127.0.0.103"),
              "IP-Addr....: 127.0.0.10\n");
    EXPECT_EQ(readme::with_address("IP-Addr....: 192.0.2.10\n", "127.0.0.1", "127.0.0.103"),
              "IP-Addr....: 192.0.2.10\n");
}

// The programs under the names the README uses, found through the PATH.
class ProgramDir {
public:
    ProgramDir() {
        const std::pair<const char*, const char*> programs[] = {
            {"brimtoquel", BRIMTOQUEL_XML_PROGRAM},
            {"brimtoquel-statistic", BRIMTOQUEL_STATISTIC_PROGRAM},
            {"brimtoquel-context", BRIMTOQUEL_CONTEXT_PROGRAM},
            {"check_brimtoquel", BRIMTOQUEL_PLUGIN_PROGRAM},
            {"brimtoquel-sim", BRIMTOQUEL_SIM_PROGRAM},
        };
        // Each symlink bears the name the README uses and points at the built program whose path
        // comes from the build.
        for (const auto& [name, path] : programs) std::filesystem::create_symlink(path, dir_.file(name));
    }
    // This directory is handed to shell_script, which puts it first on the PATH.
    const std::string& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

// The working directory of a session: a copy of examples/, the profiles
// pointing at the simulator.
void copy_examples(const TempDir& dir, const std::string& address) {
    // Only regular files directly in the examples directory are copied; subdirectories are not
    // entered.
    for (const auto& entry : std::filesystem::directory_iterator(BRIMTOQUEL_EXAMPLES_DIR)) {
        if (!entry.is_regular_file()) continue;
        std::string content = file_text(entry.path().string());
        if (entry.path().extension() == ".Prf") content = readme::with_address(content, "127.0.0.1", address);
        dir.write(entry.path().filename().string(), content);
    }
}

// The README's sections a program's --help sends the reader to.
std::vector<std::string> sections_named(const std::string& help) {
    std::vector<std::string> names;
    const std::string mark = "section \"";
    // Every 'section "' mark gives the text up to the next quote. For example, 'see section
    // "Profiles"' gives "Profiles".
    for (std::size_t at = help.find(mark); at != std::string::npos; at = help.find(mark, at + 1)) {
        const std::size_t begin = at + mark.size();
        names.push_back(help.substr(begin, help.find('"', begin) - begin));
    }
    return names;
}

bool has_heading(const std::string& markdown, const std::string& name) {
    std::istringstream lines(markdown);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t text = line.find_first_not_of('#');
        // A heading matches when the line starts with one or more '#', then a blank, then exactly
        // the name with nothing after it.
        if (text > 0 && text != std::string::npos && line.compare(text, std::string::npos, " " + name) == 0)
            return true;
    }
    return false;
}

// The anchor a heading gets where the README is read (GitHub): lower case,
// blanks as hyphens, punctuation but hyphens and underscores left out.
std::string anchor_of(const std::string& heading) {
    std::string anchor;
    for (char c : heading) {
        const auto u = static_cast<unsigned char>(c);
        // Each blank gives its own hyphen, and other characters are dropped. So "Troubleshooting:
        // what" becomes "troubleshooting-what".
        if (std::isalnum(u) || c == '-' || c == '_') anchor += static_cast<char>(std::tolower(u));
        if (c == ' ') anchor += '-';
    }
    return anchor;
}

TEST(ReadmeExamples, EveryLinkWithinTheReadmeFindsItsSection) {
    EXPECT_EQ(anchor_of("Troubleshooting: what the monitor shows"), "troubleshooting-what-the-monitor-shows");
    EXPECT_EQ(anchor_of("Controllers with a 240-byte PDU"), "controllers-with-a-240-byte-pdu");
    const std::string markdown = file_text(BRIMTOQUEL_README);
    std::set<std::string> anchors;
    std::istringstream lines(markdown);
    bool fenced = false;
    for (std::string line; std::getline(lines, line);) {
        // fenced flips on every line starting with ``` after blanks, so '#' lines inside code
        // blocks are not taken as headings. Explicit <a id> anchors are collected inside and
        // outside fences.
        if (line.find_first_not_of(' ') != std::string::npos &&
            line.compare(line.find_first_not_of(' '), 3, "```") == 0)
            fenced = !fenced;
        const std::size_t text = line.find_first_not_of('#');
        if (!fenced && text > 0 && text != std::string::npos && line[text] == ' ')
            anchors.insert(anchor_of(line.substr(text + 1)));
        for (std::size_t at = line.find("<a id=\""); at != std::string::npos; at = line.find("<a id=\"", at + 1))
            anchors.insert(line.substr(at + 7, line.find('"', at + 7) - at - 7));
    }
    for (std::size_t at = markdown.find("](#"); at != std::string::npos; at = markdown.find("](#", at + 1)) {
        // A link target runs from "](#" up to the next ')'. Each one must match a heading's anchor
        // or an explicit id.
        const std::string anchor = markdown.substr(at + 3, markdown.find(')', at) - at - 3);
        EXPECT_TRUE(anchors.count(anchor)) << "#" << anchor;
    }
}

TEST(ReadmeExamples, TheSectionsTheHelpNamesAreInTheReadme) {
    const std::string markdown = file_text(BRIMTOQUEL_README);
    for (const char* program : {BRIMTOQUEL_XML_PROGRAM, BRIMTOQUEL_STATISTIC_PROGRAM, BRIMTOQUEL_CONTEXT_PROGRAM,
                                BRIMTOQUEL_PLUGIN_PROGRAM}) {
        SCOPED_TRACE(program);
        const TempDir dir;
        // Each program's --help runs in an empty temporary directory. It must name at least one
        // section, and each one named must be a README heading.
        const std::vector<std::string> names = sections_named(run_program(program, {"--help"}, dir.path()).out);
        EXPECT_FALSE(names.empty());
        for (const std::string& name : names) EXPECT_TRUE(has_heading(markdown, name)) << name;
    }
}

TEST(ReadmeExamples, EveryConsoleBlockPrintsWhatTheReadmeShows) {
    const std::string address = loopback::address(loopback::readme_examples, 0);
    const std::vector<Session> sessions = readme::sessions(file_text(BRIMTOQUEL_README));
    ASSERT_FALSE(sessions.empty()) << "README.md has no console block";

    Process simulator(BRIMTOQUEL_SIM_PROGRAM,
                      {"--address", address, "--data", BRIMTOQUEL_EXAMPLES_DIR "/simulator.dat"});
    // The first line of the simulator is read before any session runs. It must announce the test's
    // address on port 102.
    ASSERT_EQ(simulator.first_line(), "brimtoquel-sim: listening on " + address + ":102");
    const ProgramDir programs;

    for (const Session& session : sessions) {
        SCOPED_TRACE("README.md line " + std::to_string(session.line));
        TempDir dir;
        // Each session gets a fresh copy of the examples, so files one session changes do not
        // reach the next.
        copy_examples(dir, address);
        const ProcessResult ran =
            run_program("/bin/sh", {"-c", readme::shell_script(session, programs.path())}, dir.path());
        // Standard error is checked for the whole session. A README command that prints to
        // standard error must redirect it itself, as "2>&1" does.
        EXPECT_EQ(ran.err, "");
        std::string out = ran.out;
        for (const Command& command : session.commands) {
            SCOPED_TRACE("README.md line " + std::to_string(command.line) + ": $ " + command.text);
            const std::size_t end = out.find(readme::separator);
            ASSERT_NE(end, std::string::npos) << "the session ended before this command";
            const std::string printed = readme::replaced(out.substr(0, end), address, "127.0.0.1");
            out.erase(0, end + 1);
            EXPECT_EQ(readme::without_clock(printed), readme::without_clock(readme::expected_output(command)));
        }
        // Nothing may follow the last separator.
        EXPECT_EQ(out, "");
    }
    // The simulator is stopped by signal and must exit with status 0.
    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.wait().exit_code, 0);
}

}  // namespace
