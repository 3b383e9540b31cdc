/*
 * Supplies a base for archives whose construction, copying and assignment ignore their arguments.
 */
#include "KW53csv/CKW53csvArchiveBase.h"

CKW53csvArchiveBase::CKW53csvArchiveBase() = default;

CKW53csvArchiveBase::CKW53csvArchiveBase(const char* /*pszDefFile*/, const char* /*pszFolder*/) {}

CKW53csvArchiveBase::CKW53csvArchiveBase(const CKW53csvArchiveBase& /*other*/) {}

CKW53csvArchiveBase& CKW53csvArchiveBase::operator=(const CKW53csvArchiveBase& /*other*/) {
    return *this;
}

CKW53csvArchiveBase::~CKW53csvArchiveBase() = default;

// Leaves by a throw, not by a result of 0, so callers need a catch.
int CKW53csvArchiveBase::PackBinFile(const char* /*binFile*/, const char* /*text*/, int /*fileNo*/) {
    throw kPackBinFileRefusal;
}
