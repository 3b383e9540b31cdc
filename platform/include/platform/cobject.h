// CObject and the framework's growable arrays.
//
// The arrays keep the framework's interface (SetSize, GetSize, Add,
// InsertAt, RemoveAt, ElementAt) on top of std::vector. Out-of-range access
// through GetAt/SetAt/ElementAt is a programming error and is checked
// (std::out_of_range) instead of being undefined.
#pragma once

#include <stdexcept>
#include <vector>

#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/wintypes.h"

// A position in a framework collection or list control; null past the end.
struct POSITION__;
typedef POSITION__* POSITION;

class PLATFORM_API CObject {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject();
};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_v.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_v.empty(); }
    // nGrowBy only tunes allocation on Windows; it has no observable effect.
    void SetSize(INT_PTR nNewSize, INT_PTR /*nGrowBy*/ = -1) {
        m_v.resize(nNewSize < 0 ? 0 : static_cast<std::size_t>(nNewSize));
    }
    void RemoveAll() { m_v.clear(); }
    void FreeExtra() { m_v.shrink_to_fit(); }

    const TYPE& GetAt(INT_PTR i) const { return m_v.at(Index(i)); }
    void SetAt(INT_PTR i, ARG_TYPE e) { m_v.at(Index(i)) = e; }
    TYPE& ElementAt(INT_PTR i) { return m_v.at(Index(i)); }
    const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }
    TYPE* GetData() { return m_v.data(); }
    const TYPE* GetData() const { return m_v.data(); }

    INT_PTR Add(ARG_TYPE e) {
        m_v.push_back(e);
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& src) {
        INT_PTR old = GetSize();
        m_v.insert(m_v.end(), src.m_v.begin(), src.m_v.end());
        return old;
    }
    void Copy(const CArray& src) { m_v = src.m_v; }
    // Grows the array when index is past its end, as the framework does.
    void SetAtGrow(INT_PTR i, ARG_TYPE e) {
        if (i >= GetSize()) SetSize(i + 1);
        SetAt(i, e);
    }
    void InsertAt(INT_PTR i, ARG_TYPE e, INT_PTR nCount = 1) {
        if (i > GetSize()) SetSize(i);
        m_v.insert(m_v.begin() + Index(i), static_cast<std::size_t>(nCount), e);
    }
    void RemoveAt(INT_PTR i, INT_PTR nCount = 1) {
        std::size_t first = Index(i);
        if (nCount < 0 || first + static_cast<std::size_t>(nCount) > m_v.size()) {
            throw std::out_of_range("CArray::RemoveAt");
        }
        m_v.erase(m_v.begin() + static_cast<std::ptrdiff_t>(first),
                  m_v.begin() + static_cast<std::ptrdiff_t>(first + static_cast<std::size_t>(nCount)));
    }

private:
    static std::size_t Index(INT_PTR i) {
        if (i < 0) throw std::out_of_range("CArray index");
        return static_cast<std::size_t>(i);
    }
    std::vector<TYPE> m_v;
};

typedef CArray<CString, const CString&> CStringArray;
typedef CArray<DWORD, DWORD> CDWordArray;
typedef CArray<UINT, UINT> CUIntArray;
typedef CArray<WORD, WORD> CWordArray;
typedef CArray<BYTE, BYTE> CByteArray;
typedef CArray<void*, void*> CPtrArray;
