/*
 * Turns a pack held in memory into one binary string and reads such a string back, checked against
 * the definition's model. BuildBinary lays out header, machine block, file table and file blocks,
 * then computes the checksum over the finished bytes. ReadBinary hands the bytes to CBinaryReader,
 * which checks from the header inward, notes where each file's records lie, and takes the records
 * out only after the last block has passed. Both directions use up their input to save memory:
 * building empties the pack's records, and a successful read that finds files empties the byte
 * string.
 */
#include "BinaryImage.h"

#include <zlib.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "KW53C_Cnvw_tl/CnvBinLayout.h"
#include "KW53C_Cnvw_tl/CnvResult.h"
#include "PackText.h"
#include "platform/boundedcopy.h"
#include "platform/cfile.h"

namespace {

constexpr std::size_t kHeaderBytes = kCnvTableOffset;

// Writes the low byte first, as ReadLine reads it back: 300 (0x012C) gives 2C 01. Only 16 bits are
// kept, so n must not exceed 65535.
void PutU16(std::string& out, std::size_t n) {
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>((n >> 8) & 0xFF);
}

// Runs one checksum over three pieces: the 16 bytes before the field, four zeros in its place, and
// the rest. The result is therefore the same before and after the checksum is stored. The bytes
// must reach past the field, or the size of the rest wraps around; BuildBinary has a header there,
// and Read has refused anything under 384 bytes.
std::uint32_t Crc(const std::string& bytes) {
    // The checksum word itself counts as zero.
    uLong crc = crc32(0L, Z_NULL, 0);
    const unsigned char zero[4] = {};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t at = offsetof(CNVBINHEADER, dwCrc32);
    crc = crc32(crc, p, static_cast<uInt>(at));
    crc = crc32(crc, zero, 4);
    // crc32_z takes the rest whatever its size.
    crc = crc32_z(crc, p + at + 4, bytes.size() - at - 4);
    return static_cast<std::uint32_t>(crc);
}

std::string Fixed(const char* p, std::size_t n) { return std::string(p, strnlen(p, n)); }

}  // namespace

// The records are moved out of pack: afterwards its files keep their lines and numbers but have no
// records, so the same pack must not be built a second time.
std::string BuildBinary(CnvPack& pack, const CnvMachine& machine) {
    CNVBINHEADER header{};
    std::memcpy(header.szMagic, kCnvBinMagic, sizeof header.szMagic);
    header.wVersion = kCnvBinVersion;
    header.wHeaderSize = static_cast<std::uint16_t>(kHeaderBytes);
    header.dwPackFileNo = static_cast<std::uint32_t>(pack.nPackFileNo);
    header.dwFileCount = static_cast<std::uint32_t>(pack.files.size());
    header.dwTableOffset = kCnvTableOffset;
    header.dwEntrySize = sizeof(CNVFILEENTRY);
    header.dwDataOffset = static_cast<std::uint32_t>(kCnvTableOffset + pack.files.size() * sizeof(CNVFILEENTRY));

    CNVMACHINEBLOCK block{};
    // The machine block's texts are fixed fields, cut to fit.
    plat::CopyCutting(block.szIndentName, machine.strIndentName);
    plat::CopyCutting(block.szModelName, machine.strModelName);
    plat::CopyCutting(block.szMcnCode, machine.strMcnCode);
    block.byFamily = static_cast<std::uint8_t>(machine.nFamily);
    block.nModelNo = machine.nModelNo;
    block.nMcnValue = machine.nMcnValue;
    block.dwConvFlags = static_cast<std::uint32_t>(machine.dwConvFlags);
    block.byMachineId = machine.byMachineId;

    std::size_t nOffset = header.dwDataOffset;
    std::vector<CNVFILEENTRY> table;
    for (const CnvFile& file : pack.files) {
        CNVFILEENTRY entry{};
        entry.dwFileNo = static_cast<std::uint32_t>(file.nFileNo);
        entry.dwFlags = file.dwFlags;
        entry.dwFirstRecordNo = static_cast<std::uint32_t>(file.nFirstRecordNo);
        entry.dwRecordCount = static_cast<std::uint32_t>(file.nRecordCount);
        entry.wNumberWidth = static_cast<std::uint16_t>(file.nNumberWidth);
        entry.wRecordSize = static_cast<std::uint16_t>(file.nRecordSize);
        entry.dwBlockOffset = static_cast<std::uint32_t>(nOffset);
        // Two length words, two lines and the records. With lines of 20 and 30 bytes and 100 bytes
        // of records a block takes 154 bytes, so after a block at 448 the next starts at 602. This
        // has to be worked out before the second loop, which empties the records.
        entry.dwBlockSize =
            static_cast<std::uint32_t>(2 + file.strHeaderLine.size() + 2 + file.strFileLine.size() + file.records.size());
        table.push_back(entry);
        nOffset += entry.dwBlockSize;
    }
    header.dwFileSize = static_cast<std::uint32_t>(nOffset);

    // The largest file's records become the binary data, what comes before
    // and after them put around them: its memory is the process's already,
    // where a new string of the whole would be fresh memory beside it.
    std::size_t nLargest = 0;
    for (std::size_t i = 1; i < pack.files.size(); ++i) {
        if (pack.files[i].records.size() > pack.files[nLargest].records.size()) nLargest = i;
    }
    std::string front;
    std::string back;
    // The structures are copied as they lie in memory, so the format's little-endian order relies
    // on a little-endian processor.
    front.append(reinterpret_cast<const char*>(&header), sizeof header);
    front.append(reinterpret_cast<const char*>(&block), sizeof block);
    front.append(reinterpret_cast<const char*>(table.data()), table.size() * sizeof(CNVFILEENTRY));
    for (std::size_t i = 0; i < pack.files.size(); ++i) {
        CnvFile& file = pack.files[i];
        // With three files and the second the largest, front gets the first block and the second's
        // two lines, back the whole third block; the second's records fit exactly between them.
        std::string& part = i <= nLargest ? front : back;
        PutU16(part, file.strHeaderLine.size());
        part += file.strHeaderLine;
        PutU16(part, file.strFileLine.size());
        part += file.strFileLine;
        if (i == nLargest) continue;
        part += file.records;
        std::string().swap(file.records);
    }
    std::string out;
    if (!pack.files.empty()) out.swap(pack.files[nLargest].records);
    // Reserving the final size first lets the insert and the append below work without another
    // allocation; the insert shifts the records up by the length of front.
    out.reserve(nOffset);
    out.insert(0, front);
    out += back;
    const std::uint32_t crc = Crc(out);
    std::memcpy(&out[offsetof(CNVBINHEADER, dwCrc32)], &crc, sizeof crc);
    return out;
}

namespace {

// Reads one file per object: the spans and the seen numbers build up and are not reset. A check
// that fails logs its problem and ends the reading, so the first fault is the one reported.
class CBinaryReader {
public:
    CBinaryReader(std::string& bytes, const std::string& strName, const CCnvModel& model, CnvPack& pack,
                  CCnvLog& log)
        : m_bytes(bytes), m_strName(strName), m_model(model), m_pack(pack), m_log(log) {}

    void Read();

private:
    void Problem(int nCode, std::size_t nOffset, const std::string& strText) {
        m_log.Problem(nCode, m_strName + "(offset " + std::to_string(nOffset) + "): " + strText);
    }
    bool ReadEntry(std::size_t nIndex, const CNVFILEENTRY& entry, std::uint64_t nExpectedOffset, bool bPrevLower);
    // A length-prefixed line of a block, checked to lie inside it.
    bool ReadLine(std::size_t& pos, std::size_t nEnd, std::string& line);
    // Each file's records from the bytes, once every block is checked.
    void TakeRecords();

    std::string& m_bytes;
    // Where each file's records lie in the bytes, by its place in the pack.
    std::vector<std::pair<std::size_t, std::size_t>> m_recordSpans;
    std::string m_strName;
    const CCnvModel& m_model;
    CnvPack& m_pack;
    CCnvLog& m_log;
    std::set<int> m_seen;
};

void CBinaryReader::Read() {
    const std::size_t nSize = m_bytes.size();
    // Tested before the length, so that a foreign file of 100 bytes is reported as foreign and not
    // as truncated; under 8 bytes only the length can be judged.
    if (nSize >= sizeof kCnvBinMagic && std::memcmp(m_bytes.data(), kCnvBinMagic, sizeof kCnvBinMagic) != 0) {
        Problem(CNV_ERR_BIN_MAGIC, 0, "not a binary file of this converter (magic " +
                                          CCnvLog::Quote(m_bytes.substr(0, sizeof kCnvBinMagic)) + ")");
        return;
    }
    if (nSize < kHeaderBytes) {
        Problem(CNV_ERR_BIN_TRUNCATED, nSize, "the file is " + std::to_string(nSize) + " bytes, shorter than its header");
        return;
    }
    CNVBINHEADER header;
    std::memcpy(&header, m_bytes.data(), sizeof header);
    CNVMACHINEBLOCK block;
    std::memcpy(&block, m_bytes.data() + kCnvMachineBlockOffset, sizeof block);
    if (header.wVersion != kCnvBinVersion) {
        Problem(CNV_ERR_BIN_VERSION, offsetof(CNVBINHEADER, wVersion),
                "format version " + std::to_string(header.wVersion) + "; this converter reads version " +
                    std::to_string(kCnvBinVersion));
        return;
    }
    if (header.dwFileSize > nSize) {
        Problem(CNV_ERR_BIN_TRUNCATED, nSize, "the file is " + std::to_string(nSize) + " bytes; its header gives " +
                                                  std::to_string(header.dwFileSize));
        return;
    }
    if (header.dwFileSize < nSize) {
        Problem(CNV_ERR_BIN_SIZE, header.dwFileSize, "the file is " + std::to_string(nSize) +
                                                         " bytes; its header gives " +
                                                         std::to_string(header.dwFileSize));
        return;
    }
    const std::uint32_t crc = Crc(m_bytes);
    if (crc != header.dwCrc32) {
        Problem(CNV_ERR_BIN_CHECKSUM, offsetof(CNVBINHEADER, dwCrc32), "checksum does not match the content");
        return;
    }
    const CnvMachine& machine = m_model.GetMachine();
    // Compared before the file table, so that data of another machine get their own code and not a
    // layout fault from a definition that does not fit them.
    if (block.byMachineId != machine.byMachineId) {
        Problem(CNV_ERR_OTHER_MACHINE, kCnvMachineIdOffset,
                "the data belong to machine ID " + std::to_string(block.byMachineId) + " (" +
                    CCnvLog::Quote(Fixed(block.szIndentName, sizeof block.szIndentName)) + "), model " +
                    CCnvLog::Quote(machine.strModelName) + " of the definition file is machine ID " +
                    std::to_string(machine.byMachineId) + " (" + CCnvLog::Quote(machine.strIndentName) + ")");
        return;
    }
    // Reckoned in 64 bits: a count of 0x08000000 times 32 would wrap to 0 in 32 bits and pass for
    // a fitting table.
    const std::uint64_t nTableEnd =
        std::uint64_t{kCnvTableOffset} + std::uint64_t{header.dwFileCount} * sizeof(CNVFILEENTRY);
    if (header.wHeaderSize != kHeaderBytes || header.dwTableOffset != kCnvTableOffset ||
        header.dwEntrySize != sizeof(CNVFILEENTRY) || nTableEnd > nSize || header.dwDataOffset != nTableEnd) {
        Problem(CNV_ERR_BIN_LAYOUT, offsetof(CNVBINHEADER, dwFileCount), "the file table does not fit the file");
        return;
    }
    m_pack.nPackFileNo = static_cast<int>(header.dwPackFileNo);
    if (header.dwPackFileNo > 9999999) {
        Problem(CNV_ERR_BIN_LAYOUT, offsetof(CNVBINHEADER, dwPackFileNo), "pack header number out of range");
        return;
    }
    // nOffset is where the next block must start. Each entry is held to it, and the end must equal
    // the file size, so the blocks leave no gaps and do not overlap.
    std::uint64_t nOffset = nTableEnd;
    bool bPrevLower = false;
    for (std::size_t i = 0; i < header.dwFileCount; ++i) {
        CNVFILEENTRY entry;
        std::memcpy(&entry, m_bytes.data() + kCnvTableOffset + i * sizeof entry, sizeof entry);
        if (!ReadEntry(i, entry, nOffset, bPrevLower)) return;
        nOffset += entry.dwBlockSize;
        bPrevLower = (entry.dwFlags & kCnvFileLowerCase) != 0;
    }
    if (nOffset != nSize) {
        Problem(CNV_ERR_BIN_LAYOUT, static_cast<std::size_t>(nOffset), "bytes after the last file's block");
        return;
    }
    TakeRecords();
}

// Runs only after every block has passed, because ReadEntry still reads from the bytes that are
// given away here. A span and its file have the same index.
void CBinaryReader::TakeRecords() {
    if (m_recordSpans.size() != m_pack.files.size()) return;  // a block failed: the pack is incomplete anyway
    std::size_t nLargest = 0;
    for (std::size_t i = 1; i < m_recordSpans.size(); ++i) {
        if (m_recordSpans[i].second > m_recordSpans[nLargest].second) nLargest = i;
    }
    for (std::size_t i = 0; i < m_recordSpans.size(); ++i) {
        if (i != nLargest) m_pack.files[i].records.assign(m_bytes, m_recordSpans[i].first, m_recordSpans[i].second);
    }
    if (m_recordSpans.empty()) return;
    // The largest block's records move to the front of the bytes, in
    // memory that is already the process's.
    const auto [nPos, nLength] = m_recordSpans[nLargest];
    std::string& records = m_pack.files[nLargest].records;
    records.swap(m_bytes);
    // The tail goes first, while nPos still counts from the old start: with nPos 500 and nLength
    // 1000, cutting at 1500 and then dropping 500 leaves the 1000 bytes of records.
    records.erase(nPos + nLength);
    records.erase(0, nPos);
    std::string().swap(m_bytes);
}

// Moves pos behind the line it returns. pos must not lie beyond nEnd, as the differences are
// unsigned; comparing what is left with n avoids a sum that could overflow. After false, pos may
// have moved past the length word, so the caller has to give up the block.
bool CBinaryReader::ReadLine(std::size_t& pos, std::size_t nEnd, std::string& line) {
    if (nEnd - pos < 2) return false;
    const std::size_t n = static_cast<unsigned char>(m_bytes[pos]) | (static_cast<std::size_t>(
                                                                           static_cast<unsigned char>(m_bytes[pos + 1]))
                                                                       << 8);
    pos += 2;
    // No longer than the pack text reader takes, so the text comes back in.
    if (nEnd - pos < n || n > kPackMaxLineBytes) return false;
    line = m_bytes.substr(pos, n);
    pos += n;
    return line.find('\r') == std::string::npos && line.find('\n') == std::string::npos;
}

bool CBinaryReader::ReadEntry(std::size_t nIndex, const CNVFILEENTRY& entry, std::uint64_t nExpectedOffset,
                              bool bPrevLower) {
    const std::size_t nAt = kCnvTableOffset + nIndex * sizeof(CNVFILEENTRY);
    const int nFileNo = static_cast<int>(entry.dwFileNo);
    const std::string strFile = "file " + std::to_string(entry.dwFileNo) + ": ";
    // The limit is tested on the unsigned number, because a value such as 4294967295 would turn
    // into -1 as an int.
    const CKW53iniDefinition::FileDef* pDef = entry.dwFileNo <= 999 ? m_model.GetDefinition().FindFile(nFileNo) : nullptr;
    if (!pDef) {
        Problem(CNV_ERR_BIN_LAYOUT, nAt, strFile + "not a program file of the definition's model");
        return false;
    }
    if (!m_seen.insert(nFileNo).second) {
        Problem(CNV_ERR_BIN_LAYOUT, nAt, strFile + "stands twice in the file table");
        return false;
    }
    const bool bLower = (entry.dwFlags & kCnvFileLowerCase) != 0;
    const bool bShared = (entry.dwFlags & kCnvFileSharedHeader) != 0;
    // A shared header borrows the "h" line from before this file, so this file and the one before
    // it must both be lower case. The first file cannot have the flag, as bPrevLower starts false.
    if ((entry.dwFlags & ~(kCnvFileLowerCase | kCnvFileSharedHeader)) != 0 || (bShared && (!bLower || !bPrevLower))) {
        Problem(CNV_ERR_BIN_LAYOUT, nAt + offsetof(CNVFILEENTRY, dwFlags), strFile + "flags that no pack text gives");
        return false;
    }
    const int nRecordSize = CCnvModel::GetRecordSize(*pDef);
    const std::uint64_t nCount = entry.dwRecordCount;
    const int nWidth = entry.wNumberWidth;
    // The highest number that the width can write. With width 4, 10 records from number 9990 end
    // at 9999 and pass; 11 would need 10000 and are refused. A file without records must have 0
    // for both width and first number.
    const std::uint64_t nLimit = nWidth == 4 ? 9999 : nWidth == 5 ? 99999 : 999999;
    if (entry.wRecordSize != nRecordSize ||
        (nCount == 0 ? (nWidth != 0 || entry.dwFirstRecordNo != 0)
                     : (nWidth < 4 || nWidth > 6 || entry.dwFirstRecordNo == 0 ||
                        entry.dwFirstRecordNo + nCount - 1 > nLimit))) {
        Problem(CNV_ERR_BIN_LAYOUT, nAt, strFile + "record size, count or numbers disagree with the definition");
        return false;
    }
    if (entry.dwBlockOffset != nExpectedOffset || std::uint64_t{entry.dwBlockOffset} + entry.dwBlockSize > m_bytes.size()) {
        Problem(CNV_ERR_BIN_LAYOUT, nAt + offsetof(CNVFILEENTRY, dwBlockOffset), strFile + "block out of place");
        return false;
    }
    std::size_t pos = entry.dwBlockOffset;
    const std::size_t nEnd = pos + entry.dwBlockSize;
    CnvFile file;
    file.nFileNo = nFileNo;
    file.dwFlags = entry.dwFlags;
    file.nFirstRecordNo = static_cast<int>(entry.dwFirstRecordNo);
    file.nRecordCount = static_cast<int>(nCount);
    file.nNumberWidth = nWidth;
    file.nRecordSize = nRecordSize;
    if (!ReadLine(pos, nEnd, file.strHeaderLine) || !ReadLine(pos, nEnd, file.strFileLine)) {
        Problem(CNV_ERR_BIN_LAYOUT, entry.dwBlockOffset, strFile + "header or file line does not fit its block");
        return false;
    }
    // rfind from position 0 only tests the start of the line. A file with a shared header stores
    // an empty line here, its length word being 0.
    const bool bHeaderOk = bShared ? file.strHeaderLine.empty()
                                   : file.strHeaderLine.rfind(bLower ? "\"h\"," : "\"H\",", 0) == 0;
    if (!bHeaderOk || file.strFileLine.rfind(bLower ? "\"f\"," : "\"F\",", 0) != 0 ||
        FileNoOfFileLine(file.strFileLine) != nFileNo) {
        Problem(CNV_ERR_BIN_LAYOUT, entry.dwBlockOffset, strFile + "header or file line is not of the file's layout");
        return false;
    }
    if (nEnd - pos != nCount * static_cast<std::uint64_t>(nRecordSize)) {
        Problem(CNV_ERR_BIN_LAYOUT, pos, strFile + "the records do not fill the block");
        return false;
    }
    m_recordSpans.emplace_back(pos, static_cast<std::size_t>(nEnd - pos));
    // Character fields become text again: a CR or LF there would break the line.
    for (std::uint64_t r = 0; r < nCount; ++r) {
        std::size_t at = pos + static_cast<std::size_t>(r) * static_cast<std::size_t>(nRecordSize);
        for (const auto& field : pDef->fields) {
            const char* pField = m_bytes.data() + at;
            // The field's width in bytes; it hides the outer nWidth, which counts the digits of
            // the record numbers.
            const std::size_t nWidth = static_cast<std::size_t>(field.nWidth);
            if (field.nKind == CKW53iniDefinition::FIELD_CHAR &&
                (std::memchr(pField, '\r', nWidth) || std::memchr(pField, '\n', nWidth))) {
                std::size_t i = 0;
                while (pField[i] != '\r' && pField[i] != '\n') ++i;
                Problem(CNV_ERR_BIN_LAYOUT, at + i,
                        strFile + "record " + std::to_string(entry.dwFirstRecordNo + r) + ", field " +
                            std::to_string(field.nFieldNo) + ": a line break in a character field");
                return false;
            }
            at += static_cast<std::size_t>(field.nWidth);
        }
    }
    m_pack.files.push_back(std::move(file));
    return true;
}

}  // namespace

// Gives no result: a failure shows only in the log. The pack must come in without files, since
// TakeRecords matches them with the spans by count and index. After a failure the bytes are
// unchanged and the pack may hold files without records.
void ReadBinary(std::string& bytes, const std::string& strName, const CCnvModel& model, CnvPack& pack,
                CCnvLog& log) {
    CBinaryReader reader(bytes, strName, model, pack, log);
    reader.Read();
}
