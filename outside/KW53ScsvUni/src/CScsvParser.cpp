// CScsvParser: RFC 4180 records out of UTF-16 text.
#include "CScsvParser.h"

#include <cstdio>
#include <utility>

#include "KW53ScsvUni/KW53ScsvUni.h"

CScsvParser::CScsvParser(TextSource source) : m_source(std::move(source)) {}

bool CScsvParser::HasUnitAt(std::size_t nPos) {
    while (nPos >= m_nBase + m_strText.size()) {
        m_nBase += m_strText.size();
        m_strText.clear();
        if (!m_source || !m_source(&m_strText)) {
            m_source = nullptr;
            return false;
        }
    }
    return true;
}

// Two characters need 6 bytes with the zero: (6 + 3) & ~3 gives 8. An empty field still takes 4.
std::size_t CScsvParser::EntryDataBytes(std::size_t nChars) {
    // The text and its zero, padded so the next head stays 4-byte aligned.
    return ((nChars + 1) * 2 + 3) & ~static_cast<std::size_t>(3);
}

long CScsvParser::GetEntryBytes() const {
    std::size_t nBytes = SCSV_ENTRY_HEAD;
    // At the end m_fields may still hold the last record, so its sizes must not be added.
    if (m_bAtEnd) return static_cast<long>(nBytes);
    for (const std::u16string& strField : m_fields) nBytes += SCSV_ENTRY_HEAD + EntryDataBytes(strField.size());
    return static_cast<long>(nBytes);
}

bool CScsvParser::Peek() {
    if (m_bFailed) return false;
    if (m_bHaveRecord || m_bAtEnd) return true;
    m_nRecordLine = m_nLine;
    if (!HasUnitAt(m_nPos)) {
        m_bAtEnd = true;
        return true;
    }
    if (!ParseRecord()) {
        m_bFailed = true;
        return false;
    }
    m_bHaveRecord = true;
    return true;
}

bool CScsvParser::Fail(std::size_t nPos, const char* pszWhat) {
    // Lines and columns are 1-based; a column counts UTF-16 units.
    char szError[160];
    std::snprintf(szError, sizeof szError, "line %zu, column %zu: %s", m_nLine, nPos - m_nLineStart + 1, pszWhat);
    m_strError = szError;
    return false;
}

void CScsvParser::NewLine(std::size_t nPosAfterLf) {
    ++m_nLine;
    m_nLineStart = nPosAfterLf;
}

bool CScsvParser::AppendChar(char16_t ch, std::size_t nPos) {
    // A zero would end the text early in its entry, and a Ctrl-Z is an old
    // end-of-file mark: neither is a field text we can hand on truthfully.
    if (ch == u'\0') return Fail(nPos, "zero character in the text");
    if (ch == u'\x1A') return Fail(nPos, "Ctrl-Z character in the text");
    // The two heads counted are this field's own and the end entry's.
    if (m_nRecordBytes + 2 * SCSV_ENTRY_HEAD + EntryDataBytes(m_strField.size() + 1) > SCSV_MAX_RECORD_BYTES)
        return Fail(nPos, "record larger than the 16 MiB limit");
    m_strField.push_back(ch);
    return true;
}

// Whether ch is text that changes nothing but the field, in or out of quotes.
static bool IsPlain(char16_t ch, bool bQuoted) {
    if (ch == u'\r' || ch == u'\n' || ch == u'\0' || ch == u'\x1A') return false;
    return bQuoted ? ch != u'"' : ch != u',';
}

void CScsvParser::AppendRun(bool bQuoted) {
    const std::size_t nEnd = m_nBase + m_strText.size();
    std::size_t n = m_nPos;
    while (n < nEnd && IsPlain(UnitAt(n), bQuoted)) ++n;
    // Only what stays within the record limit: the unit after it is then
    // refused where it stands.
    const auto fits = [&](std::size_t nUnits) {
        return m_nRecordBytes + 2 * SCSV_ENTRY_HEAD + EntryDataBytes(m_strField.size() + nUnits) <=
               SCSV_MAX_RECORD_BYTES;
    };
    std::size_t nTake = n - m_nPos;
    if (!fits(nTake)) {
        std::size_t nLow = 0;  // fits(nLow) holds, fits(nTake) does not
        while (nTake - nLow > 1) {
            const std::size_t nMid = nLow + (nTake - nLow) / 2;
            (fits(nMid) ? nLow : nTake) = nMid;
        }
        nTake = nLow;
    }
    m_strField.append(m_strText, m_nPos - m_nBase, nTake);
    m_nPos += nTake;
}

bool CScsvParser::EndField() {
    // Checked before the push, so exactly 16384 fields still fit.
    if (m_fields.size() >= SCSV_MAX_COLUMNS) return Fail(m_nPos, "more than 16384 columns");
    m_nRecordBytes += SCSV_ENTRY_HEAD + EntryDataBytes(m_strField.size());
    m_fields.push_back(std::move(m_strField));
    m_strField.clear();
    return true;
}

bool CScsvParser::ParseRecord() {
    m_fields.clear();
    m_strField.clear();
    m_nRecordBytes = 0;
    State state = State::FieldStart;
    std::size_t nQuoteLine = 0, nQuoteColumn = 0;
    while (HasUnitAt(m_nPos)) {
        const std::size_t nPos = m_nPos;
        const char16_t ch = UnitAt(nPos);
        ++m_nPos;
        // LF, CR LF, and a CR alone (the line end of old Mac files, which
        // every common CSV reader takes as one) end a line.
        const bool bCrLf = ch == u'\r' && HasUnitAt(m_nPos) && UnitAt(m_nPos) == u'\n';
        const bool bLineEnd = ch == u'\n' || ch == u'\r';
        switch (state) {
        case State::FieldStart:
        case State::Unquoted:
            if (ch == u'"' && state == State::FieldStart) {
                state = State::Quoted;
                nQuoteLine = m_nLine;
                nQuoteColumn = nPos - m_nLineStart + 1;
            } else if (ch == u',') {
                if (!EndField()) return false;
                state = State::FieldStart;
            } else if (bLineEnd) {
                if (bCrLf) ++m_nPos;
                NewLine(m_nPos);
                return EndField();
            } else {
                // A quotation mark inside an unquoted field is plain text.
                if (!AppendChar(ch, nPos)) return false;
                state = State::Unquoted;
                AppendRun(false);
            }
            break;
        case State::Quoted:
            if (ch == u'"') {
                state = State::QuoteInQuoted;
            } else {
                // Inside quotes a line end is data, but it still begins a
                // new physical line (CR LF once, at its LF).
                if (!AppendChar(ch, nPos)) return false;
                if (bLineEnd && !bCrLf) NewLine(m_nPos);
                if (!bLineEnd) AppendRun(true);
            }
            break;
        case State::QuoteInQuoted:
            if (ch == u'"') {
                if (!AppendChar(ch, nPos)) return false;
                state = State::Quoted;
            } else if (ch == u',') {
                if (!EndField()) return false;
                state = State::FieldStart;
            } else if (bLineEnd) {
                if (bCrLf) ++m_nPos;
                NewLine(m_nPos);
                return EndField();
            } else {
                return Fail(nPos, "text after a closing quote");
            }
            break;
        }
    }
    if (state == State::Quoted) {
        char szError[160];
        std::snprintf(szError, sizeof szError, "line %zu, column %zu: quote never closed", nQuoteLine, nQuoteColumn);
        m_strError = szError;
        return false;
    }
    // The last line had no line end.
    return EndField();
}
