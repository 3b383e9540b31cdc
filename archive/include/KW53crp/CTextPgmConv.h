// CTextPgmConv: converts the character fields of one program file at a time
// between the PC's Windows-1256 texts and the register's IBM 864 texts.
//
// Direction 0 (packing, PC to register) converts Windows-1256 to IBM 864 and
// formats the result into the register's presentation; direction 1
// (unpacking) formats the register's text and converts it back. The work is
// done by the code-page library "Zirvexpc.dll", loaded by EnterConvProc when
// bit 0 of the conversion flags is set. Bit 0 is the one switch: while it is
// set ConvCommFile converts; when the library is missing or incomplete it is
// cleared, and every ConvCommFile then fails instead of converting.
//
// Calling order: EnterConvProc, then per file StartConvProc, ConvCommFile,
// EndConvProc, and ExitConvProc after the last file. Records and fields are
// located from the file image and the file's Record_Information; a record or
// field that does not lie wholly inside the image is never touched.
//
// A text is never changed silently: a character one code page cannot hold,
// a converted text that would lose more than blanks to fit its field (a
// register's lam-alef ligature in a field with no blank to spare), or a zero
// byte in the file, fails the file. After a failure GetErrorText
// (our addition) names the program file, record, field and character, e.g.
// "FILE012P.TXT record 7 field 2: U+0625 ARABIC LETTER ALEF WITH HAMZA BELOW
// cannot be written in IBM 864".
#pragma once

#include "KW53crp/KW53crpExport.h"
#include "platform/atomicfile.h"
#include "platform/cobject.h"
#include "platform/cstring.h"
#include "platform/status.h"

struct Record_Information;

class KW53CRP_API CTextPgmConv : public CObject {
public:
    typedef int (*PFN_CONVERT)(const char* in, char* out, int* outLength);
    typedef int (*PFN_FORMAT)(const char* in, char* out, int mode);
    typedef void (*PFN_SETREVSPACEFLAG)(int flag);
    typedef int (*PFN_FINDREFUSEDCHAR)(const char* in, int direction, int* offset, int* codePoint, char* name,
                                       int nameSize);

    // Size of the library's work buffers; a character field of 514 bytes or
    // more does not fit them and is refused.
    static constexpr int kWorkBufferSize = 516;

    CTextPgmConv();
    ~CTextPgmConv() override;

    void EnterConvProc(unsigned long flags, int direction);
    void StartConvProc(CString srcPath, CString dstPath);
    // 1 when the source was converted into the target; 0 when conversion is
    // off, a file cannot be read or written, or the library fails.
    int ConvCommFile(Record_Information* definition);
    // Our addition: converts the size bytes at data (a whole program file,
    // zero-terminated at data[size]) in place as ConvCommFile converts the
    // source file, and writes nothing: for an archive that holds the file
    // in memory. StartConvProc names the file for the reports.
    int ConvCommImage(Record_Information* definition, char* data, int size);
    void EndConvProc();
    void ExitConvProc();

    // Why the last EnterConvProc or ConvCommFile failed (empty when it did
    // not), in words for the user.
    const CString& GetErrorText() const { return m_strLastError; }

    // Reads the whole file into a new zero-filled buffer of size + 2 bytes,
    // which the caller frees with delete[]. 1 when every byte was read.
    int GetTxtPgmFileData(CString path, char** data, int* size);
    // Replaces the file with size bytes of data. 1 on success; the old file
    // stays whole when writing fails.
    int SetTxtPgmFileData(CString path, char* data, int size);
    // Locates the records (first record line, its length, the number width,
    // the count) and the field positions in a zero-terminated image.
    int GetConvFldInfo(Record_Information* definition, char* text, int size);
    // Converts every character field of every record of the image in place.
    // A record that the zero terminator cuts short fails the image.
    int ConvData(Record_Information* definition, char* text);

    CString m_strSrcPath;
    CString m_strDstPath;
    unsigned long m_dwConvFlags;
    PFN_CONVERT m_pfnConvert;
    PFN_FORMAT m_pfnFormat;
    PFN_SETREVSPACEFLAG m_pfnSetRevSpaceFlag;
    int m_nDirection;
    HMODULE m_hConvLib;

private:
    void AdjustArabic(unsigned char* text, int width, int* length);
    // Whether a file can be converted at all.
    plat::Status CanConvert(const Record_Information* definition);
    // The conversion of an image in place, as both forms make it.
    plat::Status ConvImage(Record_Information* definition, char* data, int size);
    // The converted fields of one record through the two work buffers a and
    // b (kWorkBufferSize bytes each); failed with the reason. A field text
    // met before in the image takes the bytes it gave then from
    // pConverted (when given), which keeps what each new text gives.
    struct SConverted;
    plat::Status ConvRecord(Record_Information* definition, char* record, char* a, char* b,
                            SConverted* pConverted = nullptr);
    // One character field of a record, converted in place.
    plat::Status ConvField(Record_Information* definition, char* record, int nIndex, char* a, char* b);
    // ConvData's work: every record of the image.
    plat::Status ConvRecords(Record_Information* definition, char* text);
    // The converted image to the target: as SetTxtPgmFileData when
    // unpacking; when packing the target is an intermediate copy, written
    // as a work file (not flushed).
    plat::Status WriteTarget(char* data, int size);
    // size bytes of data as the file at path, in one step.
    plat::Status WriteImage(const CString& path, const char* data, int size, plat::Durability durability);
    // Notes why the file fails, for GetErrorText, and gives 0.
    int Fail(const CString& strWhy);
    // "FILE012P.TXT record 7 field 2: " for a failure in that field.
    CString Where(const char* record, int nRecordNoWidth, int nField) const;
    // What the library said about a text it refused.
    CString Refusal(const char* text, int nCode, bool bFormat) const;
    // The program file's name for reports: the source when packing, the
    // target when unpacking (the source is then the intermediate copy).
    CString ProgramFileName() const;

    PFN_FINDREFUSEDCHAR m_pfnFindRefusedChar;
    CString m_strLastError;
    CString m_strLibraryError;  // why EnterConvProc switched conversion off
};
