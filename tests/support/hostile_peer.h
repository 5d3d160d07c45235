// A misbehaving controller for the tests: it listens on port 102 of one
// loopback address and answers the client's ISO-on-TCP frames from a script,
// byte for byte, so that it can stay silent, send garbage, send replies that
// are cut short or claim too much, trickle them out, or hang up half-way.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hostile {

// Which sequence number the S7 header of a reply's first frame carries.
enum class Sequence {
    echo,         // the request's, as a controller answers
    as_scripted,  // the bytes as they are
    previous,     // the one of the client's frame before: a reply to an earlier request
};

// The peer's answer to one frame of the client.
struct Reply {
    std::string bytes;   // sent as they are; empty sends nothing
    bool close = false;  // hang up right after them
    // A tarpit: with a piece size, the bytes go out in pieces of that many
    // (the last may be shorter), with the pause before every piece but the
    // first. Pieces of one fragment each (see fragments()) keep every single
    // receive of the client short while the whole reply takes long.
    std::size_t piece_size = 0;
    std::chrono::milliseconds pause{0};
    Sequence sequence = Sequence::echo;
    // Reset the connection (RST) instead of closing it with an end of stream.
    bool reset = false;
};

// Answers to the client's frames in the order they arrive: connection
// request, setup communication, then the jobs (clock read, multi-variable
// read). A frame beyond the script gets no answer; the connection then stays
// open until the client hangs up. Every connection plays the script anew.
using Script = std::vector<Reply>;

// Frames, built as Snap7's server would send them. A declared length other
// than -1 goes into the TPKT header in place of the true one; a frame that is
// not the last fragment says that more of the same message follows.
std::string connection_confirm();
std::string data_frame(const std::string& s7, int declared_length = -1, bool last_fragment = true);
// The S7 bytes in data frames of at most `size` bytes each, only the last one
// marked as the end of the message: a reply in fragments, as a controller
// sends one larger than the frame size it confirmed.
std::string fragments(const std::string& s7, std::size_t size);
std::string setup_reply(std::uint16_t pdu_length = 480);
std::string clock_reply();        // 14.12.26 07:04:09
std::string clock_error_reply();  // the clock read refused

struct ReadItem {
    std::uint8_t return_code = 0xFF;  // 0xFF: data follows
    std::uint8_t transport = 0x04;    // 0x04: length in bits, 0x09: in bytes
    std::uint16_t length = 0;         // as declared, in the transport's unit
    std::string data;                 // what is actually sent
};
// The reply to a multi-variable read: header, function, item count, items
// (each padded to an even size, as controllers do).
std::string read_reply(const std::vector<ReadItem>& items, int item_count = -1);
// A good reply to the sensor's six-item read of `bytes` at any address: the
// three byte areas, timer, counter and data block all answered.
std::string good_read_reply(const std::string& bytes);

class HostilePeer {
public:
    HostilePeer(const std::string& address, Script script);
    ~HostilePeer();
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    // Why it does not listen; empty while it does.
    const std::string& error() const { return error_; }
    int connections() const { return connections_; }
    // Hangs up on every client and stops listening.
    void stop();

private:
    void accept_loop();
    void serve(int fd);

    Script script_;
    std::string error_;
    int listen_fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

// A listener on port 102 that never accepts, with its queue already full: a
// client's connection request goes unanswered, so its TCP connect waits until
// it gives up.
class FullListener {
public:
    explicit FullListener(const std::string& address);
    ~FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    // Why it is not in place; empty while it is.
    const std::string& error() const { return error_; }

private:
    std::string error_;
    int listen_fd_ = -1;
    int queued_fd_ = -1;  // the connection that fills the queue
};

}  // namespace hostile
