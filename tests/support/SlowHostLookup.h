#pragma once

#include "crawl/http/Resolver.h"

#include <atomic>
#include <chrono>
#include <thread>

// A slow name server: while it lives, every name lookup of the program takes `delay` before
// the platform's lookup gives its answer.
namespace testsupport {

class SlowHostLookup {
public:
    explicit SlowHostLookup(std::chrono::milliseconds delay)
    {
        crawl::http::SetHostLookup(
            [this, delay](std::u16string_view host, int port, bool ipv6Literal) {
                lookingOn_ = std::this_thread::get_id();
                looking_ = true;
                std::this_thread::sleep_for(delay);
                looking_ = false;
                return crawl::http::ResolveHost(host, port, ipv6Literal);
            });
    }
    ~SlowHostLookup() { crawl::http::SetHostLookup({}); }
    SlowHostLookup(const SlowHostLookup&) = delete;
    SlowHostLookup& operator=(const SlowHostLookup&) = delete;

    // True while a lookup waits for its delay.
    bool Looking() const { return looking_; }
    // The thread of the latest lookup.
    std::thread::id LookingOn() const { return lookingOn_; }

private:
    std::atomic<bool> looking_{false};
    std::atomic<std::thread::id> lookingOn_{};
};

} // namespace testsupport
