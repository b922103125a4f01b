/*
 * Carries acks and errors as lines of text, and maps a file that processes can share. encodeAck()
 * writes one "k" line per change and closes the ack with an "a" line, while an error is a single
 * "e" line. On the other end feed() accepts bytes in pieces of any size, parseLine() gathers
 * changes in building_ until the "a" line moves the ack to ready_, and next() hands acks out
 * oldest first. The first malformed line sets protocolError_ and ends parsing.
 */
#include "tests/durability/common/protocol.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <new>

namespace durability {

namespace {

// Keys and texts go as hex behind an 'x', so no byte of theirs can break a line and an
// empty text is still a word.
std::string hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "x";
    for (const char c : bytes) {
        // Where char is signed, a byte above 0x7f would be negative and so would the index taken
        // from it.
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 0xf];
    }
    return out;
}

std::optional<std::string> unhex(std::string_view word) {
    // A valid word is 'x' plus two digits per byte, hence of odd length; "x" alone is the empty
    // text. In "x6b" the digits 6 and 11 give 6 * 16 + 11 = 107, the letter k. Uppercase digits
    // are refused, as hex() never writes them.
    if (word.empty() || word[0] != 'x' || word.size() % 2 == 0) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 1; i < word.size(); i += 2) {
        const int hi = digit(word[i]);
        const int lo = digit(word[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// The whole word must be the number: "12a" stops before its end and is refused, as are an empty
// word and a value too large for T.
template <class T>
std::optional<T> number(std::string_view word) {
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Every space separates, so two in a row yield an empty word and the word count in parseLine() no
// longer fits. The results are views into the line and last only as long as its storage.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t space = line.find(' ', at);
        const std::size_t end = space == std::string_view::npos ? line.size() : space;
        out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

}  // namespace

std::string encodeAck(const Ack& ack) {
    std::string out;
    for (const auto& [key, value] : ack.changes) {
        out += "k " + hex(key);
        // Setting the key "gun1" to 1 becomes "k x67756e31 i 1".
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out += " i " + std::to_string(*i) + "\n";
        } else {
            out += " s " + hex(std::get<std::string>(value)) + "\n";
        }
    }
    out += "a " + std::to_string(ack.frame) + " " + std::to_string(ack.stepStartNs) + " " +
           std::to_string(ack.flushBeginNs) + " " + std::to_string(ack.flushEndNs) + " " +
           std::to_string(ack.sentNs) + "\n";
    return out;
}

std::string encodeError(std::string_view message) { return "e " + hex(message) + "\n"; }

void AckReader::feed(std::string_view bytes) {
    buffer_.append(bytes);
    std::size_t start = 0;
    // The error is checked before each line, so nothing after a malformed one is parsed.
    for (std::size_t end; protocolError_.empty() && (end = buffer_.find('\n', start)) != std::string::npos;
         start = end + 1) {
        parseLine(std::string_view(buffer_).substr(start, end - start));
    }
    // Erasing waits until the loop is done because the parsed lines are views into buffer_. An
    // unfinished last line stays for the next call to complete.
    buffer_.erase(0, start);
}

// Each branch returns only once its line is fully decoded; whatever fails along the way falls
// through to the protocol error at the end.
void AckReader::parseLine(std::string_view line) {
    const auto w = words(line);
    if (w.size() == 4 && w[0] == "k") {
        const auto key = unhex(w[1]);
        if (key && w[2] == "i") {
            if (const auto v = number<int32_t>(w[3])) {
                building_.changes.emplace_back(*key, *v);
                return;
            }
        } else if (key && w[2] == "s") {
            if (auto v = unhex(w[3])) {
                building_.changes.emplace_back(*key, std::move(*v));
                return;
            }
        }
    } else if (w.size() == 6 && w[0] == "a") {
        const auto frame = number<std::int64_t>(w[1]);
        const auto step = number<std::int64_t>(w[2]);
        const auto begin = number<std::int64_t>(w[3]);
        const auto end = number<std::int64_t>(w[4]);
        const auto sent = number<std::int64_t>(w[5]);
        if (frame && step && begin && end && sent) {
            building_.frame = *frame;
            building_.stepStartNs = *step;
            building_.flushBeginNs = *begin;
            building_.flushEndNs = *end;
            building_.sentNs = *sent;
            ready_.push_back(std::move(building_));
            // A moved-from ack has unspecified contents, so the next one starts from a fresh
            // object.
            building_ = Ack{};
            return;
        }
    } else if (w.size() == 2 && w[0] == "e") {
        if (const auto message = unhex(w[1])) {
            playerError_ = *message;
            return;
        }
    }
    protocolError_ = "not a line of the protocol: \"" + std::string(line.substr(0, 120)) + "\"";
}

std::optional<Ack> AckReader::next() {
    if (ready_.empty()) return std::nullopt;
    Ack ack = std::move(ready_.front());
    ready_.pop_front();
    return ack;
}

FlushWatch* mapFlushWatch(const std::string& path, bool create) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0), 0600);
    if (fd < 0) return nullptr;
    const long page = sysconf(_SC_PAGESIZE);
    // A newly created file is empty, and touching a mapped page beyond the end of its file raises
    // SIGBUS, so it is grown to one page first.
    if (create && ftruncate(fd, page) != 0) {
        close(fd);
        return nullptr;
    }
    void* at = mmap(nullptr, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (at == MAP_FAILED) return nullptr;
    // A fresh file is all zero bytes, which is every field at 0; the player only maps it.
    return create ? new (at) FlushWatch{} : static_cast<FlushWatch*>(at);
}

// The steady clock is CLOCK_MONOTONIC here, one clock for every process of the machine.
std::int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace durability
