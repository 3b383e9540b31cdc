// The converter's binary file (CnvBinLayout.h, README.md): built from a
// checked pack, and read back with every header word, the checksum, the
// machine and every record checked against the model's definition.
#pragma once

#include <string>

#include "CnvLog.h"
#include "CnvModel.h"
#include "CnvPack.h"

// The binary data of a checked pack. The records go into the binary data as
// it is built: the pack's records are empty afterwards, so the two are
// never held twice.
std::string BuildBinary(CnvPack& pack, const CnvMachine& machine);

// Reads bytes into pack; every problem goes to the log ("name(offset): ...").
// The pack is complete only when the log has none. The largest file's
// records take over the memory of bytes (emptied then), so the binary
// data and the records are not held twice.
void ReadBinary(std::string& bytes, const std::string& strName, const CCnvModel& model, CnvPack& pack,
                CCnvLog& log);
