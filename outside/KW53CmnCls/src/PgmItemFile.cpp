#include "PgmItemFile.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "platform/atomicfile.h"
#include "platform/boundedcopy.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"

namespace kw53cmn {

namespace {

// No program file comes near this; a wrong path must not load a huge file.
constexpr std::size_t kMaxProgramFile = 64u << 20;

// Whether text holds part at pos; false for a pos past the end.
bool HoldsAt(std::string_view text, std::size_t pos, std::string_view part) {
    return pos <= text.size() && text.substr(pos).starts_with(part);
}

// The record number width of a line that starts a record: as the program
// file reader decides it, "000001" before "00001" before "0001".
int RecordNumberWidth(const std::string& image, std::size_t pos) {
    if (HoldsAt(image, pos, "000001")) return 6;
    if (HoldsAt(image, pos, "00001")) return 5;
    if (HoldsAt(image, pos, "0001")) return 4;
    return 0;
}

}  // namespace

plat::Status CPgmItemFile::Read(const char* pszFolder, int nFileNo) {
    char szPath[KW53_PATH_BUFFER] = {};
    char szName[32] = {};
    std::snprintf(szName, sizeof szName, "FILE%03dP.TXT", nFileNo);
    if (pszFolder == nullptr || pszFolder[0] == '\0') {
        return plat::Status::Failed("no program file folder is set");
    }
    if (!plat::CopyRefusing(szPath, pszFolder)) {
        return plat::Status::Failed("the program file folder is too long");
    }
    if (PeltAddPath(szPath, szName) != 1) {
        return plat::Status::Failed(std::string(pszFolder) + ": the program file path is too long");
    }
    m_strPath = szPath;
    m_strImage.clear();

    std::string image;
    const DWORD dwErr = plat::ReadWholeFile(szPath, &image, kMaxProgramFile);
    if (dwErr == ERROR_FILE_TOO_LARGE) {
        return plat::Status::Failed(m_strPath + ": too large for a program file");
    }
    if (dwErr != ERROR_SUCCESS) {
        const bool bOpen = dwErr == ERROR_FILE_NOT_FOUND || dwErr == ERROR_PATH_NOT_FOUND ||
                           dwErr == ERROR_ACCESS_DENIED || dwErr == ERROR_BAD_FILE_TYPE ||
                           dwErr == ERROR_SHARING_VIOLATION;
        return plat::Status::Failed(m_strPath + (bOpen ? ": cannot open it: " : ": ") + plat::DescribeError(dwErr));
    }
    m_strImage = std::move(image);
    return {};
}

plat::Status CPgmItemFile::Locate(const CKW53iniDefinition::FileDef& file, const CKW53iniDefinition::ItemDef& item,
                                  std::size_t* pPos, std::size_t* pLength) const {
    const std::string& image = m_strImage;
    // The first record line: the first line that starts with record number 1.
    std::size_t data = 0;
    int nWidth = 0;
    while (data < image.size()) {
        nWidth = RecordNumberWidth(image, data);
        if (nWidth != 0) break;
        const std::size_t eol = image.find("\r\n", data);
        if (eol == std::string::npos) {
            data = image.size();
            break;
        }
        data = eol + 2;
    }
    if (nWidth == 0) {
        return plat::Status::Failed(m_strPath + ": no record line");
    }
    const std::size_t eol = image.find("\r\n", data);
    const std::size_t nRecordLength = eol == std::string::npos ? 0 : eol - data + 2;
    const std::size_t nExpected = static_cast<std::size_t>(file.GetRecordLength(nWidth));
    if (nRecordLength != nExpected) {
        return plat::Status::Failed(m_strPath + ": its record lines are " + std::to_string(nRecordLength) +
                                    " bytes long, the definition makes them " + std::to_string(nExpected));
    }

    const std::size_t nIndex = static_cast<std::size_t>(item.nRecordNo) - 1;
    const std::size_t start = data + nIndex * nRecordLength;
    if (item.nRecordNo < 1 || start + nRecordLength > image.size()) {
        return plat::Status::Failed(m_strPath + ": record " + std::to_string(item.nRecordNo) + " is missing");
    }
    char szNumber[16] = {};
    std::snprintf(szNumber, sizeof szNumber, "%0*d", nWidth, item.nRecordNo);
    if (std::strlen(szNumber) != static_cast<std::size_t>(nWidth) || !HoldsAt(image, start, szNumber) ||
        !HoldsAt(image, start + nRecordLength - 2, "\r\n")) {
        return plat::Status::Failed(m_strPath + ": record " + std::to_string(item.nRecordNo) +
                                    " is not where fixed-length lines put it");
    }

    std::size_t k = 0;
    while (k < file.fields.size() && file.fields[k].nFieldNo != item.nFieldNo) ++k;
    if (k == file.fields.size()) {
        return plat::Status::Failed(m_strPath + ": field " + std::to_string(item.nFieldNo) +
                                    " is not a field of the file");
    }
    const CKW53iniDefinition::FieldDef& field = file.fields[k];
    const std::size_t column = static_cast<std::size_t>(file.GetFieldColumn(k, nWidth));
    const std::size_t lineWidth = static_cast<std::size_t>(field.GetLineWidth());
    if (image[start + column - 1] != '"' || image[start + column + lineWidth] != '"') {
        return plat::Status::Failed(m_strPath + ": record " + std::to_string(item.nRecordNo) + " has no quoted field " +
                                    std::to_string(item.nFieldNo) + " at column " + std::to_string(column));
    }
    const std::size_t unit = field.nKind == CKW53iniDefinition::FIELD_CHAR ? 1 : 2;
    *pPos = start + column + unit * static_cast<std::size_t>(item.nOffset);
    *pLength = unit * static_cast<std::size_t>(item.nLength);
    // The definition keeps offset and length inside the field; stay safe anyway.
    if (*pPos + *pLength > start + column + lineWidth) {
        return plat::Status::Failed(m_strPath + ": the item reaches past its field");
    }
    return {};
}

plat::Status CPgmItemFile::Write() const {
    const DWORD dwError = plat::AtomicWriteFile(m_strPath.c_str(), m_strImage.data(), m_strImage.size());
    if (dwError != ERROR_SUCCESS) {
        return plat::Status::Failed(m_strPath + ": cannot write it: " + plat::DescribeError(dwError) +
                                    "; it is unchanged");
    }
    return {};
}

}  // namespace kw53cmn
