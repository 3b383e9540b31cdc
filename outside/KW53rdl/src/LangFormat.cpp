/*
 * Reduces printf texts to the list of arguments they take, so that a translation can be checked
 * against the English text before it is used as a format.
 */
#include "LangFormat.h"

#include <cstring>

namespace kw53rdl {

bool GetFormatConversions(std::string_view text, std::vector<std::string>* pConversions) {
    pConversions->clear();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] != '%') continue;
        // For "%%" i now stands on the second '%', and the loop steps past it.
        if (++i < n && text[i] == '%') continue;
        while (i < n && std::strchr("-+ #0", text[i]) != nullptr) ++i;
        if (i < n && text[i] == '*') {
            pConversions->push_back("*");
            ++i;
        } else {
            while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        }
        if (i < n && text[i] == '.') {
            ++i;
            if (i < n && text[i] == '*') {
                pConversions->push_back("*");
                ++i;
            } else {
                while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
            }
        }
        // Two letters at most, for "hh" and "ll". "%-*.2lf" ends up as "*" and "lf".
        std::string length;
        while (i < n && std::strchr("hlLjzt", text[i]) != nullptr && length.size() < 2) length += text[i++];
        // The text ended or the letter is not accepted; the list keeps what was found before it.
        if (i >= n || std::strchr("diouxXeEfFgGaAcsp", text[i]) == nullptr) return false;
        pConversions->push_back(length + text[i]);
    }
    return true;
}

bool SameFormatArguments(std::string_view english, std::string_view translated) {
    std::vector<std::string> en;
    std::vector<std::string> tr;
    if (!GetFormatConversions(english, &en)) return translated.find('%') == std::string_view::npos;
    // Order counts: "%d %s" does not pass for "%s %d".
    return GetFormatConversions(translated, &tr) && tr == en;
}

}  // namespace kw53rdl
