// What the archive commands (crp, crz, edit, logo) share: the active store
// the document classes work on, the program files of a folder with their
// record counts, and how a CRP file's name is completed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "HostContext.h"
#include "HostStore.h"
#include "KW53crp/PgmFileDigest.h"
#include "platform/status.h"

namespace kw53host {

// The document classes work on the active store alone, and a kw53 must not
// change which store that is behind another one's back (a second kw53
// without --store would then save or open the wrong store). So an archive
// operation may only work on the active store. Why it may not work on
// store nStoreNo, in the words of a usage message: empty when it is the
// active store.
std::string WhyNotActiveStore(int nStoreNo);

// The program files of a folder, by name, with their bytes.
using FolderFiles = std::map<std::string, std::string>;

// The regular files named FILEnnnP.TXT in folder; an empty map when there
// is no folder. Failed when one cannot be read.
plat::Status ReadProgramFiles(const std::string& folder, FolderFiles* pFiles);

// A program file's records, as the program file reader counts them; the
// same count a streamed read gives, for bytes held whole.
using kw53crp::RecordCount;
RecordCount CountRecords(const std::string& path, const std::string& bytes);

// What one streamed read of a program file saw (size, digest, records).
using kw53crp::PgmFileDigest;
using FolderDigests = std::map<std::string, PgmFileDigest>;

// As ReadProgramFiles, each file read once as it streams by into its digest.
plat::Status ReadProgramFileDigests(const std::string& folder, FolderDigests* pFiles);

// The digest of bytes held whole, the same as a streamed read of them gives.
using kw53crp::DigestOf;

// "no records", "1 record", "12 records", "10 records (5 to 14)".
std::string DescribeRecords(const RecordCount& count);

// The program file numbers of the side's archive list, in packing order;
// failed when the definition cannot be read.
plat::Status ArchiveFileList(const ops::OpSession& session, const StoreSide& side, std::vector<int>* pFiles);

// The side's folder last ("MAINTE", "LOGO"), found without creating it;
// empty when it cannot be made (LookUpSide has refused such a side).
std::string SideFolder(const StoreSide& side, const char* last);

// The name of program file fileNo, FILEnnnP.TXT.
std::string PgmFileName(int fileNo);

// The path the save dialog makes of a chosen path: ".crp" is added when its
// last component (after the last / or \) has no dot.
std::string WithCrpExtension(const std::string& path);

// The size of a file, or -1 when it is not a regular file.
long long FileSize(const std::string& path);

// Why path cannot be opened as a CRP or CRZ file: missing, a folder, not a
// regular file, not to be opened for reading; empty when it can. Reads
// none of its bytes, so a huge file is told at once.
std::string WhyCrpFileUnreadable(const std::string& path);

// Why a CRP or CRZ file cannot be saved as path, told before the save: an
// empty path, or a folder there; empty when nothing is in the way.
std::string WhyNoCrpTarget(const std::string& path);

// Whether a program file would lose records when to replaced from: a
// record number that from has and to lacks (records are numbered without
// gaps from their first).
bool LosesRecords(const RecordCount& from, const RecordCount& to);

}  // namespace kw53host
