// CKW53cmnCrz: saves the active store's register programming data as a CRZ
// file: every program file of the model's archive list, with program file 4
// limited to a range of records.
//
// Callers may rely on:
// - SaveCrzFile returns 1 only when the CRZ file holds the complete pack; 0
//   otherwise, and GetErrorText says why in words for the user. No dialog
//   is shown, no extension is added, no exception leaves it.
// - It works on one checked store: the active store (a number of at least
//   1) whose record, register model, definition file and MAINTE folder were
//   all found; otherwise it packs nothing and returns 0.
// - It holds the store's lock for its length, as every archive operation
//   of the store does: while another holds it, it returns 0 ("store N is in
//   use by another kw53").
// - A CRZ path longer than 260 characters is refused, never cut; a failed
//   save leaves an old file of that path whole (the archive replaces it in
//   one step).
#pragma once

#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "KW53crp/KW53crpExport.h"
#include "platform/cstring.h"

class KW53CRP_API CKW53cmnCrz {
public:
    CKW53cmnCrz();
    CKW53cmnCrz(const CKW53cmnCrz& other);
    CKW53cmnCrz& operator=(const CKW53cmnCrz& other);
    ~CKW53cmnCrz();

    // Packs the store's program files into crzFile (a full path), file 4
    // with records firstRecord..lastRecord only; a range with a bound below
    // 1 gives file 4 with its header and file lines alone.
    int SaveCrzFile(const char* crzFile, int firstRecord, int lastRecord);

    // Our addition to the interface: why the last SaveCrzFile failed (the
    // store lookup, the path, or what the archive said). Empty after a
    // success; copied with the object.
    CString GetErrorText() const;

private:
    int m_nStoreNo;
    CKW53edbModel m_ModelDb;
    STORE_EDB m_Store;
    MODEL_EDB m_Model;
    CString m_strLastError;
};
