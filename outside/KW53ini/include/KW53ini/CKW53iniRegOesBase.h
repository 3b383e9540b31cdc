// CKW53iniRegOesBase: what every definition reader has in common.
//
// A reader is made per call on one model and side: either from the model
// name, store number and side (the definition file is found through
// CKW53iniReg; the store's remembered folders belong to this form), or from
// the path of a definition file and the side. The constructor reads the
// whole file; a reader whose file is missing or faulty answers every query
// with 0, an empty text or a count of 0, and GetErrorText says why (the file
// and, where there is one, the line). No reader throws.
#pragma once

#include <string>

#include "KW53ini/CKW53iniDefinition.h"
#include "KW53ini/KW53iniExport.h"

class KW53INI_API CKW53iniRegOesBase {
public:
    virtual ~CKW53iniRegOesBase();

    // 1 when the definition file was read and is sound.
    int IsLoaded() const { return m_Definition.IsLoaded() ? 1 : 0; }
    // Why the last failure happened; empty while nothing failed.
    const char* GetErrorText() const { return m_strError.c_str(); }
    // The definition file this reader was made on (empty when none was found).
    const char* GetDefinitionFilePath() const { return m_Definition.GetPath().c_str(); }
    const CKW53iniDefinition& GetDefinition() const { return m_Definition; }

protected:
    CKW53iniRegOesBase(const char* pszModelName, int nStoreNo, int isOes);
    CKW53iniRegOesBase(const char* pszDefinitionFile, int isOes);
    CKW53iniRegOesBase(const CKW53iniRegOesBase&) = default;
    CKW53iniRegOesBase& operator=(const CKW53iniRegOesBase&) = default;

    // The loaded definition, or null (and the reason noted) when there is none.
    const CKW53iniDefinition* Def() const { return m_Definition.IsLoaded() ? &m_Definition : nullptr; }
    CKW53iniDefinition& MutableDef() { return m_Definition; }

    // The remembered folder under key in the store's user data file into a
    // buffer of 261 bytes; an empty text when there is none. 1 when a folder
    // was found.
    int ReadStoreFolder(const char* pszKey, char* pszFolder);
    // Stores the folder under key in the store's user data file, replacing
    // the file in one step. 1 on success, and then ReadStoreFolder gives the
    // folder back. A user data file the reader refuses (a line that is no
    // setting, a zero byte, a line too long) is repaired on the way: exactly
    // the lines the reader refuses are dropped, every setting it reads stays.
    // 0, with the file left as it is, when the file cannot be read at all
    // (too large, no permission, not a regular file) or not be written.
    int WriteStoreFolder(const char* pszKey, const char* pszFolder);

    void NoteError(const std::string& strError) { m_strError = strError; }

private:
    int ReadStoreFolderFile(const char* pszKey, char* pszFolder);
    int WriteStoreFolderFile(const char* pszKey, const char* pszFolder);
    // The store's user data file (USERDATA.INI of the side's folder); false
    // when this reader has no store.
    bool GetUserDataFilePath(std::string* pPath);

    CKW53iniDefinition m_Definition;
    std::string m_strError;
    int m_nStoreNo = -1;
    int m_bOes = 0;
};
