#pragma once
// A tiny HTTP server on 127.0.0.1 and a free port, for tests of what the game fetches: it answers
// every GET with the status and body it is given, after an optional delay, on a thread of its own.
// Answers may also be set per path (Set), and may misbehave on purpose: a redirect, or a body cut
// off before its announced length. Nothing it does leaves the machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine::test {

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body{};
        int delayMs = 0;
        std::string location{};  // sent as a Location header (give a 3xx status with it)
        bool cutShort = false;   // announces twice the body's length, sends the body, then closes
    };

    // From now on a GET of PATH gets ANSWER; other paths keep the answer given at construction.
    void Set(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        paths_[path] = std::move(answer);
    }

    explicit LocalHttpServer(Answer answer) : answer_(std::move(answer)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        at.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        listen(fd_, 8);
        socklen_t length = sizeof at;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length);
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path = "/remote-config.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Requests() const { return requests_; }

    // A port on 127.0.0.1 that nothing listens on: taken, then let go.
    static int ClosedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
        socklen_t length = sizeof at;
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length);
        close(fd);
        return ntohs(at.sin_port);
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) != 1) continue;
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            ++requests_;
            char request[2048] = {};
            (void)recv(client, request, sizeof request - 1, 0);
            const Answer answer = AnswerFor(request);
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.delayMs);
            while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::size_t announced = answer.cutShort ? answer.body.size() * 2 + 1 : answer.body.size();
            std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\nContent-Length: " +
                               std::to_string(announced) + "\r\nConnection: close\r\n";
            if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
            head += "\r\n";
            const std::string reply = head + answer.body;
            for (std::size_t sent = 0; !stop_ && sent < reply.size();) {
                const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            close(client);
        }
    }

    Answer AnswerFor(const char* request) {
        const std::string line(request, strnlen(request, 2047));
        const std::size_t start = line.find(' ');
        const std::size_t end = start == std::string::npos ? start : line.find(' ', start + 1);
        const std::string path = end == std::string::npos ? "" : line.substr(start + 1, end - start - 1);
        std::lock_guard lock(mutex_);
        const auto found = paths_.find(path);
        return found == paths_.end() ? answer_ : found->second;
    }

    Answer answer_;
    std::mutex mutex_;
    std::map<std::string, Answer> paths_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace engine::test
