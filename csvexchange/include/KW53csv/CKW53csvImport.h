// CKW53csvImport: brings one CSV file back into one program file of a store.
//
// The CSV file is rewritten into the row form of a program file in a
// temporary file, checked against the model's record layout, and merged
// through CKW53txtImport (range dialog, backup, restore). With an archive
// attached, the imported program file is then converted to binary form as
// a check and the import is undone when that fails.
//
// Callers may rely on:
// - 1 only when the program file was imported (and converted, with an
//   archive); 0 on a cancel or a failure. After any 0 the program file is
//   byte for byte as before and no backup or temporary file is left; the
//   one exception, when the backup cannot even be renamed back, keeps the
//   backup and says so.
// - The user's CSV file is never written; it is refused when it is the
//   program file or its backup.
// - Nothing is merged unless every data record fits the record layout: the
//   record number counting up from 1, within the target's record count
//   unless it is a data file, then every field (or, for a file that is not
//   a data file, the base fields alone), each value its field's width; a
//   data field holds upper-case hexadecimal digits, no value a comma, a
//   double quotation mark or a line break. A value a spreadsheet shortened
//   is filled up where that is unambiguous (digits alone with zeros on the
//   left, a text with blanks on the right); rows without a value are
//   skipped, and rows of one value after the last record (an END line, a
//   Ctrl-Z) are carried as the program file's rest. A preamble line that
//   names another model or file refuses the CSV file. A file number the
//   model does not offer for import is refused before any dialog; a CSV
//   file without records is refused.
// - A data file keeps its own preamble lines in front of the new records; a
//   data file that holds nothing but them takes its records from the CSV
//   file with the definition's layout.
// - Every failure is shown in one message box (through the UI driver) and
//   GetErrorText says why: the CSV line, the field, what was wrong; for
//   several refused records one summary per kind of fault (how many lines,
//   the first of them).
// - With an error list attached (SetErrDataInfo), each kind of fault of
//   the records the import cannot take is added to it as one error entry
//   (text1 "N lines:", text2 the fault and its first line and field, data
//   the first value).
// - The temporary files (SEC: the converted records, SEB: the binary
//   check) have names of their own and are removed on every path.
#pragma once

#include <cstdint>
#include <utility>

#include "KW53brc/MODEL_EDB.h"
#include "KW53csv/KW53csvExport.h"
#include "KW53txt/PgmFileDigest.h"
#include "platform/cstring.h"
#include "platform/status.h"

class CKW53csvArchiveBase;
class CErrDataInfo;
class CCsvImportLayout;
class CKW53txtImport;

class KW53CSV_API CKW53csvImport {
public:
    // Target: the active store's MAINTE file; fileNo -1 lets the user pick.
    CKW53csvImport(int fileNo = -1, int isOes = 0);
    // Target store storeNo. path is kept for the interface; the target is
    // always that store's MAINTE file.
    CKW53csvImport(int fileNo, int storeNo, const char* path, int isOes);

    // Not owned; must stay alive while ImportExecute runs.
    void SetArchiveBase(CKW53csvArchiveBase* archive);
    // Our addition: the same, with the function that tells why the
    // archive's PackBinFile gave 0 (the archive library's own words), so the
    // message and GetErrorText can say it. pfnError may be null.
    typedef CString (*PFN_ARCHIVEERROR)(CKW53csvArchiveBase* archive);
    void SetArchiveBase(CKW53csvArchiveBase* archive, PFN_ARCHIVEERROR pfnError);
    // Our addition: where the records that cannot be taken are listed; not
    // owned, may be null.
    void SetErrDataInfo(CErrDataInfo* errors);

    int ImportExecute();

    // Our addition: why the last ImportExecute gave 0; empty for a cancel.
    const CString& GetErrorText() const;
    int GetFileNo() const { return m_nFileNo; }
    // Our addition: what the last ImportExecute read of the program file
    // before it changed anything, and (after a 1) what it left there, so a
    // caller tells the records that changed without reading the file; the
    // object holds them no longer.
    TARGET_DIGESTS TakeTargetDigests() { return std::move(m_digests); }

private:
    std::int32_t m_nFileNo;
    std::int32_t m_nStoreNo;
    std::int32_t m_nModelNo;
    char m_szMaintePath[261];
    MODEL_EDB m_Model;
    CKW53csvArchiveBase* m_pArchiveBase;
    std::int32_t m_bOes;
    CErrDataInfo* m_pErrors = nullptr;
    CString m_strError;
    PFN_ARCHIVEERROR m_pfnArchiveError = nullptr;
    TARGET_DIGESTS m_digests;

    // The CSV file the user picks into a 261-byte buffer; empty for a cancel.
    plat::Status SelectSourceFile(char* path);
    // Also checks every record against layout; on a failure *ppszKey is
    // the message's key, and the file at outPath is left for its owner to
    // remove.
    plat::Status ConvertCsvFile(CString csvPath, CString outPath, CCsvImportLayout& layout, const char** ppszKey);

    // The order of the steps of ImportExecute; it shows each failure once.
    int Run();
    plat::Status LoadStoreModel();
    // False for a cancel.
    bool PickFileNo();
    // On a failure *ppszKey is the message's key.
    plat::Status CheckImportable(const char** ppszKey);
    plat::Status BuildMaintePath();
    plat::Status CheckSourceFile(const char* pszCsv);
    // Whether the file is a data file of the model, into *pbDataFile.
    plat::Status IsDataFile(int* pbDataFile);
    plat::Status CheckBinary();
    // Why the merge of the converted records failed, in terms of the CSV file.
    CString MergeFailure(const CKW53txtImport& import, const CCsvImportLayout& layout, const char* pszCsv,
                         const char* pszConverted) const;
    // Where in the CSV file the record that the binary check refused came
    // from (" (record 3 is PATH line 6 field 4)"); empty when the reason
    // names no record of it.
    static CString CsvPlaceOfRecord(const CString& strWhy, const CCsvImportLayout& layout, const char* pszCsv);
    // Shows a failure (the key's text, then the reason on a line of its
    // own), keeps the reason for GetErrorText and gives 0.
    int Fail(const char* pszKey, const CString& strWhy);
    // The same in the framework's box, for the conversion of the CSV file.
    int FailConversion(const char* pszKey, const CString& strWhy);
};
