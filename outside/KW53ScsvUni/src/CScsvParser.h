// CScsvParser: the tokenizer of the CSV parser, one state machine over the
// decoded UTF-16 text of a file, which it takes a block at a time from its
// source. It takes records off the front of the text one at a time; a
// malformed record stops it for good, with the line and column of the
// fault.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CScsvParser {
public:
    // Fills its argument with the next block of the text; false (and the
    // block empty) when the text has ended. A block never ends between a
    // CR and the LF after it.
    using TextSource = std::function<bool(std::u16string*)>;

    explicit CScsvParser(TextSource source);
    CScsvParser(const CScsvParser&) = delete;
    CScsvParser& operator=(const CScsvParser&) = delete;

    // Parses the next record into m_fields unless one is waiting. true with
    // a record or at the end (IsAtEnd); false on a malformed record, with
    // GetErrorText() saying where and why.
    bool Peek();
    bool IsAtEnd() const { return m_bAtEnd; }
    const std::vector<std::u16string>& GetFields() const { return m_fields; }
    // Bytes of column entries the waiting record needs, its end entry too.
    long GetEntryBytes() const;
    // The waiting record has been handed out; the next Peek parses on.
    void Consume() { m_bHaveRecord = false; }
    const std::string& GetErrorText() const { return m_strError; }
    // The 1-based line where the waiting (or the malformed) record begins;
    // at the end, the line the text ends on.
    std::size_t GetRecordLine() const { return m_nRecordLine; }

    static std::size_t EntryDataBytes(std::size_t nChars);

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    bool ParseRecord();
    bool Fail(std::size_t nPos, const char* pszWhat);
    bool EndField();
    bool AppendChar(char16_t ch, std::size_t nPos);
    // The plain units after the one just appended, in the block held, in one
    // step: most of a field's text.
    void AppendRun(bool bQuoted);
    void NewLine(std::size_t nPosAfterLf);
    // Whether the text has a unit at nPos (at most one past those seen),
    // taking the next block when nPos is past the one held.
    bool HasUnitAt(std::size_t nPos);
    char16_t UnitAt(std::size_t nPos) const { return m_strText[nPos - m_nBase]; }

    TextSource m_source;
    std::u16string m_strText;  // the block held
    std::size_t m_nBase = 0;   // position of its first unit in the whole text
    std::size_t m_nPos = 0;
    std::size_t m_nLine = 1;
    std::size_t m_nLineStart = 0;
    std::size_t m_nRecordLine = 1;
    std::vector<std::u16string> m_fields;
    std::u16string m_strField;
    std::size_t m_nRecordBytes = 0;
    bool m_bHaveRecord = false;
    bool m_bAtEnd = false;
    bool m_bFailed = false;
    std::string m_strError;
};
