/*
 * Implements a framework-style string on top of one std::string, m_str, with int lengths and
 * indexes. Most positions and counts are clamped into the string and null text is mostly read as
 * empty, so odd arguments give short or empty results instead of errors. Extraction goes through
 * Mid and its clamping, and formatting ends in AppendFormatV. Code that writes through GetBuffer
 * must call ReleaseBuffer afterwards, so that the length matches the text again.
 */
#include "platform/cstring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The cast matters where char is signed: a byte such as 0xE9 would reach isspace as a negative
// number, which is undefined.
bool IsSpace(char ch) {
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

// Clamps a framework-style (first, count) pair into the string.
void ClampRange(int length, int& first, int& count) {
    // A negative start moves to 0 without shortening the count, so (-2, 3) on "abcdef" selects
    // "abc". The count is compared with length - first, as first + count could overflow; (3, 5) on
    // a length of 5 becomes (3, 2).
    if (first < 0) first = 0;
    if (first > length) first = length;
    if (count < 0) count = 0;
    if (count > length - first) count = length - first;
}

}  // namespace

CString::CString(const char* psz) : m_str(psz ? psz : "") {}

// Copies exactly nLength bytes without looking for a terminator, so zero bytes are kept and the
// caller must supply that many.
CString::CString(const char* pch, int nLength)
    : m_str(pch && nLength > 0 ? std::string(pch, static_cast<std::size_t>(nLength)) : std::string()) {}

CString::CString(char ch, int nRepeat) : m_str(nRepeat > 0 ? static_cast<std::size_t>(nRepeat) : 0, ch) {}

CString& CString::operator=(const char* psz) {
    m_str = psz ? psz : "";
    return *this;
}

CString& CString::operator=(char ch) {
    m_str.assign(1, ch);
    return *this;
}

// Out of range gives '\0', which looks the same as a zero byte stored in the string.
char CString::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetLength()) return '\0';
    return m_str[static_cast<std::size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch) {
    if (nIndex >= 0 && nIndex < GetLength()) m_str[static_cast<std::size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& s) {
    m_str += s.m_str;
    return *this;
}

CString& CString::operator+=(const char* psz) {
    if (psz) m_str += psz;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_str += ch;
    return *this;
}

// Compares up to the first zero byte, so text behind an embedded zero does not count.
int CString::Compare(const char* psz) const {
    return std::strcmp(m_str.c_str(), psz ? psz : "");
}

int CString::CompareNoCase(const char* psz) const {
    return strcasecmp(m_str.c_str(), psz ? psz : "");
}

// Asks for the full length from nFirst on and leaves it to the clamping to cut that to what
// remains.
CString CString::Mid(int nFirst) const {
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const {
    ClampRange(GetLength(), nFirst, nCount);
    return CString(m_str.substr(static_cast<std::size_t>(nFirst), static_cast<std::size_t>(nCount)));
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
    // Right(10) on "abc" becomes a count of 3 and a start of 0, the whole string.
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(const char* pszCharSet) const {
    return Left(static_cast<int>(std::strspn(m_str.c_str(), pszCharSet ? pszCharSet : "")));
}

CString CString::SpanExcluding(const char* pszCharSet) const {
    return Left(static_cast<int>(std::strcspn(m_str.c_str(), pszCharSet ? pszCharSet : "")));
}

int CString::Find(char ch, int nStart) const {
    if (nStart < 0 || nStart >= GetLength()) return -1;
    auto pos = m_str.find(ch, static_cast<std::size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// Unlike the char form, this accepts a start equal to the length, where an empty pattern is still
// found.
int CString::Find(const char* pszSub, int nStart) const {
    if (!pszSub || nStart < 0 || nStart > GetLength()) return -1;
    auto pos = m_str.find(pszSub, static_cast<std::size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
    auto pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* pszCharSet) const {
    auto pos = m_str.find_first_of(pszCharSet ? pszCharSet : "");
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// Maps byte by byte under the current C locale, so a multibyte character is not converted as a
// unit.
CString& CString::MakeUpper() {
    for (char& c : m_str) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : m_str) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

// The right end goes first, which leaves fewer characters for the left trim to shift down.
CString& CString::Trim() {
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char chTarget) {
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(const char* pszTargets) {
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft() {
    auto it = std::find_if_not(m_str.begin(), m_str.end(), IsSpace);
    m_str.erase(m_str.begin(), it);
    return *this;
}

CString& CString::TrimLeft(char chTarget) {
    // When every character matches, the search gives npos and erase(0, npos) empties the string,
    // as wanted.
    m_str.erase(0, m_str.find_first_not_of(chTarget));
    return *this;
}

CString& CString::TrimLeft(const char* pszTargets) {
    m_str.erase(0, m_str.find_first_not_of(pszTargets ? pszTargets : ""));
    return *this;
}

CString& CString::TrimRight() {
    while (!m_str.empty() && IsSpace(m_str.back())) m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(char chTarget) {
    while (!m_str.empty() && m_str.back() == chTarget) m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(const char* pszTargets) {
    auto pos = m_str.find_last_not_of(pszTargets ? pszTargets : "");
    // npos means that nothing is to be kept, so erasing starts at 0. For "ab--" the last kept
    // position is 1 and erasing starts at 2.
    m_str.erase(pos == std::string::npos ? 0 : pos + 1);
    return *this;
}

int CString::Replace(char chOld, char chNew) {
    int n = 0;
    for (char& c : m_str) {
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    }
    return n;
}

int CString::Replace(const char* pszOld, const char* pszNew) {
    // An empty pattern would match at every position, so it counts as no replacement.
    if (!pszOld || !*pszOld) return 0;
    // Both texts are copied first, as the arguments may point into this string, which the loop
    // changes.
    const std::string from(pszOld);
    const std::string to(pszNew ? pszNew : "");
    int n = 0;
    // The search resumes behind the inserted text, so replacing "a" with "aa" ends and never
    // replaces its own output.
    for (std::size_t pos = m_str.find(from); pos != std::string::npos; pos = m_str.find(from, pos + to.size())) {
        m_str.replace(pos, from.size(), to);
        ++n;
    }
    return n;
}

int CString::Remove(char ch) {
    auto before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, char ch) {
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(nIndex), 1, ch);
    return GetLength();
}

// Null text inserts nothing, but the current length is still returned.
int CString::Insert(int nIndex, const char* psz) {
    nIndex = std::clamp(nIndex, 0, GetLength());
    if (psz) m_str.insert(static_cast<std::size_t>(nIndex), psz);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    ClampRange(GetLength(), nIndex, nCount);
    m_str.erase(static_cast<std::size_t>(nIndex), static_cast<std::size_t>(nCount));
    return GetLength();
}

// Call with iStart at 0 and repeat until it becomes -1; runs of separators yield no empty tokens.
// For "a,,b" split at ",", the calls return "a" (iStart 2), "b" (iStart 5), then an empty string
// with -1. Test iStart, which is set to -1 only when no token was found.
CString CString::Tokenize(const char* pszTokens, int& iStart) const {
    const std::string tokens(pszTokens ? pszTokens : "");
    if (iStart < 0 || iStart >= GetLength()) {
        iStart = -1;
        return CString();
    }
    auto begin = m_str.find_first_not_of(tokens, static_cast<std::size_t>(iStart));
    if (begin == std::string::npos) {
        iStart = -1;
        return CString();
    }
    auto end = m_str.find_first_of(tokens, begin);
    if (end == std::string::npos) end = m_str.size();
    iStart = static_cast<int>(end) + 1;
    return CString(m_str.substr(begin, end - begin));
}

void CString::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormat(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(const char* pszFormat, va_list args) {
    // The old text goes before the arguments are read, so none of them may point into this string.
    m_str.clear();
    AppendFormatV(pszFormat, args);
}

void CString::AppendFormatV(const char* pszFormat, va_list args) {
    if (!pszFormat) return;
    va_list measure;
    // vsnprintf uses up the list it is given, so the measuring pass works on a copy and args stays
    // fresh for the writing pass.
    va_copy(measure, args);
    int needed = std::vsnprintf(nullptr, 0, pszFormat, measure);
    va_end(measure);
    // Negative means a formatting error and zero no output; the string stays as it was.
    if (needed <= 0) return;
    std::size_t old = m_str.size();
    // The extra byte is room for the terminator, dropped again below. Appending 42 to "ab" sizes
    // the string to 5, then to 4.
    m_str.resize(old + static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(m_str.data() + old, static_cast<std::size_t>(needed) + 1, pszFormat, args);
    m_str.resize(old + static_cast<std::size_t>(needed));
}

// Growth counts as length at once, filled with zero bytes, until ReleaseBuffer trims it. The
// pointer holds only until the string is next changed.
char* CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength > GetLength()) {
        m_str.resize(static_cast<std::size_t>(nMinBufLength));
    }
    // std::string keeps one zero byte behind size(); callers may write it.
    return m_str.data();
}

char* CString::GetBufferSetLength(int nNewLength) {
    m_str.resize(static_cast<std::size_t>(std::max(nNewLength, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length means up to the first zero byte: after GetBuffer(260) and writing "abc",
    // the length drops from 260 to 3. A given length can only shorten the string.
    if (nNewLength < 0) {
        nNewLength = static_cast<int>(std::strlen(m_str.c_str()));
    }
    m_str.resize(static_cast<std::size_t>(std::min(nNewLength, GetLength())));
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}

// A null left operand becomes an empty string in the constructor, so the result is just b.
CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}
