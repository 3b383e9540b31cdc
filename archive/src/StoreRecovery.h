// What the holder of a store's lock does first: finish or undo what a
// stopped process left half done in the store, and clean up after it.
//
// Where intent records live: a change of one side's files records in that
// side's folder (the one holding MAINTE, LOGO and KW53.LCK); a change of
// both sides' files (the update stamp) records in the store's folder, the
// parent of the side folders, and its writer holds the locks of both sides.
// The rule for finishing a record of the store's folder: whoever takes one
// side's lock takes, for the length of the recovery, the lock of every
// other side that has a lock file; when another process holds one, the
// record waits for a later command (said in one line) and its staged files
// stay.
//
// Clean-up after that, each said in one line: files staged by a change
// that stopped before its record (MAINTE and LOGO), the atomic writer's
// temporary files in MAINTE whose writer has ended
// (plat::RemoveAbandonedTempFiles), and program file backups
// (FILEnnnP.TXT.BAK) in MAINTE that no record guards: those stay, since
// they may be the user's only copy of what a file held before a failed
// import, and their paths are said (the next import into the file replaces
// its backup and says so; a CRP open leaves it out of the new MAINTE).
#pragma once

#include "platform/status.h"

namespace kw53crp {

// Recovers the store side pszSideFolder while its lock is held. Done when
// the store's files are whole (nothing to do, or done); else why not: the
// operation must not run on a half-changed store.
plat::Status RecoverStoreSide(const char* pszSideFolder);

// Removes the atomic writer's temporary files in pszFolder whose writer has
// ended, saying in one line what went and what stayed. For the archive's
// work folder, once its lock is held.
void SweepAbandonedWrites(const char* pszFolder);

}  // namespace kw53crp
