/*
 * Each request gets one probe on a detached thread, and the outcome lands in a Ping that caller
 * and worker share. PingService::Start parses the target on the calling thread, so a malformed one
 * is already finished when it returns; a good one goes by value to Run. Run chooses ICMP or TCP,
 * and both probes answer with elapsed milliseconds or -1, which Run passes to Ping::Finish. Two
 * atomics order the handover: finished_ admits one writer, and done_ publishes what it wrote.
 */
#include "platform/net/Ping.h"

#include "platform/core/Log.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace engine {
namespace {

// A worker gives up after this long; the game's own timeout is usually much shorter.
constexpr int kWorkerTimeoutMs = 3000;
constexpr int kDnsPort = 53;

struct Target {
    in_addr address{};
    std::optional<int> port;  // set: TCP to this port only
};

// Only a numeric IPv4 address passes inet_pton, so host names and an empty string give nullopt.
std::optional<Target> Parse(const std::string& text) {
    Target target;
    std::string host = text;
    if (const auto colon = text.find(':'); colon != std::string::npos) {
        host = text.substr(0, colon);
        const std::string port = text.substr(colon + 1);
        // With digits only and at most five of them, stoi cannot throw: the largest value it meets
        // is 99999, which the range check then refuses.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return {};
        const int value = std::stoi(port);
        if (value < 1 || value > 65535) return {};
        target.port = value;
    }
    if (inet_pton(AF_INET, host.c_str(), &target.address) != 1) return {};
    return target;
}

// Owns its descriptor, so every early return in the probes closes it. Copying is deleted because
// two owners would close the same descriptor twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

int ElapsedMs(std::chrono::steady_clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

// Repeated calls share one deadline counted from BEGUN: 1200 ms in, poll gets the remaining 1800.
// A poll error, or only events that were not asked for, also gives false.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point begun) {
    const int left = kWorkerTimeoutMs - ElapsedMs(begun);
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    return poll(&p, 1, left) == 1 && (p.revents & events);
}

// Nullopt when the system refuses unprivileged ICMP sockets, so the caller can try TCP.
std::optional<int> IcmpEcho(const in_addr& address) {
    Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, IPPROTO_ICMP));
    if (socket.fd() < 0) return std::nullopt;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = address;
    icmphdr echo{};
    echo.type = ICMP_ECHO;
    echo.un.echo.sequence = htons(1);  // the kernel fills in the identifier and the checksum
    const auto begun = std::chrono::steady_clock::now();
    // A failed send is -1, not nullopt: the ICMP socket was granted, so Run does not go on to TCP.
    if (sendto(socket.fd(), &echo, sizeof echo, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) return -1;
    while (WaitFor(socket.fd(), POLLIN, begun)) {
        unsigned char reply[256];
        const ssize_t n = recv(socket.fd(), reply, sizeof reply, 0);
        // Covers recv's -1 as well as short packets. The cast keeps the comparison signed; against
        // a plain sizeof, -1 would turn into a huge number and pass.
        if (n < static_cast<ssize_t>(sizeof(icmphdr))) continue;
        icmphdr header;
        std::memcpy(&header, reply, sizeof header);
        if (header.type == ICMP_ECHOREPLY) return ElapsedMs(begun);
    }
    return -1;
}

int TcpConnect(const in_addr& address, int port) {
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    if (socket.fd() < 0) return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = address;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    const auto begun = std::chrono::steady_clock::now();
    if (connect(socket.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return ElapsedMs(begun);
    if (errno != EINPROGRESS || !WaitFor(socket.fd(), POLLOUT, begun)) return -1;
    int error = 0;
    socklen_t length = sizeof error;
    // A connection that failed also wakes the poll, so SO_ERROR decides; a refused one counts as
    // no answer.
    if (getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return -1;
    return ElapsedMs(begun);
}

void Run(const std::shared_ptr<Ping>& ping, Target target) {
    int replyMs = -1;
    if (target.port) {
        replyMs = TcpConnect(target.address, *target.port);
    } else if (const std::optional<int> icmp = IcmpEcho(target.address)) {
        replyMs = *icmp;
    } else {
        replyMs = TcpConnect(target.address, kDnsPort);
    }
    // Zero milliseconds is a valid, very quick answer, hence >= 0.
    ping->Finish(replyMs >= 0, replyMs);
}

PingService realService;
PingService* current = &realService;

}  // namespace

void Ping::Finish(bool reached, int replyMilliseconds) {
    // Later callers leave here, before touching fields the main thread may already be reading.
    if (finished_.exchange(true)) return;
    reached_ = reached;
    replyMs_ = reached ? replyMilliseconds : -1;
    // Pairs with the acquire in IsDone: whoever sees done_ set also sees the two fields written
    // above, so this store must stay last.
    done_.store(true, std::memory_order_release);
}

std::shared_ptr<Ping> PingService::Start(const std::string& target) {
    auto ping = std::make_shared<Ping>(target);
    const std::optional<Target> parsed = Parse(target);
    if (!parsed) {
        Log::Warning("[net] ping: \"", target, "\" is no IPv4 address (ADDRESS or ADDRESS:PORT); not sent");
        ping->Finish(false, -1);
        return ping;
    }
    // Detached: the worker holds the ping, so dropping it early costs nothing but the answer.
    std::thread([ping, t = *parsed] { Run(ping, t); }).detach();
    return ping;
}

PingService& PingService::Current() { return *current; }

void PingService::SetCurrent(PingService* service) { current = service ? service : &realService; }

}  // namespace engine
