/*
 * Decides whether one program file may be read over another of a store's side, and reads the
 * layout of a single file. The check goes from cheap to costly: the side is looked up, its model
 * must define the file number, both files must pass ReadProgramFile, and then the library's
 * DiffPgmFile gives the verdict. Each step needs the one before it, and a failed step ends the
 * check with its reason in the result. The library's verdict is a bare yes or no, so the reason
 * for a refusal is worked out afterwards from the file sizes and the side's file definitions.
 */
#include "ops/CheckOps.h"

#include <memory>
#include <utility>

#include "HostStore.h"
#include "HostText.h"
#include "PgmFileCheck.h"
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"

namespace kw53host::ops {
namespace {

// The file must have been read before, since the text is built from its buffer and size. Without a
// line end, find gives npos and the whole text counts as the first line.
std::string FirstLine(const CKW53txtPgmFileRW& file) {
    const std::string text(file.m_pBuffer, file.m_nFileSize);
    return text.substr(0, text.find("\r\n"));
}

// Why the library refused: the one refusal it makes is a data file whose
// store file is smaller than the file to read.
std::string WhyRefused(const StoreSide& side, int fileNo, const CKW53txtPgmFileRW& first,
                       const CKW53txtPgmFileRW& second) {
    std::unique_ptr<CKW53iniRegOesFILEINF> inf;
    // The definitions come from the class that belongs to the side, with 1 as the last argument
    // for order entry and 0 for the register.
    if (side.bOes) inf = std::make_unique<CKW53iniOesFILEINF>(side.model.szModelName, side.nStoreNo, 1);
    else inf = std::make_unique<CKW53iniFILEINF>(side.model.szModelName, side.nStoreNo, 0);
    // The same condition is tested again here to explain the refusal: a data file of 1000 bytes in
    // the store and 1200 bytes to read gives the text with both sizes. If it does not hold, the
    // general text below is used and no cause is claimed.
    if (inf->IsDataFile(fileNo) == 1 && first.m_nFileSize < second.m_nFileSize) {
        return "file " + std::to_string(fileNo) + " is a data file, and the file to read is larger (" +
               std::to_string(second.m_nFileSize) + " bytes) than the store's (" + std::to_string(first.m_nFileSize) +
               " bytes)";
    }
    return "the compare check refused it";
}

// False (with the failure told) when the model has no program file fileNo.
bool ModelHasFile(const OpSession& session, const StoreSide& side, int fileNo, OpResult* pResult) {
    std::unique_ptr<CKW53iniRegOesPGMFILES> list;
    if (side.bOes) list = std::make_unique<CKW53iniOesPGMFILES>(side.model.szModelName, side.nStoreNo, 1);
    else list = std::make_unique<CKW53iniPGMFILES>(side.model.szModelName, side.nStoreNo, 0);
    const std::string model(side.model.szModelName);
    // A definition that cannot be read is told apart from one that lacks the file; otherwise a
    // damaged installation would look like a wrong file number.
    if (!list->IsLoaded()) {
        pResult->Fail(side.Name() + ": the definition of model " + model +
                      " cannot be read: " + LibText(session, list->GetErrorText()));
        return false;
    }
    // GetValueFromFileNo needs a buffer for the title, but only its return value counts here.
    char title[257] = {};
    if (list->GetValueFromFileNo(fileNo, title)) return true;
    pResult->Fail(side.Name() + ": model " + model + " has no program file " + std::to_string(fileNo));
    return false;
}

}  // namespace

std::string ReadOver(const std::string& strSecond, const std::string& strFirst, bool bMay) {
    return strSecond + (bMay ? " may" : " may not") + " be read over " + strFirst;
}

ReadOverResult CheckReadOver(const OpSession& session, const ReadOverRequest& request) {
    ReadOverResult result;
    const int fileNo = request.nFileNo;
    // These are copies because DiffPgmFile is handed data() of both strings, and that is writable
    // only for a string that is not const.
    std::string first = request.strFirst;
    std::string second = request.strSecond;
    StoreSide side;
    if (plat::Status s = LookUpSide(session, request.nStoreNo, request.bOes, &side); !s) {
        result.Fail(s.GetWhy());
        return result;
    }
    if (!ModelHasFile(session, side, fileNo, &result)) return result;

    // Both must be program files, by the verdict pgm info gives.
    CKW53txtPgmFileRW firstFile(first.c_str());
    CKW53txtPgmFileRW secondFile(second.c_str());
    // Both files are read before the result is tested, so two bad files give two failures in one
    // run.
    for (auto [path, file] : {std::pair{&first, &firstFile}, std::pair{&second, &secondFile}}) {
        if (plat::Status s = ReadProgramFile(*path, *file); !s) result.Fail(*path + ": " + s.GetWhy());
    }
    if (!result.Ok()) return result;

    // Upper and lower case count as equal. The flag is set before the library check and is no
    // failure by itself, so a caller finds it in the result whether the check passes or refuses.
    result.bHeadersDiffer = CString(FirstLine(firstFile).c_str()).CompareNoCase(FirstLine(secondFile).c_str()) != 0;
    SideLocation location(side, true);
    if (!location.Get().DiffPgmFile(fileNo, first.data(), second.data(), "kw53")) {
        result.Fail(ReadOver(second, first, false) + ": " + WhyRefused(side, fileNo, firstFile, secondFile));
    }
    return result;
}

PgmFileLayout PgmFileInfo(const OpSession&, const std::string& strPath) {
    PgmFileLayout layout;
    CKW53txtPgmFileRW file(strPath.c_str());
    // The numbers are copied only after a successful read; on failure they stay 0, and the caller
    // has to go by Ok.
    if (plat::Status s = ReadProgramFile(strPath, file); !s) {
        layout.Fail(strPath + ": " + s.GetWhy());
        return layout;
    }
    layout.nFileSize = file.m_nFileSize;
    layout.nPreambleLines = file.m_nPreambleLines;
    layout.nDataOffset = file.m_nDataOffset;
    layout.nRecordLength = file.m_nRecordLength;
    layout.nRecordCount = file.m_nRecordCount;
    layout.nFieldCount = file.m_nFieldCount;
    layout.nNumberWidth = file.m_nNumberWidth;
    return layout;
}

}  // namespace kw53host::ops
