// Times whole program runs: fork, exec, wait4. Wall time from before the fork
// to the end of wait4 (CLOCK_MONOTONIC); peak resident memory is the child's
// ru_maxrss.
//
//   bench-timer [--runs N] [--warmup N] CASEFILE
//
// CASEFILE has one case per line, fields separated by blanks ('#' starts a
// comment line):
//   NAME REFERENCE DIRECTORY EXPECT PROGRAM [ARGUMENT...]
// REFERENCE names the case this one is compared with ('-' for none); EXPECT is
// a text the program's standard output must contain on a check run before the
// timing ('-' for none). Every timed run must exit with 0. A line
//   sum NAME CASE...
// adds a row of the named cases taken together: per round the sum of their
// wall times and the largest of their peak RSS, so that one run can be
// compared with the several runs it replaces (as a case's REFERENCE).
//
// The cases run in turns (one run of each case, then the next round), so that
// a slow spell on the machine hits all of them alike. The report is a Markdown
// table on standard output.
//
// Linux folds the memory the child had before exec (a copy of this program's
// private pages) into ru_maxrss, so this program keeps itself small: it is
// linked statically and allocates little before forking.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Case {
    std::string name, reference{"-"}, directory, expect;
    std::vector<std::string> argv;
    std::vector<std::string> parts;  // a sum row: the cases it adds up; no program of its own
    std::vector<double> wall_ms;
    std::vector<long> rss_kib;
};

struct Outcome {
    double wall_ms;
    long rss_kib;
    int status;
};

[[noreturn]] void die(const char* what, const std::string& detail) {
    std::fprintf(stderr, "bench-timer: %s%s\n", what, detail.c_str());
    std::exit(2);
}

double now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Runs the case once. With capture, standard output and error go to the
// string; otherwise to /dev/null.
Outcome run_once(const Case& c, std::string* capture) {
    std::vector<char*> argv;
    for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipe_fds[2] = {-1, -1};
    if (capture && pipe(pipe_fds) != 0) die("pipe failed", "");

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) die("fork failed", "");
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_RDWR);
        const int out = capture ? pipe_fds[1] : null_fd;
        dup2(null_fd, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        if (chdir(c.directory.c_str()) != 0) _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (capture) {
        close(pipe_fds[1]);
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) capture->append(buffer, static_cast<std::size_t>(n));
        close(pipe_fds[0]);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) die("wait4 failed", "");
    const double end = now_ms();
    return {end - start, usage.ru_maxrss, status};
}

std::vector<Case> read_cases(const char* path) {
    FILE* f = std::fopen(path, "r");
    if (!f) die("cannot read ", path);
    std::vector<Case> cases;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        std::vector<std::string> fields;
        for (char* t = std::strtok(line, " \t\r\n"); t; t = std::strtok(nullptr, " \t\r\n")) fields.emplace_back(t);
        if (fields.empty() || fields[0][0] == '#') continue;
        if (fields[0] == "sum") {
            if (fields.size() < 4) die("a sum needs NAME and at least two cases: ", fields.back());
            Case c;
            c.name = fields[1];
            c.parts.assign(fields.begin() + 2, fields.end());
            cases.push_back(std::move(c));
            continue;
        }
        if (fields.size() < 5) die("a case needs NAME REFERENCE DIRECTORY EXPECT PROGRAM: ", fields[0]);
        Case c;
        c.name = fields[0];
        c.reference = fields[1];
        c.directory = fields[2];
        c.expect = fields[3];
        c.argv.assign(fields.begin() + 4, fields.end());
        cases.push_back(std::move(c));
    }
    std::fclose(f);
    return cases;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Nearest rank.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    std::size_t rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size()) + 0.999999);
    rank = std::clamp<std::size_t>(rank, 1, v.size());
    return v[rank - 1];
}

std::vector<double> as_doubles(const std::vector<long>& v) { return {v.begin(), v.end()}; }

const Case* find(const std::vector<Case>& cases, const std::string& name) {
    for (const Case& c : cases)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 200, warmup = 10;
    const char* case_file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--warmup" && i + 1 < argc)
            warmup = std::atoi(argv[++i]);
        else if (!case_file && a[0] != '-')
            case_file = argv[i];
        else
            die("usage: bench-timer [--runs N] [--warmup N] CASEFILE", "");
    }
    if (!case_file || runs < 1 || warmup < 0) die("usage: bench-timer [--runs N] [--warmup N] CASEFILE", "");
    std::vector<Case> cases = read_cases(case_file);
    if (cases.empty()) die("no cases in ", case_file);
    for (const Case& c : cases) {
        if (c.reference != "-" && !find(cases, c.reference)) die("unknown reference case ", c.reference);
        for (const std::string& part : c.parts) {
            const Case* p = find(cases, part);
            if (!p || !p->parts.empty()) die("a sum adds up cases that run a program: ", part);
        }
    }

    // A program that fails fast would look fast: check what each one prints.
    for (const Case& c : cases) {
        if (!c.parts.empty()) continue;
        std::string output;
        const Outcome o = run_once(c, &output);
        if (o.status != 0 || (c.expect != "-" && output.find(c.expect) == std::string::npos)) {
            std::fprintf(stderr, "bench-timer: case %s: exit status %d, expected '%s' in:\n%s\n", c.name.c_str(),
                         o.status, c.expect.c_str(), output.c_str());
            return 1;
        }
    }

    for (Case& c : cases) {
        c.wall_ms.reserve(static_cast<std::size_t>(runs));
        c.rss_kib.reserve(static_cast<std::size_t>(runs));
    }
    for (int round = -warmup; round < runs; ++round) {
        for (Case& c : cases) {
            if (!c.parts.empty()) continue;
            const Outcome o = run_once(c, nullptr);
            if (o.status != 0) die("a timed run failed: ", c.name);
            if (round < 0) continue;
            c.wall_ms.push_back(o.wall_ms);
            c.rss_kib.push_back(o.rss_kib);
        }
    }

    for (Case& c : cases) {
        if (c.parts.empty()) continue;
        c.wall_ms.assign(static_cast<std::size_t>(runs), 0.0);
        c.rss_kib.assign(static_cast<std::size_t>(runs), 0);
        for (const std::string& part : c.parts) {
            const Case* p = find(cases, part);
            for (std::size_t r = 0; r < c.wall_ms.size(); ++r) {
                c.wall_ms[r] += p->wall_ms[r];
                c.rss_kib[r] = std::max(c.rss_kib[r], p->rss_kib[r]);
            }
        }
    }

    std::printf(
        "| case | runs | runs/s | median ms | p95 ms | peak RSS KiB (median, max) | vs | wall ratio | RSS ratio |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---|---:|---:|\n");
    for (const Case& c : cases) {
        double total = 0;
        for (double w : c.wall_ms) total += w;
        const double med = median(c.wall_ms);
        const double rss = median(as_doubles(c.rss_kib));
        std::printf("| %s | %zu | %.0f | %.2f | %.2f | %.0f, %ld |", c.name.c_str(), c.wall_ms.size(),
                    1000.0 * static_cast<double>(c.wall_ms.size()) / total, med, percentile(c.wall_ms, 95), rss,
                    *std::max_element(c.rss_kib.begin(), c.rss_kib.end()));
        if (const Case* r = c.reference == "-" ? nullptr : find(cases, c.reference))
            std::printf(" %s | %.2f | %.2f |\n", r->name.c_str(), med / median(r->wall_ms),
                        rss / median(as_doubles(r->rss_kib)));
        else
            std::printf(" | | |\n");
    }
    return 0;
}
