// Snap7's server, as the simulator runs it, hands each new connection to a
// worker thread, which ends and deletes the connection's socket as soon as its
// client has hung up: once it has started the worker, the listener must not
// touch that socket. Here the listener is held right after it starts a worker
// until the worker has ended, so that a read of the socket by the listener is
// a use after free, which AddressSanitizer reports (the sanitizer build).
//
// The hold: this program is linked with the linker's --wrap for
// pthread_create and pthread_mutex_lock, with which Snap7 starts its threads
// and takes its locks. An ending worker deletes its socket, then takes the
// server's list of clients to leave it; the listener keeps that list locked
// while it starts a worker. So the first lock the held worker finds taken is
// that one, and it comes after the socket is gone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sim_client.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"

extern "C" int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                                     void* argument);
extern "C" int __real_pthread_mutex_lock(pthread_mutex_t* mutex);

namespace {

// A bound on each wait, only so that a worker that never ends fails the test
// instead of hanging it.
constexpr std::chrono::seconds patience{20};

// What the listener and the held worker tell the test, under mutex.
struct Hold {
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;           // the next thread started is a connection's worker
    bool worker_started = false;  // the listener has started it and waits
    bool worker_ended = false;    // it has deleted its socket and waits for the list
};
Hold hold;

// On the held worker's thread until it finds a lock taken.
thread_local bool tell_a_wait = false;

struct Start {
    void* (*start)(void*);
    void* argument;
};

void* held_worker(void* start) {
    const Start worker = *static_cast<Start*>(start);
    delete static_cast<Start*>(start);
    tell_a_wait = true;
    return worker.start(worker.argument);
}

// A TCP connection to port 102 of address; -1 when it cannot connect.
int connected_socket(const std::string& address) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(102);
    if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1 ||
        connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

extern "C" int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                                     void* argument) {
    std::unique_lock lock(hold.mutex);
    if (!hold.armed) {
        lock.unlock();
        return __real_pthread_create(thread, attributes, start, argument);
    }
    hold.armed = false;
    Start* const worker = new Start{start, argument};
    const int created = __real_pthread_create(thread, attributes, held_worker, worker);
    if (created != 0) {
        delete worker;
        return created;
    }
    hold.worker_started = true;
    hold.changed.notify_all();
    hold.changed.wait_for(lock, patience, [] { return hold.worker_ended; });
    return created;
}

extern "C" int __wrap_pthread_mutex_lock(pthread_mutex_t* mutex) {
    if (tell_a_wait) {
        // A lock that is free is taken, as the call would.
        if (pthread_mutex_trylock(mutex) == 0) return 0;
        tell_a_wait = false;
        {
            const std::lock_guard lock(hold.mutex);
            hold.worker_ended = true;
        }
        hold.changed.notify_all();
    }
    return __real_pthread_mutex_lock(mutex);
}

namespace {

TEST(SimulatorListener, AClientThatHangsUpAtOnceLeavesNothingFreedForTheListenerToRead) {
    const std::string address = loopback::address(loopback::worker_start, 0);
    ServedSimulator served(address, memory_of({"EB0=01 2C"}));
    {
        const std::lock_guard lock(hold.mutex);
        hold.armed = true;
        hold.worker_started = false;
        hold.worker_ended = false;
    }
    const int peer = connected_socket(address);
    ASSERT_GE(peer, 0);
    {
        std::unique_lock lock(hold.mutex);
        ASSERT_TRUE(hold.changed.wait_for(lock, patience, [] { return hold.worker_started; }));
    }
    // Reset once the worker runs: its next receive fails and it ends, while
    // the listener is still held in the worker's start.
    const linger reset{1, 0};
    ASSERT_EQ(setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    close(peer);
    {
        std::unique_lock lock(hold.mutex);
        ASSERT_TRUE(hold.changed.wait_for(lock, patience, [] { return hold.worker_ended; }));
    }
    // The listener accepts the next connection only after it has gone on from
    // the worker's start: the simulator still serves.
    simtest::Client client;
    ASSERT_EQ(client.connect(address), 0);
    simtest::Item input{S7AreaPE, 0, 0, 2};
    ASSERT_EQ(simtest::read_one(client, input), 0);
    EXPECT_EQ(input.first(2), (std::vector<std::uint8_t>{0x01, 0x2C}));
}

}  // namespace
