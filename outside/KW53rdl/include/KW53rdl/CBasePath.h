// CBasePath: where the data of this installation lives.
//
// Everything is found below one data root, a process-wide setting that the
// host fills from its --data option before any operation (default: $KW53_DATA,
// else $XDG_DATA_HOME/kw53, else ~/.local/share/kw53):
//
//   <root>/kw53.db               store and model database
//   <root>/ECRDATA/              store data root; STORE0001/REG, STORE0001/OES
//   <root>/MODELS/REG/, OES/     per model: <model>/<model>.ini, DEFAULT/, LOGO/
//   <root>/LANG/<code>.xml       language texts
//   <root>/MANUAL/index.html     the tool manual
//
// Callers may rely on: every char* output is a path buffer of
// KW53_PATH_BUFFER (261) bytes and is always zero-terminated; a result that
// would not fit in 260 characters is never truncated: the operation returns 0
// and leaves an empty text. Names (CreateStoreNoDirName, ...) are single path
// components. Nothing here creates or tests a folder, except
// GetTempFileNameA, which creates its file, and MakeWorkPath, which makes the
// data root's work folder. The members keep no state, so an
// object may be made per call or the members called statically.
//
// Threading: the data root is the one shared value. It is set once, by the
// host, before any operation runs; every member may then be called on any
// thread. SetDataRoot is safe to call at any time (a lock guards the root),
// but an operation running meanwhile may build some of its paths below the
// old root and some below the new one, so changing the root while
// operations run is a fault of the caller.
#pragma once

#include "KW53rdl/KW53rdlExport.h"
#include "platform/cstring.h"
#include "platform/status.h"

// Size of the path buffers at every interface of the family: 260 characters
// and the terminating zero.
constexpr int KW53_PATH_BUFFER = 261;

class KW53RDL_API CBasePath {
public:
    // Sets the data root for the whole process; null or empty goes back to
    // the default. Trailing separators are dropped.
    static void SetDataRoot(const char* pszRoot);
    // The data root in force (the default when none was set).
    static CString GetDataRoot();

    // <root>/ECRDATA. 1, or 0 and an empty path when it does not fit.
    static int GetEcrDatasPath(char* pszPath);
    // "STORE%04d" of the store number (a name, not a path).
    static int CreateStoreNoDirName(int nStoreNo, char* pszName);
    // "REG": the register side's folder below a store folder.
    static int CreateModelNoDirName(char* pszName);
    // "OES": the order-entry side's folder below a store folder.
    static int CreateOesModelNoDirName(char* pszName);
    // <root>/MODELS/REG and <root>/MODELS/OES: the roots below which each
    // model has its folder. 1, or 0 and an empty path when it does not fit.
    static int GetRegisterPath(char* pszPath);
    static int GetOesPath(char* pszPath);

    // Makes a new empty file with a unique name in the temporary folder,
    // named after the first three characters of pszPrefix, and writes its
    // path. 1 on success; 0 and an empty path when no file could be made.
    // The caller deletes the file.
    static int GetTempFileNameA(char* pszPath, const char* pszPrefix);

    // The data root's own work folder in the user's private temporary
    // folder (plat::MakeWorkTempDir: "root-<16 hex>", one per data root
    // however its path is spelled), for work files of fixed names and the
    // lock that guards them: two data roots never meet there, two jobs on
    // one data root do. Made when missing. Done, or an empty path and why
    // when it cannot be made or does not fit.
    static plat::Status MakeWorkPath(char* pszPath);

    // Our own additions for the rest of the layout above.
    // <root>/kw53.db
    static int GetDatabaseFilePath(char* pszPath);
    // <root>/LANG
    static int GetLangPath(char* pszPath);
    // <root>/MANUAL
    static int GetManualPath(char* pszPath);
};
