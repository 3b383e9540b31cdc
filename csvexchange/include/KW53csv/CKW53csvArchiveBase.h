// CKW53csvArchiveBase: the archive as the CSV import sees it.
//
// The archive library derives its archive class from this one and overrides
// PackBinFile, so that an import can convert a freshly imported program file
// to binary form as a check without this library depending on the archive
// library. The base itself does no work: calling PackBinFile on a plain base
// object is a misuse and raises the text kPackBinFileRefusal (a const char*).
#pragma once

#include "KW53csv/KW53csvExport.h"

class KW53CSV_API CKW53csvArchiveBase {
public:
    static constexpr const char* kPackBinFileRefusal =
        "You must not use this function. Please use KW53crpArchive Class.";

    CKW53csvArchiveBase();
    // The two texts are not used; derived archives take their paths here.
    CKW53csvArchiveBase(const char* pszDefFile, const char* pszFolder);
    CKW53csvArchiveBase(const CKW53csvArchiveBase& other);
    // Copies nothing: the base has no state.
    CKW53csvArchiveBase& operator=(const CKW53csvArchiveBase& other);
    virtual ~CKW53csvArchiveBase();

    // Converts the program file text of file number fileNo into binFile.
    // Derived classes answer; the base throws kPackBinFileRefusal.
    virtual int PackBinFile(const char* binFile, const char* text, int fileNo);
};
