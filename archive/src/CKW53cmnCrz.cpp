#include "KW53crp/CKW53cmnCrz.h"

#include "ActiveStoreLookup.h"
#include "CMainteSwap.h"
#include "frame/Guarded.h"
#include "CStoreLock.h"
#include "KW53crp/CKW53crpArchive.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "platform/boundedcopy.h"
#include "platform/shellpath.h"

CKW53cmnCrz::CKW53cmnCrz() : m_nStoreNo(0), m_Store{}, m_Model{} { m_ModelDb.InitMemberVariable(); }

CKW53cmnCrz::CKW53cmnCrz(const CKW53cmnCrz& other) = default;
CKW53cmnCrz& CKW53cmnCrz::operator=(const CKW53cmnCrz& other) = default;
CKW53cmnCrz::~CKW53cmnCrz() = default;

int CKW53cmnCrz::SaveCrzFile(const char* crzFile, int firstRecord, int lastRecord) {
    // No exception leaves the operation: a failed allocation is a failure.
    return kw53frame::Guarded(m_strLastError, [&]() -> int {
        m_strLastError.Empty();
        if (!crzFile || crzFile[0] == '\0') {
            m_strLastError = "no CRZ file given";
            return 0;
        }
        // The archive keeps the path in a buffer of 261 bytes: a longer one
        // would name another file once cut.
        if (!kw53crp::FitsPathBuffer(crzFile)) {
            m_strLastError = CString("the path is longer than 260 characters: ") + crzFile;
            return 0;
        }
        char szDefFile[CKW53crpArchive::kPathSize] = {};
        char szMainte[CKW53crpArchive::kPathSize] = {};
        plat::Status s = kw53crp::FindActiveStore(&m_nStoreNo, &m_Store);
        if (s) s = kw53crp::FindModel(m_ModelDb, m_Store, 0, &m_Model);
        if (s) s = kw53crp::FindDefinitionFile(m_Model, m_nStoreNo, 0, szDefFile);
        if (s) {
            CKW53txtPgmFile side(m_nStoreNo);
            s = kw53crp::FindMainteFolder(side, szMainte);
        }
        CStoreLock lock;
        // The store's lock, as for every archive operation of the store: an open
        // that swaps MAINTE meanwhile would leave a pack of two sets. A swap that
        // a stopped process left half done is finished first.
        if (s) s = lock.LockMainte(m_nStoreNo, szMainte);
        if (!s) {
            m_strLastError = s.GetWhyText();
            return 0;
        }

        CKW53crpArchive archive(szDefFile, szMainte, 0);
        if (archive.PackCrzFile(crzFile, m_Model.szModelName, firstRecord, lastRecord) != 1) {
            m_strLastError = archive.GetErrorText();
            if (m_strLastError.IsEmpty()) m_strLastError = CString("the CRZ file could not be written: ") + crzFile;
            return 0;
        }
        return 1;
    });
}

CString CKW53cmnCrz::GetErrorText() const { return m_strLastError; }
