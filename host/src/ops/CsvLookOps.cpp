/*
 * Reads a CSV file through the Scsv parser and hands each record to a sink as JSON, and lists the
 * program files that the import or export dialog offers. DumpCsv drives CsvParse in a fixed order:
 * Open, then the encoding name, then Next until it reports the end or a failure. The parser's
 * column entries pass from one reused buffer through Entries and AppendJsonString into one reused
 * string, so a sink that wants to keep a record must copy it. OfferedCsvFiles picks the definition
 * readers by side and direction, requires both to be loaded, then walks the list by index and
 * looks up a title for each number.
 */
#include "ops/CsvLookOps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "HostStore.h"
#include "HostText.h"
#include "KW53ScsvUni/KW53ScsvUni.h"
#include "KW53ini/CKW53iniFILE_EXPORT.h"
#include "KW53ini/CKW53iniFILE_IMPORT.h"
#include "KW53ini/CKW53iniOesFILE_EXPORT.h"
#include "KW53ini/CKW53iniOesFILE_IMPORT.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"
#include "platform/codepage.h"
#include "platform/filesystem.h"
#include "platform/status.h"

namespace kw53host::ops {
namespace {

// The export list shows this number under its own title, not a program file's.
constexpr int kDataIntegrationFileNo = 92;
constexpr std::size_t kTitleBuffer = 257;

// One code point as UTF-8.
void AppendUtf8(std::string& out, char32_t c) {
    // The lead byte carries the highest bits and every following byte six more: U+20AC gives E2 82
    // AC. Surrogates are not filtered here; AppendJsonString has to replace them before the call.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A UTF-16 text as a JSON string in UTF-8: quotes, backslashes and control
// characters escaped (the short forms where JSON has them), an unpaired
// surrogate as U+FFFD, everything else as it is.
void AppendJsonString(std::string& out, const char16_t* text, std::size_t n) {
    out += '"';
    for (std::size_t i = 0; i < n; ++i) {
        // Widened to 32 bits so that a surrogate pair can be joined in the same variable further
        // down.
        char32_t c = text[i];
        // The continue statements belong to the for loop, not to the switch, so a character with a
        // short escape skips the checks and the UTF-8 step below.
        switch (c) {
        case u'"': out += "\\\""; continue;
        case u'\\': out += "\\\\"; continue;
        case u'\b': out += "\\b"; continue;
        case u'\f': out += "\\f"; continue;
        case u'\n': out += "\\n"; continue;
        case u'\r': out += "\\r"; continue;
        case u'\t': out += "\\t"; continue;
        default: break;
        }
        if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
            continue;
        }
        // A pair is joined and its second half consumed by ++i: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = U+1F600. The test of i + 1 against n keeps a high surrogate at the very end from
        // reading past the text.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            // The index stays where it is, so the unit after a lone high surrogate is still
            // written: D83D 0041 becomes U+FFFD followed by A.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    out += '"';
}

// Called with -1 when there is no handle yet, that is after a failed open, and with the parser's
// handle otherwise.
std::string ParserError(long nHandle) {
    char text[512] = {};
    Scsv_GetLastError(nHandle, text, sizeof text);
    return *text ? text : "the parser gives no reason";
}

// The parser's record buffer and handle, released on every path.
class CsvParse {
public:
    CsvParse() = default;
    // A copy would close the same handle and free the same buffer a second time.
    CsvParse(const CsvParse&) = delete;
    CsvParse& operator=(const CsvParse&) = delete;
    ~CsvParse() {
        // Zero counts as a valid handle. Only a negative value, the initial one or that of a
        // failed open, means there is nothing to close.
        if (m_nHandle >= 0) Scsv_Close(m_nHandle);
        Scsv_FreeBuffer(&m_buffer);
    }

    // Failed when the parser does not open the file.
    plat::Status Open(const std::string& path) {
        // The parser takes the path in UTF-16 and opens it in the ANSI code
        // page again: a path that does not come back the same would name
        // another file, or none.
        const std::u16string wide = plat::AnsiToUtf16(path);
        if (plat::Utf16ToAnsi(wide) != path) {
            return plat::Status::Failed("the CSV parser cannot be given this path (characters outside code page " +
                                        std::to_string(GetACP()) + ")");
        }
        // The definition is given a pointer into wide, so wide has to live at least until
        // Scsv_Open has returned.
        Scsv_DefsTag defs{wide.c_str(), 4, 3, 1, 0x00010001, 0x002C, 0x0022, 0x0D0A, 0};
        m_nHandle = Scsv_Open(&defs, 0);
        if (m_nHandle < 0) return plat::Status::Failed(ParserError(-1));
        return {};
    }

    // Which encoding the parser read the file in, as it names it.
    std::string EncodingName() const {
        char name[128] = {};
        Scsv_GetEncodingName(m_nHandle, name, sizeof name);
        return name;
    }

    // The next record as a JSON array into *pLine; *pbRecord false at the end.
    plat::Status Next(std::string* pLine, bool* pbRecord) {
        *pbRecord = false;
        const long columns = Scsv_GetColumnCnt(m_nHandle);
        // A negative column count is turned into size -1, so the one check below catches a failure
        // of either call, and also a size too small for a single entry head.
        const long size = columns < 0 ? -1 : Scsv_GetLineSize(m_nHandle);
        if (size < static_cast<long>(SCSV_ENTRY_HEAD)) return plat::Status::Failed(ParserError(m_nHandle));
        // The same buffer serves every record. Its previous content is no longer needed, because
        // Entries has already turned it into text.
        if (nAllocBuffer(nullptr, &m_buffer, static_cast<unsigned long>(size)) != 0) {
            return plat::Status::Failed("not enough memory for a record of " + std::to_string(size) + " bytes");
        }
        long filled = 0;
        const int result = Scsv_Read(m_nHandle, m_buffer.pMemory, size, &filled);
        if (result < 0) return plat::Status::Failed(ParserError(m_nHandle));
        // The end of the file is a success with *pbRecord still false; that is how DumpCsv tells
        // it from a failure.
        if (result == 0) return {};
        *pbRecord = true;
        // The parser's own count of filled bytes is capped at the size requested for the buffer,
        // so Entries does not walk beyond it.
        return Entries(std::min(filled, size), columns, pLine);
    }

private:
    // The column entries of the buffer, trusted no further than its size.
    plat::Status Entries(long size, long columns, std::string* pLine) {
        // Clears the record before. After a failure the string holds an unfinished array, which
        // DumpCsv does not pass on.
        pLine->assign("[");
        long offset = 0;
        long count = 0;
        for (;;) {
            Scsv_EntryHead head;
            // Each break in this loop leads to the failure below it; the only successful way out
            // is an end entry that comes after exactly the announced number of columns.
            if (offset + SCSV_ENTRY_HEAD > size) break;
            std::memcpy(&head, m_buffer.pMemory + offset, sizeof head);
            if (head.nKind == SCSV_KIND_END) {
                if (count != columns) break;
                *pLine += ']';
                return {};
            }
            const long data = offset + SCSV_ENTRY_HEAD;
            // Compared with the bytes left rather than by adding to data, which could overflow.
            // With size 40 and data at 28, 12 bytes are left, so an entry claiming 16 is refused.
            // The check of the head above keeps the difference from going negative.
            if (head.nBytes > static_cast<unsigned long>(size - data)) break;
            // The text up to its zero, never past its byte count; the
            // buffer's entries are 4-byte aligned.
            const auto* units = reinterpret_cast<const char16_t*>(m_buffer.pMemory + data);
            // Counts UTF-16 units, not bytes. An empty entry, or one that is not text, keeps n at
            // 0 and is written as "", so the later columns keep their positions.
            std::size_t n = 0;
            if (head.nNotEmpty != 0 && head.nKind == SCSV_KIND_TEXT) {
                while (n < head.nBytes / 2 && units[n] != 0) ++n;
            }
            if (count++ > 0) *pLine += ',';
            AppendJsonString(*pLine, units, n);
            // Advances by the full byte count, not by n, since an entry may have bytes after its
            // terminating zero.
            offset = data + static_cast<long>(head.nBytes);
        }
        return plat::Status::Failed("the parser's record buffer does not hold the " + std::to_string(columns) +
                                    " columns it announced");
    }

    long m_nHandle = -1;
    Scsv_Buffer_tag m_buffer{};
};

// The title the file list dialog shows for fileNo.
std::string ListTitle(const OpSession& session, const CKW53iniRegOesPGMFILES& files, int fileNo, bool bExport) {
    // Applies to the export list alone; in an import list the same number goes through the
    // ordinary title lookup.
    if (bExport && fileNo == kDataIntegrationFileNo) return "Data integration format";
    char title[kTitleBuffer] = {};
    if (!files.GetValueFromFileNo(fileNo, title) || !*title) return "(no title: no program file of the model)";
    return LibText(session, title);
}

}  // namespace

OpResult DumpCsv(const OpSession&, const std::string& strPath, CsvRecordSink& sink) {
    OpResult result;
    const std::string& path = strPath;
    plat::FileStat st;
    // Only a folder is refused here. When Stat itself fails, the parser still tries the path and
    // supplies the reason.
    if (plat::CurrentFileSystem().Stat(path.c_str(), &st) == ERROR_SUCCESS && st.bDirectory) {
        result.Fail(path + ": is a folder");
        return result;
    }
    CsvParse parse;
    if (const plat::Status opened = parse.Open(path); !opened) {
        const std::string& why = opened.GetWhy();
        // Keeps the path from standing twice in the message when the reason already begins with
        // it.
        result.Fail(why.starts_with(path) ? why : path + ": " + why);
        return result;
    }
    sink.OnEncoding(parse.EncodingName());
    std::string line;
    bool bRecord = false;
    // Holds the status of the last Next after the loop, which stops both at the end and at a
    // failure. Only a failure is reported, and the records sent before it stay with the sink.
    plat::Status next;
    while ((next = parse.Next(&line, &bRecord)) && bRecord) sink.OnRecord(line);
    if (!next) result.Fail(path + ": " + next.GetWhy());
    return result;
}

CsvFilesResult OfferedCsvFiles(const OpSession& session, bool bImport, bool bOes) {
    CsvFilesResult result;
    StoreSide side;
    if (plat::Status s = LookUpSide(session, 0, bOes, &side); !s) {
        result.Fail(s.GetWhy());
        return result;
    }
    result.strSide = side.Name();
    result.strModel = side.model.szModelName;
    const char* model = side.model.szModelName;
    const int isOes = bOes ? 1 : 0;
    // Exactly one of exports and imports is filled, chosen by bImport, and the code below must use
    // the same flag to pick the one it dereferences.
    std::unique_ptr<CKW53iniRegOesFILE_EXPORT> exports;
    std::unique_ptr<CKW53iniRegOesFILE_IMPORT> imports;
    std::unique_ptr<CKW53iniRegOesPGMFILES> files;
    if (bOes) {
        files = std::make_unique<CKW53iniOesPGMFILES>(model, side.nStoreNo, isOes);
        if (bImport) imports = std::make_unique<CKW53iniOesFILE_IMPORT>(model, side.nStoreNo, isOes);
        else exports = std::make_unique<CKW53iniOesFILE_EXPORT>(model, side.nStoreNo, isOes);
    } else {
        files = std::make_unique<CKW53iniPGMFILES>(model, side.nStoreNo, isOes);
        if (bImport) imports = std::make_unique<CKW53iniFILE_IMPORT>(model, side.nStoreNo, isOes);
        else exports = std::make_unique<CKW53iniFILE_EXPORT>(model, side.nStoreNo, isOes);
    }
    // The cast gives both arms of the conditional a common type, the base class that has IsLoaded
    // and GetErrorText.
    const CKW53iniRegOesBase* list = bImport ? static_cast<const CKW53iniRegOesBase*>(imports.get()) : exports.get();
    for (const CKW53iniRegOesBase* reader : {list, static_cast<const CKW53iniRegOesBase*>(files.get())}) {
        if (!reader->IsLoaded()) {
            result.Fail(side.Name() + ": the definition of model " + model +
                        " cannot be read: " + LibText(session, reader->GetErrorText()));
            return result;
        }
    }
    // Set before the entries are read, so a bad entry still leaves the count and the titles found
    // so far in the failed result.
    result.bCounted = true;
    result.nCount = bImport ? imports->GetFileValueCount() : exports->GetValueCount();
    for (int i = 0; i < result.nCount; ++i) {
        int fileNo = 0;
        const int got = bImport ? imports->GetFileValueFromIndex(i, &fileNo) : exports->GetValueFromIndex(i, &fileNo);
        if (!got) {
            result.Fail(side.Name() + ": entry " + std::to_string(i + 1) + " of the list cannot be read");
            return result;
        }
        result.files.push_back(OfferedFile{fileNo, ListTitle(session, *files, fileNo, !bImport)});
    }
    return result;
}

}  // namespace kw53host::ops
