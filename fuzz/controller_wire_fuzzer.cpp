// The controller's side of the wire, chosen by the fuzzer, against the real
// Snap7 client through the sensor's whole run: connection (COTP CR/CC), PDU
// negotiation, clock read, the six-item read and the disconnect. A peer thread
// listens on port 102 of the first free address of 127.0.0.240 to 249 (so
// that several processes can fuzz at once) and answers each frame the client
// sends with the next of the input's replies; after the last one it shuts
// down its sending side and reads until the client hangs up, so that the
// client meets an end of stream rather than its time-out.
//
// Input: one byte that chooses the run (selection, trace, format, S7 or
// LOGO!, or "Lines" over 21 data blocks, which goes out in two requests),
// then the replies, each ended by "NEXT" or the end of the input. A
// second connection of the same run (the retry after a failed one) goes on
// with the replies left.
//
// Properties, whatever the peer sends: the run returns and has closed every
// connection it opened; every line ends in CR LF; the document ends with its
// footer, and in XML it is one well-formed <Prtg> element; it reports either
// exactly one error and no channel, or the closing text and, of each area it
// walks, all the words asked or none, and of at least one area all of them;
// a traced run's trace ends with the end of the connection. And no value is
// shown that the peer did not send as the answer to its request: when the
// document shows values, every read request (each part of a split read) was
// answered, in what the peer had sent until then, by a whole message with the
// request's sequence number, Ack-Data of the read function and data (code
// 0xFF) in the item of the area walked.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "formats/format_registry.h"
#include "fuzz_check.h"
#include "run/run_sequence.h"

namespace {

// Loopback addresses 127.0.0.240 to 249 are this target's.
constexpr int first_host = 240, last_host = 249;
constexpr std::string_view reply_end = "NEXT";

// ---------------------------------------------------------------------------
// The peer.

bool send_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool recv_exactly(int fd, std::uint8_t* out, std::size_t size) {
    while (size > 0) {
        const ssize_t n = recv(fd, out, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// One frame of the client: TPKT header, then the rest it announces.
bool recv_frame(int fd, std::string& frame) {
    std::uint8_t buffer[65536];
    if (!recv_exactly(fd, buffer, 4)) return false;
    const std::size_t length = static_cast<std::size_t>(buffer[2]) << 8 | buffer[3];
    if (length < 4 || !recv_exactly(fd, buffer + 4, length - 4)) return false;
    frame.assign(reinterpret_cast<const char*>(buffer), length);
    return true;
}

// A frame of the client and what the peer sent in answer to it.
struct Exchange {
    std::string request;
    std::string reply;
};

class WirePeer {
public:
    WirePeer() {
        for (int host = first_host; host <= last_host && listen_fd_ < 0; ++host) {
            address_ = "127.0.0." + std::to_string(host);
            listen_fd_ = listen_on(address_);
        }
        if (listen_fd_ < 0) {
            std::fprintf(stderr, "controller_wire: cannot listen on port 102 of 127.0.0.%d to %d: %s\n", first_host,
                         last_host, std::strerror(errno));
            std::exit(2);
        }
        std::thread([this] { serve_forever(); }).detach();
    }

    const std::string& address() const { return address_; }

    void play(std::vector<std::string> replies) {
        std::lock_guard lock(mutex_);
        replies_ = std::move(replies);
        next_ = 0;
        exchanges_.clear();
    }

    // Every frame of the client in order, over all connections, with the reply.
    std::vector<Exchange> exchanges() {
        std::lock_guard lock(mutex_);
        return exchanges_;
    }

    // Returns once every connection made so far is served and closed. When the
    // run has returned, its connections are all accepted or waiting in the
    // listen queue (a loopback connect completes inside connect()).
    void wait_until_idle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !serving_ && !connection_waiting(); });
    }

private:
    static int listen_on(const std::string& address) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in sin{};
        sin.sin_family = AF_INET;
        sin.sin_port = htons(102);
        inet_pton(AF_INET, address.c_str(), &sin.sin_addr);
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0 && listen(fd, 8) == 0) return fd;
        const int error = errno;
        if (fd >= 0) close(fd);
        errno = error;
        return -1;
    }

    bool connection_waiting() const {
        pollfd p{listen_fd_, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }

    void serve_forever() {
        for (;;) {
            pollfd p{listen_fd_, POLLIN, 0};
            if (poll(&p, 1, -1) <= 0) continue;
            int fd;
            {
                // Taken under the lock, so that no one sees the connection
                // neither waiting nor served.
                std::lock_guard lock(mutex_);
                fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) continue;
                serving_ = true;
            }
            // Blocking from here on: the client always sends, reads or hangs up.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            serve(fd);
            {
                std::lock_guard lock(mutex_);
                serving_ = false;
            }
            idle_.notify_all();
        }
    }

    void serve(int fd) {
        std::string frame;
        while (recv_frame(fd, frame)) {
            std::string reply;
            bool last;
            {
                std::lock_guard lock(mutex_);
                if (next_ < replies_.size()) reply = replies_[next_++];
                last = next_ >= replies_.size();
                exchanges_.push_back({frame, reply});
            }
            if (!send_all(fd, reply) || last) break;
        }
        // End of stream for the client, then whatever it still sends until it
        // hangs up: closing with unread bytes would reset the connection.
        shutdown(fd, SHUT_WR);
        char drain[4096];
        for (;;) {
            const ssize_t n = recv(fd, drain, sizeof drain, 0);
            if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
        close(fd);
    }

    std::string address_;
    int listen_fd_ = -1;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::string> replies_;
    std::vector<Exchange> exchanges_;
    std::size_t next_ = 0;
    bool serving_ = false;
};

// ---------------------------------------------------------------------------
// The run.

constexpr std::string_view s7_profile =
    "SPS-Rack...: 0\r\nSPS-Slot...: 2\r\nSPS-Type...: S7 - 300\r\n"
    "SPS-ConTyp.: PG\r\nDescription: Wire\r\n* EW0: Flow;l/min\r\n* EW2: Pressure;bar;Bcd\r\n"
    "* AW0: Valve\r\n* MW0: Counter;;Bcd\r\n* DB1.DBW0: Setpoint;degC\r\n";
constexpr std::string_view logo_profile =
    "SPS-Rack...: 0\r\nSPS-Slot...: 1\r\nSPS-Type...: LOGO!\r\n"
    "SPS-Local..: 01.00\r\nSPS-Remote.: 02.00\r\nDescription: Wire\r\n* EW0: Flow\r\n";

struct Selection {
    const char* argument;
    int words_per_area;
    int areas;
    int walked_item;  // the read item whose bytes the channels show; -1: several
};
// "Lines" of 21 data blocks: 21 items, more than one request takes.
constexpr int lines_blocks = 21;
constexpr Selection lines_selection{"Lines", lines_blocks, 1, -1};
constexpr Selection selections[] = {
    {"Input,Strt=0,No=3", 3, 1, 0},
    {"OverView,Group=0", 1, 3, -1},
    {"DBase=1,Strt=0,No=2", 2, 1, 5},
    {"Input,Strt=0,No=32", 32, 1, 0},
};

// The formats a run is rendered in: the three sensors' (XML twice).
constexpr std::string_view format_names[] = {"prtg", "statistic", "context", "prtg"};

// The first byte of an input: bits 0-1 the selection, bit 2 the trace, bits
// 3-4 the format (3 is XML too), bit 5 a LOGO! profile, bit 6 "Lines" of an
// S7 profile in place of the selection.
struct RunChoice {
    Selection selection;
    bool traced;
    std::string_view format;
    bool logo;
    bool lines;

    explicit RunChoice(std::uint8_t b)
        : selection((b & 0x40) != 0 ? lines_selection : selections[b & 3]),
          traced((b & 4) != 0),
          format(format_names[b >> 3 & 3]),
          logo((b & 0x60) == 0x20),
          lines((b & 0x40) != 0) {}
};

std::string directory;

void remove_directory() {
    for (const char* name : {"/Plc1.txt", "/Logo1.txt", "/Lines1.txt", "/Profiler.Trc"})
        unlink((directory + name).c_str());
    rmdir(directory.c_str());
}

void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// All this target knows of the sensor's run: the settings it gives one run,
// and the document that comes back.
std::string sensor_run(const RunChoice& choice) {
    run::StartUp startup;
    startup.format = choice.format;
    startup.base_directory = directory;
    startup.retry_pause_ms = 0;
    // The sensor keeps the last 500 ms for its ending; Snap7's waits get the
    // 40 ms before them: a whole conversation takes a few, and a reply cut
    // short costs no more.
    startup.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(540);
    std::vector<std::string> arguments{choice.lines  ? "Lines1.txt"
                                       : choice.logo ? "Logo1.txt"
                                                     : "Plc1.txt",
                                       choice.selection.argument};
    if (choice.traced) arguments.emplace_back("Profiler.Prf");
    run::Results results;
    run::run_sensor(startup, results, arguments);
    return formats::find_format(choice.format)->render(results.document);
}

// ---------------------------------------------------------------------------
// The properties of the document.

std::size_t count(std::string_view doc, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t i = doc.find(what); i != std::string_view::npos; i = doc.find(what, i + 1)) ++n;
    return n;
}

void check_line_ends(std::string_view doc) {
    FUZZ_CHECK(doc.ends_with("\r\n"));
    for (std::size_t i = 0; i < doc.size(); ++i) {
        if (doc[i] == '\r') FUZZ_CHECK(i + 1 < doc.size() && doc[i + 1] == '\n');
        if (doc[i] == '\n') FUZZ_CHECK(i > 0 && doc[i - 1] == '\r');
    }
}

// Tags of letters that nest and close, one root element <Prtg>, no "<" or
// ">" in character data and nothing but line ends outside the root.
void check_xml(std::string_view doc) {
    std::vector<std::string_view> open;
    int roots = 0;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const char c = doc[i];
        if (c != '<') {
            FUZZ_CHECK(c != '>');
            if (open.empty()) FUZZ_CHECK(c == '\r' || c == '\n');
            continue;
        }
        const std::size_t end = doc.find('>', i);
        FUZZ_CHECK(end != std::string_view::npos);
        std::string_view tag = doc.substr(i + 1, end - i - 1);
        const bool closing = tag.starts_with('/');
        if (closing) tag.remove_prefix(1);
        FUZZ_CHECK(!tag.empty());
        for (char t : tag) FUZZ_CHECK((t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z'));
        if (closing) {
            FUZZ_CHECK(!open.empty() && open.back() == tag);
            open.pop_back();
        } else {
            if (open.empty()) FUZZ_CHECK(++roots == 1 && tag == "Prtg");
            open.push_back(tag);
        }
        i = end;
    }
    FUZZ_CHECK(open.empty() && roots == 1);
}

bool shows_error(std::string_view doc, const RunChoice& choice) {
    return choice.format == "prtg" ? count(doc, "<Error>1</Error>") > 0
                                   : count("\n" + std::string(doc), "\n# Error: ") > 0;
}

void check_document(std::string_view doc, const RunChoice& choice) {
    check_line_ends(doc);
    const bool xml = choice.format == "prtg";
    if (xml) {
        check_xml(doc);
        FUZZ_CHECK(doc.ends_with("</Prtg>\r\n\r\n"));
    } else {
        FUZZ_CHECK(doc.ends_with("\r\n\r\n"));
    }
    const std::string lines = "\n" + std::string(doc);
    const std::size_t errors = xml ? count(doc, "<Error>1</Error>") : count(lines, "\n# Error: ");
    const bool closing_text = xml ? count(doc, "<Text>(SPS) ") == 1 : count(lines, "\n# (SPS) ") == 1;
    std::size_t channels = 0;
    // The plugin is never chosen (see RunChoice): it shares the run, and its
    // own format has tests of its own.
    if (xml)
        channels = count(doc, "<Result>");
    else if (choice.format == "statistic")
        channels = count(lines, "\nStatistic.");
    else
        channels = count(lines, "\nConText.");
    if (errors > 0) {
        FUZZ_CHECK(errors == 1 && !closing_text && channels == 0);
        return;
    }
    FUZZ_CHECK(closing_text);
    bool whole_areas = false;
    for (int k = 1; k <= choice.selection.areas; ++k) {
        const std::size_t shown = static_cast<std::size_t>(k * choice.selection.words_per_area);
        whole_areas |= channels == (choice.format == "statistic" ? std::min<std::size_t>(shown, 10) : shown);
    }
    FUZZ_CHECK(whole_areas);
}

// ---------------------------------------------------------------------------
// The answers to the read requests.

unsigned byte_at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// The S7 message whose first frame starts the bytes: the payloads of its
// data frames up to the one marked last; nothing when the bytes hold no whole
// one. Like Snap7, it takes a frame by its length and TPDU type alone.
std::optional<std::string> message_at(std::string_view bytes) {
    std::string message;
    while (bytes.size() >= 7) {
        const std::size_t length = byte_at(bytes, 2) << 8 | byte_at(bytes, 3);
        if (byte_at(bytes, 5) != 0xF0 || length < 7 || length > bytes.size()) break;
        message.append(bytes.substr(7, length - 7));
        if ((byte_at(bytes, 6) & 0x80) != 0) return message;
        bytes.remove_prefix(length);
    }
    return std::nullopt;
}

// Whether a message answers the read request with this sequence number, with
// data in the walked item (any item when walked is -1).
bool answers(std::string_view m, std::string_view sequence, int walked) {
    if (m.size() < 14 || byte_at(m, 0) != 0x32 || byte_at(m, 1) != 3 || m.substr(4, 2) != sequence ||
        byte_at(m, 10) != 0 || byte_at(m, 11) != 0 || byte_at(m, 12) != 0x04)
        return false;
    if (walked < 0) return true;
    std::size_t at = 14;
    for (int item = 0; item < static_cast<int>(byte_at(m, 13)); ++item) {
        if (at + 4 > m.size()) return false;
        const unsigned code = byte_at(m, at), transport = byte_at(m, at + 1);
        if (item == walked) return code == 0xFF;
        std::size_t size = 0;
        if (code == 0xFF) {
            const std::size_t length = byte_at(m, at + 2) << 8 | byte_at(m, at + 3);
            size = transport == 0x09 || transport == 0x07 || transport == 0x03 ? length : length >> 3;
        }
        at += 4 + size + size % 2;
    }
    return false;
}

// Each read request of a document that shows values was answered by a
// message somewhere in the bytes sent in reply to it or to an earlier frame.
void check_answers(const std::vector<Exchange>& exchanges, const RunChoice& choice) {
    std::string sent;
    for (std::size_t i = 0; i < exchanges.size(); ++i) {
        sent += exchanges[i].reply;
        const std::string_view request = exchanges[i].request;
        if (request.size() < 18 || byte_at(request, 7) != 0x32 || byte_at(request, 8) != 1 ||
            byte_at(request, 17) != 0x04)
            continue;
        const std::string_view sequence = request.substr(11, 2);
        bool answered = false;
        for (std::size_t at = 0; at < sent.size() && !answered; ++at) {
            const auto message = message_at(std::string_view(sent).substr(at));
            answered = message && answers(*message, sequence, choice.selection.walked_item);
        }
        FUZZ_CHECK(answered);
    }
}

WirePeer* peer;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char name[] = "/tmp/brimtoquel-wire-XXXXXX";
    FUZZ_CHECK(mkdtemp(name) != nullptr);
    directory = name;
    std::atexit(remove_directory);
    peer = new WirePeer;
    const std::string address_line = "IP-Addr....: " + peer->address() + "\r\n";
    write_file(directory + "/Plc1.txt", address_line + std::string(s7_profile));
    write_file(directory + "/Logo1.txt", address_line + std::string(logo_profile));
    std::string lines_profile = address_line + "SPS-Rack...: 0\r\nSPS-Slot...: 2\r\nDescription: Wire\r\n";
    for (int block = 1; block <= lines_blocks; ++block)
        lines_profile += "* DB" + std::to_string(block) + ".DBW0: Value\r\n";
    write_file(directory + "/Lines1.txt", lines_profile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const RunChoice choice(data[0]);
    std::vector<std::string> replies;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (std::size_t from = 0; from < rest.size();) {
        std::size_t to = rest.find(reply_end, from);
        if (to == std::string_view::npos) to = rest.size();
        replies.emplace_back(rest.substr(from, to - from));
        from = to + reply_end.size();
    }
    peer->play(std::move(replies));
    const std::string document = sensor_run(choice);
    peer->wait_until_idle();
    check_document(document, choice);
    if (!shows_error(document, choice)) check_answers(peer->exchanges(), choice);
    if (choice.traced) FUZZ_CHECK(read_file(directory + "/Profiler.Trc").ends_with("SPS Ending Connection...\r\n"));
    return 0;
}
