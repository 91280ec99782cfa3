#pragma once
// Event<Args...>: a multicast notification without results, usually a static member of the class
// that raises it. Handlers are member functions (subscribed in OnEnable, removed in OnDisable) or
// plain callables with a token. Subscribing the same handler twice calls it twice; unsubscribing
// removes the latest one.
//
// A dispatch calls the handlers subscribed when it began, in subscription order, so a handler may
// subscribe or unsubscribe (itself or others) while it runs: what it adds is called next time,
// what it removes is still called this time. A handler whose object has been destroyed is never
// called and is dropped.
#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Token = std::uint64_t;

    template <typename T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        Handler h;
        h.owner = owner;
        h.key = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, T>) h.alive = Ref<Object>(static_cast<Object*>(owner));
        h.call = [owner, method](Args... args) { (owner->*method)(args...); };
        Add(std::move(h));
    }

    template <typename T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        const Key key = KeyOf(method);
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if ((*it)->owner == owner && (*it)->key == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }

    Token Subscribe(std::function<void(Args...)> callable) {
        Handler h;
        h.token = nextToken_++;
        h.call = std::move(callable);
        const Token token = h.token;
        Add(std::move(h));
        return token;
    }

    void Unsubscribe(Token token) {
        std::erase_if(handlers_, [token](const auto& h) { return h->token == token; });
    }

    void Invoke(Args... args) {
        const std::vector<std::shared_ptr<Handler>> snapshot = handlers_;
        bool dead = false;
        for (const auto& h : snapshot) {
            if (h->owner && h->alive.Id().index != 0 && !h->alive) {
                dead = true;
                continue;
            }
            h->call(args...);
        }
        if (dead) {
            std::erase_if(handlers_, [](const auto& h) { return h->alive.Id().index != 0 && !h->alive; });
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    std::size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Handler {
        const void* owner = nullptr;
        Key key{};
        Ref<Object> alive;  // set when the owner is an engine object
        Token token = 0;
        std::function<void(Args...)> call;
    };

    template <typename M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member function pointer larger than expected");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    void Add(Handler h) { handlers_.push_back(std::make_shared<Handler>(std::move(h))); }

    std::vector<std::shared_ptr<Handler>> handlers_;
    Token nextToken_ = 1;
};

}  // namespace engine
