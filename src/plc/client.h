// Thin owner of one Snap7 client handle: created on demand, destroyed once.
#pragma once

#include "plc/snap7_api.h"

namespace plc {

class Client {
public:
    Client() = default;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() { destroy(); }

    void create() {
        if (!handle_) handle_ = Cli_Create();
    }
    // Cli_Destroy clears the handle, so a second call does nothing.
    void destroy() {
        if (handle_) Cli_Destroy(handle_);
        handle_ = 0;
    }
    S7Object handle() const { return handle_; }

private:
    S7Object handle_ = 0;
};

}  // namespace plc
