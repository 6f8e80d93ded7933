#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace test {

/// Sets (or, with nullopt, unsets) one environment variable for the life of the object and puts
/// the previous value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : _name(std::move(name)) {
        if (const char* old = std::getenv(_name.c_str())) {
            _previous = old;
        }
        apply(value);
    }
    ~ScopedEnv() { apply(_previous); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(_name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(_name.c_str());
        }
    }

    std::string _name;
    std::optional<std::string> _previous;
};

}  // namespace test
