// CKW53cmnActiveStoreInfo: a snapshot of the active store, taken when the
// object is made: the store record, its register model and its order-entry
// model. It answers the register model's name and the three paths a
// program-file editor needs (definition file, MAINTE folder, DEFAULT
// folder) for either side. The snapshot is never refreshed.
//
// Callers may rely on:
// - Every lookup of the snapshot is checked: a store number of at least 1,
//   its record, the side's model. A side whose lookups failed has no name
//   (GetMachineIndent empty) and no paths: GetPathInfo returns 0 with the
//   three buffers empty, and GetErrorText says why.
// - GetPathInfo fills its buffers only with whole paths: on success all
//   three, on failure none (each buffer holds an empty text). Nothing is
//   created, MAINTE included.
// - No heap memory, no virtual operations; copies answer as the original.
#pragma once

#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "KW53crp/KW53crpExport.h"
#include "platform/cstring.h"

class KW53CRP_API CKW53cmnActiveStoreInfo {
public:
    CKW53cmnActiveStoreInfo();
    CKW53cmnActiveStoreInfo(const CKW53cmnActiveStoreInfo& other);
    CKW53cmnActiveStoreInfo& operator=(const CKW53cmnActiveStoreInfo& other);
    ~CKW53cmnActiveStoreInfo();

    // The register model's name; empty when the snapshot has none.
    CString GetMachineIndent() const;
    // The definition file, MAINTE folder and DEFAULT folder of the register
    // (orderEntry 0) or order-entry side into buffers of at least 261 bytes.
    int GetPathInfo(char* defFile, char* mainteFolder, char* defaultFolder, int orderEntry);

    // Our addition to the interface: why the snapshot or the last
    // GetPathInfo failed. Empty after a successful GetPathInfo.
    CString GetErrorText() const;

private:
    STORE_EDB m_Store;
    MODEL_EDB m_Model;
    MODEL_EDB m_OesModel;
    // Which parts of the snapshot were found, and why the others were not.
    bool m_bStore;
    bool m_bModel;
    bool m_bOesModel;
    CString m_strModelError;
    CString m_strOesModelError;
    CString m_strLastError;
};
