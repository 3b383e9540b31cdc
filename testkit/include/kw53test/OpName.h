// The name of a file operation of the faulty file system, for the trace of
// a test that makes each operation fail in turn.
#pragma once

#include "platform/faultyfs.h"

namespace kw53test {

inline const char* OpName(plat::Op op) {
    switch (op) {
        case plat::Op::Open: return "open";
        case plat::Op::OpenForWrite: return "open for writing";
        case plat::Op::Read: return "read";
        case plat::Op::Write: return "write";
        case plat::Op::Flush: return "flush";
        case plat::Op::Truncate: return "truncate";
        case plat::Op::Close: return "close";
        case plat::Op::Copy: return "copy";
        case plat::Op::Rename: return "rename";
        case plat::Op::Remove: return "remove";
        case plat::Op::MakeDir: return "make folder";
        case plat::Op::RemoveDir: return "remove folder";
        case plat::Op::ListDir: return "list folder";
        case plat::Op::Stat: return "status";
        case plat::Op::SetReadOnly: return "set read-only";
        case plat::Op::SyncDir: return "sync folder";
    }
    return "?";
}

}  // namespace kw53test
