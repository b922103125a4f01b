// Errors the engine raises when game code misuses a facility (an empty reference,
// an index outside an array, an unknown scene or operation). The engine catches every
// one of them at the boundary of a callback and logs it, so bad scene data or a
// tampered save costs one log line, never the program. Also the bounds-checked
// Array that game classes use for their lists of scene objects.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NullReferenceError : public EngineError {
public:
    using EngineError::EngineError;
};

class IndexError : public EngineError {
public:
    using EngineError::EngineError;
};

// The readable name of a C++ type, without namespaces ("engine::Image" -> "Image").
std::string shortTypeName(const char* mangled);

// A list whose subscript is checked: an index outside it raises IndexError instead of
// reading past the end.
template <class T>
class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : items_(items) {}
    explicit Array(std::vector<T> items) : items_(std::move(items)) {}

    T& operator[](std::ptrdiff_t i) { return items_[checked(i)]; }
    const T& operator[](std::ptrdiff_t i) const { return items_[checked(i)]; }

    [[nodiscard]] int size() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] bool empty() const { return items_.empty(); }
    void push_back(T item) { items_.push_back(std::move(item)); }
    void resize(std::size_t n) { items_.resize(n); }
    void clear() { items_.clear(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::size_t checked(std::ptrdiff_t i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) {
            throw IndexError("index " + std::to_string(i) + " is outside an array of " +
                             std::to_string(items_.size()));
        }
        return static_cast<std::size_t>(i);
    }

    std::vector<T> items_;
};

}  // namespace engine
