// CString: the framework's byte string in the ANSI code page.
//
// Texts are byte strings; a CString never interprets its bytes (widths and
// offsets count bytes, as everywhere in the system). Format follows printf
// exactly, since callers rely on its field widths and zero padding. A
// CString may hold embedded zero bytes through GetBufferSetLength, but the
// C-string view stops at the first one, as on Windows.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/export.h"
#include "platform/wintypes.h"

class PLATFORM_API CString {
public:
    CString() = default;
    CString(const char* psz);  // NOLINT: implicit, as the framework's
    CString(const char* pch, int nLength);
    CString(char ch, int nRepeat = 1);
    CString(std::string_view sv) : m_str(sv) {}  // NOLINT
    CString(const std::string& s) : m_str(s) {}  // NOLINT
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* psz);
    CString& operator=(char ch);
    ~CString() = default;

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    // The zero-terminated text; valid until the string next changes.
    operator const char*() const { return m_str.c_str(); }  // NOLINT
    const char* GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    char operator[](int nIndex) const { return GetAt(nIndex); }

    CString& operator+=(const CString& s);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);
    void Append(const char* psz) { *this += psz; }
    void AppendChar(char ch) { *this += ch; }

    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;

    // Positions are byte indexes; -1 when not found.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(const char* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(const char* pszTargets);

    // Number of replacements / removals made.
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char ch);
    // New length of the string.
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    int Delete(int nIndex, int nCount = 1);

    // Next token after iStart separated by any of pszTokens; iStart becomes -1
    // after the last token.
    CString Tokenize(const char* pszTokens, int& iStart) const;

    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args);
    void AppendFormatV(const char* pszFormat, va_list args);

    // Direct access to at least nMinBufLength + 1 writable bytes. After
    // writing, ReleaseBuffer(-1) takes the length up to the first zero byte.
    char* GetBuffer(int nMinBufLength = 0);
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

    friend PLATFORM_API CString operator+(const CString& a, const CString& b);
    friend PLATFORM_API CString operator+(const CString& a, const char* b);
    friend PLATFORM_API CString operator+(const char* a, const CString& b);
    friend PLATFORM_API CString operator+(const CString& a, char b);

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

private:
    std::string m_str;
};

typedef CString CStringA;
