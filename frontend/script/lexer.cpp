/*
 * Turns one script line into tokens and words the text that error messages quote. lexLine walks
 * the line once with a single position, hands each quoted part to readString, which moves that
 * same position, and stops at the first error. A blank or comment-only line gives no tokens and no
 * error. printable and describeToken work the other way, from script text back to something short
 * enough for a message.
 */
#include "frontend/script/lexer.hpp"

#include <cstdio>

namespace script {

namespace {

// Reads the string whose opening quote is at line[pos]; on success pos ends just past
// the closing quote.
std::optional<std::string> readString(std::string_view line, std::size_t& pos, std::string& out) {
    // Steps over the opening quote, which the caller has already seen. The result is an error
    // message, so nullopt means success; after an error, pos and out are left half way and must
    // not be used.
    ++pos;
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so it ends as an unterminated
        // string and line[pos] is not read past the end.
        if (pos == line.size()) break;
        const char escaped = line[pos++];
        switch (escaped) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '*':
            case '?':
                // Left for the pattern matcher, which reads \* and \? as literal characters.
                out += '\\';
                // Both characters are kept: the script text a\*b comes out as the same four
                // characters, not as a*b.
                out += escaped;
                break;
            default:
                return "unknown escape '\\" + printable(std::string_view(&escaped, 1)) +
                       R"(' in a string (a string knows \" \\ \n and \t))";
        }
    }
    return std::string("unterminated string");
}

}  // namespace

LexResult lexLine(std::string_view line) {
    LexResult result;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        // Looked at only where a token may start, so a '#' further inside a word or a string never
        // gets here.
        if (pos == line.size() || line[pos] == '#') break;

        Token token;
        if (line[pos] == '"') {
            token.kind = TokenKind::String;
            if (auto error = readString(line, pos, token.text)) {
                result.error = std::move(error);
                return result;
            }
            // Without this check "a"b would quietly become two tokens, a string and a word.
            if (pos < line.size() && !isBlank(line[pos])) {
                result.error = "expected a blank after the closing quote of a string";
                return result;
            }
        } else {
            const std::size_t start = pos;
            while (pos < line.size() && !isBlank(line[pos])) {
                // Words end only at a blank, so say"hi" would otherwise become one word with the
                // quotes in it.
                if (line[pos] == '"') {
                    result.error = "a quote inside a word: a string must start after a blank";
                    return result;
                }
                ++pos;
            }
            // Never empty, since the loop began on a character that is not blank. Only a quoted ""
            // gives a token with empty text.
            token.text = std::string(line.substr(start, pos - start));
        }
        result.tokens.push_back(std::move(token));
    }
    return result;
}

std::string printable(std::string_view text, std::size_t maxBytes) {
    // maxBytes limits the bytes read from text, not the length of the result: a control byte grows
    // to four characters and a cut adds "...".
    std::size_t cut = text.size();
    if (cut > maxBytes) {
        // text[cut] is the first byte left out. If it continues a character, cut moves back to
        // that character's first byte: with a limit of 48 and a two-byte character at 47 and 48,
        // cut becomes 47 and the whole character is dropped.
        cut = maxBytes;
        // Never split a multi-byte character in two.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    std::string out;
    for (std::size_t i = 0; i < cut; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            char buffer[8];
            // A tab gives \x09: four characters and the terminator, which fit the buffer.
            std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
            out += buffer;
        } else {
            out += static_cast<char>(byte);
        }
    }
    if (cut < text.size()) out += "...";
    return out;
}

std::string describeToken(const Token& token) {
    const std::string quoted = "\"" + printable(token.text) + "\"";
    return token.kind == TokenKind::String ? "the string " + quoted : quoted;
}

}  // namespace script
