#pragma once
// A reachability ping of an IPv4 address: an ICMP echo through an unprivileged datagram socket
// where the system allows it (net.ipv4.ping_group_range), otherwise a TCP connection attempt to
// port 53 of the target. "ADDRESS:PORT" asks for the TCP attempt to that port only. The reply time
// is measured with a steady clock on the worker thread; the main thread polls IsDone.
//
// PingService::Current() starts the pings; tests put their own service in its place to answer
// with the reply times they need.
#include <atomic>
#include <memory>
#include <string>

namespace engine {

class Ping {
public:
    explicit Ping(std::string target) : target_(std::move(target)) {}

    const std::string& Target() const { return target_; }
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Valid once done: whether the target answered, and after how many milliseconds (-1 if not).
    bool Reached() const { return reached_; }
    int ReplyMilliseconds() const { return replyMs_; }

    // The worker's (or a test's) answer; the first one counts.
    void Finish(bool reached, int replyMilliseconds);

private:
    std::string target_;
    bool reached_ = false;
    int replyMs_ = -1;
    std::atomic<bool> finished_{false};
    std::atomic<bool> done_{false};
};

class PingService {
public:
    virtual ~PingService() = default;
    // Starts a ping of TARGET and returns at once. An empty or malformed target is done at once,
    // not reached.
    virtual std::shared_ptr<Ping> Start(const std::string& target);

    static PingService& Current();
    // SERVICE (not owned) answers from now on; null puts the real one back.
    static void SetCurrent(PingService* service);
};

}  // namespace engine
