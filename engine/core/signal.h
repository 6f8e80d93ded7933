#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/deferred_calls.h"
#include "engine/core/log.h"
#include "engine/core/object_id.h"

namespace eng {

/// How a listener is called. Combine with `|`.
enum class ConnectFlags : uint32_t {
    NONE = 0,
    /// The connection removes itself just before its first call.
    ONE_SHOT = 1u << 0,
    /// The call is queued in `DeferredCalls` with copies of the arguments and runs at the end of
    /// the frame (skipped then if the connection was disconnected or its receiver died meanwhile).
    /// A non-copyable argument such as `Node&` is kept by address: the call is skipped if that
    /// Object died meanwhile; any other non-copyable argument must outlive the flush.
    DEFERRED = 1u << 1,
};

constexpr ConnectFlags operator|(ConnectFlags a, ConnectFlags b) {
    return static_cast<ConnectFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool has_flag(ConnectFlags set, ConnectFlags flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

/// A handle naming one connection of one signal. Handles are unique across all signals, so a
/// handle given to the wrong signal disconnects nothing. Default-constructed = no connection.
class Connection {
public:
    constexpr Connection() = default;
    constexpr explicit Connection(uint64_t id) : _id(id) {}
    constexpr bool is_valid() const { return _id != 0; }
    constexpr uint64_t id() const { return _id; }
    constexpr bool operator==(const Connection&) const = default;

private:
    uint64_t _id = 0;
};

namespace detail {

uint64_t next_connection_id();

class SignalCoreBase {
public:
    virtual ~SignalCoreBase() = default;
    virtual bool disconnect(uint64_t connection_id) = 0;
};

/// One argument kept for a deferred call. Copyable values are copied. A non-copyable argument
/// (a node passed as `Node&`) can only be kept by address; when it is an Object its id is kept
/// too, so the call is skipped if the object died before the flush.
template <class A>
class DeferredArg {
public:
    using Value = std::remove_cvref_t<A>;
    using Referent = std::remove_reference_t<A>;  // keeps const for `const T&` arguments
    static constexpr bool BY_COPY = std::is_copy_constructible_v<Value>;

    explicit DeferredArg(const Value& value) requires BY_COPY : _held(value) {}
    explicit DeferredArg(Referent& value) requires(!BY_COPY) : _held(&value) {
        if constexpr (std::is_base_of_v<Object, Value>) {
            _object = value.id();
        }
    }

    bool alive() const {
        if constexpr (!BY_COPY && std::is_base_of_v<Object, Value>) {
            return is_alive(_object);
        }
        return true;
    }
    decltype(auto) get() {
        if constexpr (BY_COPY) {
            return static_cast<Value&>(_held);
        } else {
            return static_cast<Referent&>(*_held);
        }
    }

private:
    std::conditional_t<BY_COPY, Value, Referent*> _held;
    ObjectId _object;
};

}  // namespace detail

template <class... Args>
class Signal;

/// Disconnects its connection when destroyed, unless the signal is already gone. Move-only.
/// For listeners whose lifetime is a C++ scope rather than an `Object`.
class ScopedConnection {
public:
    ScopedConnection() = default;
    template <class... Args>
    ScopedConnection(Signal<Args...>& signal, Connection connection);
    ~ScopedConnection() { disconnect(); }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept
        : _core(std::move(other._core)), _connection(std::exchange(other._connection, Connection())) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            _core = std::move(other._core);
            _connection = std::exchange(other._connection, Connection());
        }
        return *this;
    }

    void disconnect() {
        if (auto core = _core.lock()) {
            core->disconnect(_connection.id());
        }
        _core.reset();
        _connection = Connection();
    }
    /// Stops managing the connection and returns it; it stays connected.
    Connection release() {
        _core.reset();
        return std::exchange(_connection, Connection());
    }
    Connection connection() const { return _connection; }

private:
    std::weak_ptr<detail::SignalCoreBase> _core;
    Connection _connection;
};

/// A typed event source, usually a public member of its emitter (`Signal<int64_t> score_changed;`).
/// Emission is synchronous and calls listeners in connection order. Listeners may connect,
/// disconnect (themselves or others), emit again, or free the signal's owner while it emits: a
/// listener connected during an emission is first called by the next one, a listener removed
/// during an emission is not called after its removal. Main thread only.
/// Destroying the signal disconnects everything, including deferred calls still queued.
template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Signal() : _core(std::make_shared<Core>()) {}
    ~Signal() { _core->disconnect_all(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    /// The connections move with the signal; the moved-from signal is left empty but usable.
    Signal(Signal&& other) noexcept : _core(std::exchange(other._core, std::make_shared<Core>())) {}
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            _core->disconnect_all();
            _core = std::exchange(other._core, std::make_shared<Core>());
        }
        return *this;
    }

    /// Connects a listener that lives as long as the connection. An empty callback connects nothing.
    Connection connect(Callback callback, ConnectFlags flags = ConnectFlags::NONE) {
        return add(std::move(callback), ObjectId(), false, flags);
    }
    /// Connects a listener bound to `receiver`: once the receiver is freed the listener is skipped
    /// and dropped, so the callback may safely capture the receiver's pointer. A receiver that is
    /// already dead connects nothing (warning logged).
    Connection connect(ObjectId receiver, Callback callback, ConnectFlags flags = ConnectFlags::NONE) {
        if (!is_alive(receiver)) {
            Log::warning("Signal", "connect: the receiver is not alive, nothing connected");
            return Connection();
        }
        return add(std::move(callback), receiver, true, flags);
    }

    /// Returns false when the connection was not (or no longer) connected to this signal.
    bool disconnect(Connection connection) { return _core->disconnect(connection.id()); }
    void disconnect_all() { _core->disconnect_all(); }

    /// False after a disconnect, after a one-shot fired, and once a bound receiver died.
    bool is_connected(Connection connection) const {
        for (const auto& slot : _core->slots) {
            if (slot->id == connection.id()) {
                return slot->is_live();
            }
        }
        return false;
    }
    /// Listeners that the next emission would call.
    int listener_count() const {
        int count = 0;
        for (const auto& slot : _core->slots) {
            count += slot->is_live() ? 1 : 0;
        }
        return count;
    }

    void emit(Args... args) {
        // Told inline: many signals are emitted every frame with nobody listening, and the call
        // that runs the listeners saves more registers than that check costs.
        if (_core->slots.empty()) {
            return;
        }
        _emit_to_slots(args...);
    }

private:
    [[gnu::noinline]] void _emit_to_slots(const Args&... args) {
        // A listener may free whatever owns this signal; the core outlives the emission.
        std::shared_ptr<Core> core = _core;
        EmitScope scope(*core);
        const size_t count = core->slots.size();
        for (size_t i = 0; i < count; ++i) {
            // Slots are only erased when no emission is running, so this pointer stays valid even
            // if a listener connects more (the vector may grow, the slots do not move).
            Slot* slot = core->slots[i].get();
            if (!slot->connected) {
                continue;
            }
            if (slot->bound && !is_alive(slot->receiver)) {
                slot->connected = false;
                continue;
            }
            if (slot->one_shot) {
                slot->connected = false;
            }
            if (slot->deferred) {
                DeferredCalls::push([held = core->slots[i],
                                     values = std::tuple<detail::DeferredArg<Args>...>(args...)]() mutable {
                    if (held->cancelled || (held->bound && !is_alive(held->receiver))) {
                        return;
                    }
                    std::apply(
                        [&held](auto&... kept) {
                            if ((kept.alive() && ...)) {
                                held->callback(kept.get()...);
                            }
                        },
                        values);
                });
            } else {
                slot->callback(args...);
            }
        }
    }

    friend class ScopedConnection;

    struct Slot {
        uint64_t id = 0;
        Callback callback;
        ObjectId receiver;
        bool bound = false;
        bool one_shot = false;
        bool deferred = false;
        bool connected = true;
        // Set only by an explicit disconnect, so a one-shot deferred call that removed itself
        // when it was queued still runs.
        bool cancelled = false;

        bool is_live() const { return connected && (!bound || is_alive(receiver)); }
    };

    struct Core final : detail::SignalCoreBase {
        std::vector<std::shared_ptr<Slot>> slots;
        int emitting = 0;

        bool disconnect(uint64_t connection_id) override {
            if (connection_id == 0) {
                return false;
            }
            for (const auto& slot : slots) {
                if (slot->id == connection_id) {
                    const bool was_connected = slot->connected;
                    slot->connected = false;
                    slot->cancelled = true;
                    compact();
                    return was_connected;
                }
            }
            return false;
        }
        void disconnect_all() {
            for (const auto& slot : slots) {
                slot->connected = false;
                slot->cancelled = true;
            }
            compact();
        }
        void compact() {
            if (emitting == 0) {
                std::erase_if(slots, [](const std::shared_ptr<Slot>& slot) { return !slot->connected; });
            }
        }
    };

    class EmitScope {
    public:
        explicit EmitScope(Core& core) : _core(core) { ++_core.emitting; }
        ~EmitScope() {
            --_core.emitting;
            _core.compact();
        }
        EmitScope(const EmitScope&) = delete;
        EmitScope& operator=(const EmitScope&) = delete;

    private:
        Core& _core;
    };

    Connection add(Callback callback, ObjectId receiver, bool bound, ConnectFlags flags) {
        if (!callback) {
            Log::warning("Signal", "connect: empty callback, nothing connected");
            return Connection();
        }
        auto slot = std::make_shared<Slot>();
        slot->id = detail::next_connection_id();
        slot->callback = std::move(callback);
        slot->receiver = receiver;
        slot->bound = bound;
        slot->one_shot = has_flag(flags, ConnectFlags::ONE_SHOT);
        slot->deferred = has_flag(flags, ConnectFlags::DEFERRED);
        const Connection connection(slot->id);
        _core->slots.push_back(std::move(slot));
        return connection;
    }

    std::shared_ptr<Core> _core;
};

template <class... Args>
ScopedConnection::ScopedConnection(Signal<Args...>& signal, Connection connection)
    : _core(signal._core), _connection(connection) {}

}  // namespace eng
