// What a CRP or CRZ file holds, found with the archive's own calls and
// nothing else: the machine by the ID byte the archive reads, the model and
// definition file of that machine from the store database, and the program
// files that an archive object on that definition restores from it into a
// private temporary folder, which goes again afterwards. The binary layout
// is the converter's; the host never reads it itself.
//
// Nothing of the data root is written: the files are restored outside it,
// and the converter works in the temporary folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ArchiveSupport.h"
#include "HostContext.h"
#include "KW53brc/MODEL_EDB.h"
#include "KW53rdl/Machine_Information.h"

namespace kw53host {

struct CrpContents {
    enum class Checksum { NotChecked, Good, Bad };

    unsigned char byMachineId = 0;
    bool bMachineKnown = false;
    bool bOes = false;  // the machine is an order-entry terminal
    Machine_Information machine;
    MODEL_EDB model{};
    bool bRestored = false;  // the converter read the data and the files came back
    Checksum checksum = Checksum::NotChecked;
    std::vector<std::pair<std::string, RecordCount>> files;  // by name
};

// Reads what path holds into *pContents. Failed when it cannot be told
// whole: the file cannot be read, it is too short to carry a machine
// ID, the machine or its model is unknown, or the restore failed (then
// pContents->checksum says whether the checksum was found wrong, and the
// machine members are filled).
// With pRestored, the restored program files come back with their bytes.
plat::Status ReadCrpContents(const ops::OpSession& session, const std::string& path, CrpContents* pContents,
                             FolderFiles* pRestored = nullptr);

// "good", "does not match", "not checked".
const char* DescribeChecksum(CrpContents::Checksum checksum);

}  // namespace kw53host
