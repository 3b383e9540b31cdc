/*
 * Gathers output rows in memory and passes them in blocks to an atomic file, which takes its place
 * at the path only on commit. Open creates the private output record behind the void pointer,
 * WriteRecord and WriteBytes both go through Append, and Append calls Flush once a block is full.
 * Commit flushes the remainder before it commits the file. The first write failure is kept in that
 * record and ends the output, so later writes and Commit repeat its text until Open or Close
 * discards the record.
 */
#include "CTextFileWriter.h"

#include <string>

#include "frame/LibraryFrame.h"
#include "platform/atomicfile.h"
#include "platform/wholefile.h"

namespace {

// Records are gathered and written a block at a time: a large import
// writes a million short records.
constexpr std::size_t kBlock = 64 * 1024;

struct OUTPUT_FILE {
    OUTPUT_FILE(const char* pszPath, plat::Durability durability) : file(pszPath, durability), strPath(pszPath) {}

    plat::AtomicFile file;
    std::string strPath;
    std::string strBuffer;
    bool bFinished = false;  // a write failed, or Commit ran
    CString strFailure;      // what the first failed write met
};

// The header holds the record as a void pointer, so it must be cast back before delete, or the
// destructors of the file and strings would not run.
OUTPUT_FILE* Output(void* pFile) {
    return static_cast<OUTPUT_FILE*>(pFile);
}

CString SystemFailure(const char* pszKey, const std::string& strPath, DWORD dwError) {
    CString strText = LoadUiText(pszKey);
    if (!strText.IsEmpty()) strText += ' ';
    strText += (strPath + ": " + plat::DescribeError(dwError)).c_str();
    return strText;
}

}  // namespace

CTextFileWriter::CTextFileWriter() : m_pFile(nullptr) {}

CTextFileWriter::~CTextFileWriter() {
    Close();
}

plat::Status CTextFileWriter::Open(const char* path, plat::Durability durability) {
    // Runs before the path is checked, so even a call with an empty path abandons the output that
    // was open.
    Close();
    if (path == nullptr || path[0] == '\0') {
        return plat::Status::Failed(SystemFailure("CRDS_ERR_CANNOTOPEN", "", ERROR_INVALID_NAME));
    }
    try {
        m_pFile = new OUTPUT_FILE(path, durability);
    } catch (...) {
        return plat::Status::Failed(SystemFailure("CRDS_ERR_CANNOTOPEN", path, ERROR_NOT_ENOUGH_MEMORY));
    }
    const DWORD dwError = Output(m_pFile)->file.Begin(true);
    if (dwError != ERROR_SUCCESS) {
        Close();
        return plat::Status::Failed(SystemFailure("CRDS_ERR_CANNOTOPEN", path, dwError));
    }
    return {};
}

plat::Status CTextFileWriter::Flush() {
    OUTPUT_FILE* pOut = Output(m_pFile);
    if (pOut->strBuffer.empty()) return {};
    const DWORD dwError = pOut->file.Write(pOut->strBuffer.data(), pOut->strBuffer.size());
    // Emptied on failure too; Failed then bars further appends, so the lost bytes cannot leave a
    // gap in a committed file.
    pOut->strBuffer.clear();
    if (dwError == ERROR_SUCCESS) return {};
    return Failed(SystemFailure("CRDS_ERR_CANNOTWRITE", pOut->strPath, dwError));
}

plat::Status CTextFileWriter::Failed(const CString& strWhy) {
    OUTPUT_FILE* pOut = Output(m_pFile);
    pOut->bFinished = true;
    pOut->strFailure = strWhy;
    return plat::Status::Failed(strWhy);
}

plat::Status CTextFileWriter::Finished() const {
    const OUTPUT_FILE* pOut = Output(m_pFile);
    // A stored failure wins. Without one, the output was committed or none is open, and the
    // invalid handle error is reported.
    if (pOut && !pOut->strFailure.IsEmpty()) return plat::Status::Failed(pOut->strFailure);
    return plat::Status::Failed(SystemFailure("CRDS_ERR_CANNOTWRITE", pOut ? pOut->strPath : "", ERROR_INVALID_HANDLE));
}

plat::Status CTextFileWriter::Append(const char* pBytes, std::size_t nLength) {
    OUTPUT_FILE* pOut = Output(m_pFile);
    if (pOut == nullptr || pOut->bFinished) return Finished();
    try {
        pOut->strBuffer.append(pBytes, nLength);
    } catch (...) {
        return Failed(SystemFailure("CRDS_ERR_CANNOTWRITE", pOut->strPath, ERROR_NOT_ENOUGH_MEMORY));
    }
    // The buffer may pass the block size: 65,530 bytes plus a 10-byte row makes 65,540, and all of
    // it goes out in one write.
    return pOut->strBuffer.size() >= kBlock ? Flush() : plat::Status();
}

plat::Status CTextFileWriter::WriteRecord(const CStringArray& fields) {
    // The row of a program file: the first field bare, every further one
    // after a comma between quotation marks, nothing escaped.
    std::string strRow;
    const INT_PTR nFields = fields.GetSize();
    try {
        // Fields A, B and C give A,"B","C" and the line end; no fields give a bare line end.
        for (INT_PTR i = 0; i < nFields; ++i) {
            if (i > 0) strRow += ",\"";
            strRow += fields[i].str();
            if (i > 0) strRow += '"';
        }
        strRow += "\r\n";
    } catch (...) {
        if (m_pFile == nullptr) return Finished();
        return Failed(SystemFailure("CRDS_ERR_CANNOTWRITE", Output(m_pFile)->strPath, ERROR_NOT_ENOUGH_MEMORY));
    }
    return Append(strRow.data(), strRow.size());
}

plat::Status CTextFileWriter::WriteBytes(const char* pBytes, unsigned long nLength) {
    if (pBytes == nullptr && nLength != 0) {
        // Returns a failed status without calling the member Failed, so an open output stays
        // usable after this bad argument.
        return plat::Status::Failed(
            SystemFailure("CRDS_ERR_CANNOTWRITE", m_pFile ? Output(m_pFile)->strPath : "", ERROR_INVALID_PARAMETER));
    }
    if (nLength == 0) return m_pFile && !Output(m_pFile)->bFinished ? plat::Status() : Finished();
    return Append(pBytes, nLength);
}

plat::Status CTextFileWriter::Commit() {
    OUTPUT_FILE* pOut = Output(m_pFile);
    if (pOut == nullptr || pOut->bFinished) return Finished();
    if (plat::Status s = Flush(); !s) return s;
    // Set before the commit, so that whatever its result no later write is accepted.
    pOut->bFinished = true;
    const DWORD dwError = pOut->file.Commit();
    if (dwError == ERROR_SUCCESS) return {};
    return Failed(SystemFailure("CRDS_ERR_CANNOTWRITE", pOut->strPath, dwError));
}

void CTextFileWriter::Close() {
    // The atomic writer removes its temporary file unless Commit ran.
    delete Output(m_pFile);
    m_pFile = nullptr;
}
