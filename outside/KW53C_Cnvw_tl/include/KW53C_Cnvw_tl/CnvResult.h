// Result codes of the converter's entry points. 0 is success; every failure
// has its own code, and ECR.LOG in the working folder says where it was
// found (file and line for pack text, offset for binary data). The archive
// relies on 0 and on CNV_ERR_OTHER_MACHINE (9995); the rest are for people
// and tests. README.md beside this library lists them with their causes.
#pragma once

enum {
    CNV_OK = 0,

    // The request itself.
    CNV_ERR_REQUEST = 9001,        // an empty path in the request
    CNV_ERR_PATH_TOO_LONG = 9002,  // a path field without its zero within 260 bytes

    // The definition file and its machine.
    CNV_ERR_DEF_MISSING = 9010,      // the definition file does not exist
    CNV_ERR_DEF_BAD = 9011,          // the definition file cannot be read or has a fault
    CNV_ERR_MACHINE_UNKNOWN = 9012,  // the machine information does not know the definition's model

    // Pack text (Cnv_TextToData).
    CNV_ERR_PACK_MISSING = 9020,      // the pack text file cannot be opened
    CNV_ERR_PACK_HEADER = 9021,       // the first line is not a pack header line
    CNV_ERR_PACK_LINE_END = 9022,     // a line not ended by CR LF, or a line too long
    CNV_ERR_PACK_FILE_LINE = 9023,    // a header line without its file line, or a file line without a base name
    CNV_ERR_PACK_FILE_UNKNOWN = 9024, // a file that the definition does not have, or one packed twice
    CNV_ERR_PACK_RECORD = 9025,       // a record line of the wrong length, or commas and quotes out of place
    CNV_ERR_PACK_RECORD_NO = 9026,    // a record number out of order or of another width
    CNV_ERR_PACK_HEX = 9027,          // a data field that is not upper-case hexadecimal digits
    CNV_ERR_PACK_ORPHAN = 9028,       // a line before the first header line, or an "f" line with no "h" line before

    // Binary data (Cnv_DataToText, Cnv_CheckData).
    CNV_ERR_BIN_MISSING = 9030,    // the binary file cannot be opened
    CNV_ERR_BIN_TRUNCATED = 9031,  // shorter than its header or than the size its header gives
    CNV_ERR_BIN_MAGIC = 9032,      // not a binary file of this converter
    CNV_ERR_BIN_VERSION = 9033,    // a format version this converter does not read
    CNV_ERR_BIN_CHECKSUM = 9034,   // the checksum does not match the content
    CNV_ERR_BIN_SIZE = 9035,       // longer than the size its header gives
    CNV_ERR_BIN_LAYOUT = 9036,     // the file table or a record disagrees with the definition
    CNV_ERR_OTHER_MACHINE = 9995,  // the data belong to another machine type than the definition's model

    // Output and everything else.
    CNV_ERR_OUTPUT = 9040,    // the output file cannot be written (nothing is left behind)
    CNV_ERR_INTERNAL = 9099,  // out of memory or another fault inside the converter
};
