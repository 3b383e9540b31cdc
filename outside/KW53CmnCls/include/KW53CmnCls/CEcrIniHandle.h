// CEcrIniHandle: finds program items of one side of one store.
//
// A handle is pointed at a model's definition file (SetIniFilePath), the
// store's MAINTE folder (current values) and the model's DEFAULT folder
// (default values). GetPGMItemFindData answers from the definition file
// alone; the program files are read when a value is read or written
// (CPgmHandle). Copies share the loaded definition and point at the same
// files. Nothing here throws.
#pragma once

#include <memory>

#include "KW53CmnCls/KW53CmnClsExport.h"
#include "KW53CmnCls/PgmItemTypes.h"
#include "platform/cstring.h"
#include "platform/wintypes.h"

class CKW53iniDefinition;

class KW53CMNCLS_API CEcrIniHandle {
public:
    CEcrIniHandle();
    CEcrIniHandle(const CEcrIniHandle& other);
    CEcrIniHandle& operator=(const CEcrIniHandle& other);
    virtual ~CEcrIniHandle();

    // Reads the definition file. Non-zero when it can be used; 0 (and
    // GetErrorText) when it is missing or faulty, and then no item locates.
    int SetIniFilePath(CString definitionFile);
    // Items are read from and written to the program files in folder.
    void SetPgmFilePath(CString folder);
    // Default values are read from the program files in folder.
    void SetDefaultPgmFilePath(CString folder);

    // Fills locator for item itemNo of program file fileNo (the last argument
    // is not used). Returns 0 when there is no usable definition file or the
    // numbers are below 1: the item cannot be located. Otherwise 1: the
    // locator names where the value sits, or, when the model's definition has
    // no such item, its nFound is -1.
    int GetPGMItemFindData(tagPGMITEMFINDDATA& locator, int fileNo, int itemNo, int mode);

    // Our own addition for the value lists of radio settings: the values the
    // definition gives for the item, up to maxCount of them; 0 when it gives
    // none (the caller keeps its own list).
    int GetPGMItemValueList(int fileNo, int itemNo, DWORD* values, int maxCount) const;

    const CString& GetIniFilePath() const { return m_strIniFilePath; }
    const CString& GetPgmFilePath() const { return m_strPgmFilePath; }
    const CString& GetDefaultPgmFilePath() const { return m_strDefaultPgmFilePath; }
    // Why the last call that failed did so; empty before any failure.
    const char* GetErrorText() const { return m_strError; }

protected:
    std::shared_ptr<const CKW53iniDefinition> m_pDefinition;
    CString m_strIniFilePath;
    CString m_strPgmFilePath;
    CString m_strDefaultPgmFilePath;
    CString m_strError;
};
