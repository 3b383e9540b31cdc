// CMainteSwap: replaces a store's MAINTE folder by another folder in steps
// that never leave a mix of old and new files.
//
// The new content is built in a staging folder beside MAINTE (in the same
// side folder, under a name of its own: MAINTE~S and eight hex digits).
// The swap renames MAINTE aside (MAINTE~O...), renames the new folder to
// MAINTE and removes the old one. Callers may rely on:
// - MAINTE is not touched before a swap; a failed swap puts it back as it
//   was (when the second rename fails, the first is undone);
// - a staging folder that was not swapped in is removed when the object
//   goes;
// - once the new folder is MAINTE, the swap stands: a failure to remove
//   the old folder afterwards does not fail it (it is told in a notice with
//   its path), and Recover removes the remains at the next operation;
// - Recover finishes what a process that died during a swap left behind:
//   staging folders go; an aside folder goes when there is a MAINTE, and
//   becomes MAINTE again when there is none; an old MAINTE on its way to the
//   name it is kept as (MAINTE~K, eight hex digits, ~NAME) takes that name
//   when there is a MAINTE, and becomes MAINTE again when there is none.
//   Remains that cannot be removed
//   are told in a notice and stop nothing; only an aside folder that must
//   become MAINTE and cannot fails it;
// - each rename and removal in the side folder is followed by a flush of
//   the side folder's entries (SyncDir);
// - every folder it names leaves room for a program file name within the
//   260 characters of a path; where that is not so, it refuses to begin.
// Use it only while holding the store's lock (CStoreLock): two swaps of
// one store must not run at once. Not copyable.
#pragma once

#include <string>

#include "platform/cstring.h"
#include "platform/status.h"

class CMainteSwap {
public:
    explicit CMainteSwap(const char* pszMainte);
    CMainteSwap(const CMainteSwap&) = delete;
    CMainteSwap& operator=(const CMainteSwap&) = delete;
    ~CMainteSwap();

    // Each step is done, or says why not.
    // Recovers an interrupted swap.
    plat::Status Recover();
    // Makes the empty staging folder (and the side folder when missing);
    // refused when the names do not fit or MAINTE is not a folder.
    plat::Status StartStaging();
    const char* GetStagingPath() const { return m_strStaging.c_str(); }
    // Refuses the swap when a file of MAINTE that the staging folder would
    // replace is read-only: the swap would pass over what the user
    // protected, which no write to the file itself could do. Refuses it as
    // well when MAINTE or a folder in it keeps its files (a file made in it
    // cannot be removed): the old folder could never go.
    plat::Status CheckCanReplace() const;
    // Copies every file and folder of MAINTE that the staging folder does
    // not have yet into it, so that the swap keeps them; work files of the
    // operations (writers' NAME.<hex>.tmp and NAME.<pid>-<hex>.tmp, .BAK
    // copies of program files, S_FILEnnnP.TXT intermediate copies, the
    // swap's own MAINTE~ names) are left out and named in one notice.
    plat::Status KeepOthers();
    // The staging folder becomes MAINTE. The old MAINTE is removed, or, with
    // pszKeepAs (a folder beside MAINTE that does not exist), kept under
    // that name; without an old MAINTE an empty folder is made there.
    plat::Status Commit(const char* pszKeepAs = nullptr);
    // The folder pszFrom (beside MAINTE) becomes MAINTE; the old MAINTE is
    // removed. Refused as StartStaging is.
    plat::Status MoveInPlace(const char* pszFrom);

    // Longest MAINTE path an object takes.
    static int MaxMainteLength();

private:
    bool NamesFit() const;
    plat::Status CheckNames() const;
    plat::Status Swap(const std::string& strFrom, const std::string& strKeepAs);
    plat::Status RemoveLeftover(const std::string& strName);
    plat::Status SwapKeeping(const std::string& strFrom, const std::string& strKeptName);
    plat::Status FinishKeeping(const std::string& strName);

    std::string m_strMainte;
    std::string m_strSide;
    std::string m_strName;  // MAINTE's own name
    std::string m_strStaging;
    std::string m_strAside;
    bool m_bStaged = false;
};
