/*
 * Turns raw values into text that is safe inside an INI line and back, and holds the trimming,
 * comparing and number parsing used around it. A value goes through EncodeValue, then SplitEncoded
 * when it is written over several lines; the joined pieces go back through DecodeValue. The
 * functions share no state.
 */
#include "IniText.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace kw53ini {

namespace {

bool MustEncode(unsigned char ch) {
    if (ch <= 0x20 || ch >= 0x7F) return true;
    return std::strchr("%\"=[];#:", ch) != nullptr;
}

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

// A fixed set, unlike std::isspace: vertical tab and form feed are not blanks here.
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

}  // namespace

std::string EncodeValue(std::string_view raw) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(raw.size());
    for (char c : raw) {
        // Without the unsigned cast a byte such as 0xE9 could be negative and index outside kHex;
        // with it the nibbles 14 and 9 give %E9.
        const auto ch = static_cast<unsigned char>(c);
        if (MustEncode(ch)) {
            out += '%';
            out += kHex[ch >> 4];
            out += kHex[ch & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

bool DecodeValue(std::string_view encoded, std::string* pOut) {
    std::string out;
    out.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%4" is copied as it stands.
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            const int hi = HexValue(encoded[i + 1]);
            const int lo = HexValue(encoded[i + 2]);
            if (hi >= 0 && lo >= 0) {
                const char ch = static_cast<char>((hi << 4) | lo);
                // *pOut is set only after the loop, so a refused text leaves it unchanged.
                if (ch == '\0') return false;
                out += ch;
                // Decoded output is not scanned again: "%2541" gives "%41", not "A".
                i += 2;
                continue;
            }
        }
        out += encoded[i];
    }
    *pOut = std::move(out);
    return true;
}

// nMax must be at least 3. A cut can move back two bytes, and with a smaller limit it could return
// to pos and the loop would never end.
std::vector<std::string> SplitEncoded(const std::string& encoded, std::size_t nMax) {
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    while (pos < encoded.size()) {
        std::size_t end = pos + nMax < encoded.size() ? pos + nMax : encoded.size();
        // Step back when the cut would fall inside a %XX triple.
        if (end < encoded.size()) {
            // With nMax 120, a '%' at offset 119 moves the first cut to 119, and one at 118 moves
            // it to 118.
            if (end >= 1 && encoded[end - 1] == '%') {
                end -= 1;
            } else if (end >= 2 && encoded[end - 2] == '%') {
                end -= 2;
            }
        }
        pieces.push_back(encoded.substr(pos, end - pos));
        pos = end;
    }
    return pieces;
}

std::string Trim(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> SplitTrimmed(std::string_view text, char sep) {
    std::vector<std::string> pieces;
    // Only a wholly blank text gives no piece; "4,,7" still gives an empty middle piece, and a
    // trailing separator an empty last one.
    if (Trim(text).empty()) return pieces;
    std::size_t pos = 0;
    while (true) {
        const std::size_t next = text.find(sep, pos);
        pieces.push_back(Trim(text.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos)));
        if (next == std::string_view::npos) break;
        pos = next + 1;
    }
    return pieces;
}

bool ParseInteger(std::string_view text, long long nMin, long long nMax, long long* pOut) {
    const std::string t = Trim(text);
    const char* p = t.data();
    const char* const pEnd = p + t.size();
    // A plus sign may stand before the digits; from_chars takes only a minus.
    if (p != pEnd && *p == '+' && ++p != pEnd && *p == '-') return false;
    long long value = 0;
    const auto [pStop, ec] = std::from_chars(p, pEnd, value);
    // An empty text or an overflow sets ec, and "3x" stops before pEnd; *pOut is written only when
    // all checks pass.
    if (ec != std::errc() || pStop != pEnd || value < nMin || value > nMax) return false;
    *pOut = value;
    return true;
}

}  // namespace kw53ini
