#include "support/hostile_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hostile {

namespace {

constexpr int poll_ms = 20;  // how soon a stop is noticed

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

std::string word(unsigned v) { return bytes({static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v & 0xFF)}); }

// Waits until fd is readable or the peer stops; false on stop.
bool wait_readable(int fd, const std::atomic<bool>& stopping) {
    pollfd p{fd, POLLIN, 0};
    while (!stopping) {
        const int n = poll(&p, 1, poll_ms);
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
    return false;
}

// Reads exactly size bytes; false when the client hangs up or the peer stops.
bool read_exactly(int fd, std::string& out, std::size_t size, const std::atomic<bool>& stopping) {
    out.clear();
    char buffer[4096];
    while (out.size() < size) {
        if (!wait_readable(fd, stopping)) return false;
        const std::size_t want = std::min(sizeof buffer, size - out.size());
        const ssize_t n = recv(fd, buffer, want, 0);
        if (n <= 0) return false;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

bool send_all(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Idles for the given time; false when the peer stops first.
bool idle(std::chrono::milliseconds time, const std::atomic<bool>& stopping) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (!stopping) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        poll(nullptr, 0, static_cast<int>(std::min<long long>(left.count(), poll_ms)));
    }
    return false;
}

bool send_reply(int fd, const Reply& reply, const std::atomic<bool>& stopping) {
    if (reply.piece_size == 0) return send_all(fd, reply.bytes);
    for (std::size_t at = 0; at < reply.bytes.size(); at += reply.piece_size) {
        if (at > 0 && !idle(reply.pause, stopping)) return false;
        if (!send_all(fd, reply.bytes.substr(at, reply.piece_size))) return false;
    }
    return true;
}

// A listening socket on port 102 of the address, or -1 with the reason.
int listen_on(const std::string& address, int backlog, std::string& error) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(102);
    if (inet_pton(AF_INET, address.c_str(), &sin.sin_addr) != 1) {
        error = "not an IPv4 address: " + address;
    } else if (bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0 || listen(fd, backlog) != 0) {
        error = address + ":102: " + std::strerror(errno);
    }
    if (!error.empty()) {
        close(fd);
        return -1;
    }
    return fd;
}

// The S7 header of a data frame starts after TPKT (4 bytes) and COTP DT (3):
// protocol id 0x32, message type, 2 reserved bytes, the sequence number.
constexpr std::size_t s7_at = 7, sequence_at = s7_at + 4;

// The sequence number of a client's frame; empty when it has none.
std::string s7_sequence(const std::string& frame) {
    const bool s7 = frame.size() >= sequence_at + 2 && frame[5] == '\xF0' && frame[s7_at] == '\x32';
    return s7 ? frame.substr(sequence_at, 2) : std::string();
}

// Puts the sequence number into the S7 header of the reply's first message,
// wherever its fragments put the header's bytes.
void set_s7_sequence(std::string& reply, const std::string& sequence) {
    if (sequence.size() != 2) return;
    std::size_t header = 0;  // bytes of the S7 header passed so far
    for (std::size_t at = 0; at + s7_at <= reply.size() && header < 6;) {
        const std::size_t length =
            (static_cast<unsigned char>(reply[at + 2]) << 8) | static_cast<unsigned char>(reply[at + 3]);
        if (reply[at + 5] != '\xF0' || length < s7_at) return;  // no data frame
        const std::size_t end = std::min(at + length, reply.size());
        for (std::size_t i = at + s7_at; i < end && header < 6; ++i, ++header) {
            if (header == 0 && reply[i] != '\x32') return;
            if (header >= 4) reply[i] = sequence[header - 4];
        }
        at = end;
    }
}

}  // namespace

std::string connection_confirm() {
    // TPKT, then COTP: length, CC, destination and source reference, class,
    // TPDU size 1024, the two TSAPs.
    return bytes({0x03, 0x00, 0x00, 0x16, 0x11, 0xD0, 0x00, 0x01, 0x00, 0x01, 0x00,
                  0xC0, 0x01, 0x0A, 0xC1, 0x02, 0x01, 0x00, 0xC2, 0x02, 0x01, 0x02});
}

std::string data_frame(const std::string& s7, int declared_length, bool last_fragment) {
    const unsigned length =
        declared_length >= 0 ? static_cast<unsigned>(declared_length) : static_cast<unsigned>(s7.size() + 7);
    // TPKT version 3, length; COTP data: length 2, DT, end-of-message flag.
    return bytes({0x03, 0x00}) + word(length) + bytes({0x02, 0xF0, last_fragment ? 0x80 : 0x00}) + s7;
}

std::string fragments(const std::string& s7, std::size_t size) {
    std::string out;
    for (std::size_t at = 0; at < s7.size(); at += size)
        out += data_frame(s7.substr(at, size), -1, at + size >= s7.size());
    return out;
}

std::string setup_reply(std::uint16_t pdu_length) {
    // Ack-data header (error 0), then function 0xF0 with one job each way.
    return data_frame(bytes({0x32, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x00, 0x00,
                             0x01, 0x00, 0x01}) +
                      word(pdu_length));
}

std::string clock_reply() {
    // User-data header, 12 parameter bytes, 14 data bytes: return code 0xFF,
    // octets, 10 bytes of BCD time (year high byte, then YY MM DD hh mm ss).
    return data_frame(bytes({0x32, 0x07, 0x00, 0x00, 0x01, 0x00, 0x00, 0x0C, 0x00, 0x0E, 0x00, 0x01,
                             0x12, 0x08, 0x12, 0x87, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x09,
                             0x00, 0x0A, 0x00, 0x20, 0x26, 0x12, 0x14, 0x07, 0x04, 0x09, 0x00, 0x01}));
}

std::string clock_error_reply() {
    // Parameter error 0x8104 (function not available), item code 0x0A.
    return data_frame(bytes({0x32, 0x07, 0x00, 0x00, 0x01, 0x00, 0x00, 0x0C, 0x00, 0x04, 0x00, 0x01, 0x12,
                             0x08, 0x12, 0x87, 0x01, 0x00, 0x00, 0x00, 0x81, 0x04, 0x0A, 0x00, 0x00, 0x00}));
}

std::string read_reply(const std::vector<ReadItem>& items, int item_count) {
    std::string data;
    for (const ReadItem& item : items) {
        data += bytes({item.return_code, item.transport}) + word(item.length) + item.data;
        if (item.data.size() % 2 != 0) data += '\0';
    }
    const unsigned count = item_count >= 0 ? static_cast<unsigned>(item_count) : static_cast<unsigned>(items.size());
    return data_frame(bytes({0x32, 0x03, 0x00, 0x00, 0x00, 0x00}) + word(2) + word(static_cast<unsigned>(data.size())) +
                      word(0) + bytes({0x04, static_cast<int>(count)}) + data);
}

std::string good_read_reply(const std::string& area_bytes) {
    const auto bits = static_cast<std::uint16_t>(area_bytes.size() * 8);
    const ReadItem area{0xFF, 0x04, bits, area_bytes};
    const ReadItem timer{0xFF, 0x09, 2, bytes({0x00, 0x10})};
    const ReadItem counter{0xFF, 0x09, 2, bytes({0x00, 0x05})};
    return read_reply({area, area, area, timer, counter, area});
}

HostilePeer::HostilePeer(const std::string& address, Script script) : script_(std::move(script)) {
    listen_fd_ = listen_on(address, 8, error_);
    if (listen_fd_ >= 0) acceptor_ = std::thread([this] { accept_loop(); });
}

HostilePeer::~HostilePeer() { stop(); }

void HostilePeer::stop() {
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& worker : workers) worker.join();
    if (listen_fd_ >= 0) close(listen_fd_);
    listen_fd_ = -1;
}

void HostilePeer::accept_loop() {
    while (wait_readable(listen_fd_, stopping_)) {
        const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++connections_;
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void HostilePeer::serve(int fd) {
    std::string header, rest;
    std::string sequence, previous_sequence;
    bool reset = false;
    for (std::size_t frame = 0;; ++frame) {
        if (!read_exactly(fd, header, 4, stopping_)) break;
        const std::size_t length = (static_cast<unsigned char>(header[2]) << 8) | static_cast<unsigned char>(header[3]);
        if (length < 4 || !read_exactly(fd, rest, length - 4, stopping_)) break;
        previous_sequence = sequence;
        sequence = s7_sequence(header + rest);
        if (frame >= script_.size()) continue;  // no answer; keep listening
        Reply reply = script_[frame];
        if (reply.sequence != Sequence::as_scripted)
            set_s7_sequence(reply.bytes, reply.sequence == Sequence::echo ? sequence : previous_sequence);
        if (!reply.bytes.empty() && !send_reply(fd, reply, stopping_)) break;
        if (reply.close || reply.reset) {
            reset = reply.reset;
            break;
        }
    }
    if (reset) {
        // Closing with a zero linger time sends a reset instead of the end of stream.
        const linger abort{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    close(fd);
}

FullListener::FullListener(const std::string& address) {
    // A backlog of 0 queues one connection; the kernel drops every further
    // connection request while it waits to be accepted.
    listen_fd_ = listen_on(address, 0, error_);
    if (listen_fd_ < 0) return;
    queued_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(102);
    inet_pton(AF_INET, address.c_str(), &sin.sin_addr);
    if (queued_fd_ < 0 || connect(queued_fd_, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0)
        error_ = "cannot fill the queue of " + address + ":102: " + std::strerror(errno);
}

FullListener::~FullListener() {
    if (queued_fd_ >= 0) close(queued_fd_);
    if (listen_fd_ >= 0) close(listen_fd_);
}

}  // namespace hostile
