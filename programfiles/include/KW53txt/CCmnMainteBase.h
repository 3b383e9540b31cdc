// CCmnMainteBase: what the host's maintenance screens start from.
//
// For one store it finds out which sides the store has (a register model, an
// order-entry model) and prepares one program-item handle per side, pointed
// at that side's definition file, MAINTE folder and DEFAULT folder, so that
// single program items can be read and written. Initialize must follow the
// constructor.
#pragma once

#include "KW53CmnCls/CPgmHandle.h"
#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "KW53txt/KW53txtExport.h"

class KW53TXT_API CCmnMainteBase {
public:
    CCmnMainteBase();
    CCmnMainteBase(const CCmnMainteBase& other);
    CCmnMainteBase& operator=(const CCmnMainteBase& other);
    virtual ~CCmnMainteBase();

    // Looks the store and its two models up and points each handle of a side
    // the store has at that side's files. Paths that cannot be found leave
    // the handle with what was found (no message).
    virtual void Initialize(int storeNo);

    int HasRegister() { return m_bHasRegister; }
    int HasOes() { return m_bHasOes; }
    CPgmHandle& GetRegPgmHandle() { return m_RegPgmHandle; }
    CPgmHandle& GetOesPgmHandle() { return m_OesPgmHandle; }

protected:
    int m_bHasRegister = 0;
    int m_bHasOes = 0;
    STORE_EDB m_Store{};
    MODEL_EDB m_OesModel{};
    MODEL_EDB m_RegModel{};
    CPgmHandle m_OesPgmHandle;
    CPgmHandle m_RegPgmHandle;

private:
    int GetPathInfo(char* iniPath, char* maintePath, char* defaultPath, int isOes);
};
