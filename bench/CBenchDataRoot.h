// CBenchDataRoot: the data root that every benchmark of this folder runs on.
//
// Made once per process, on first use, in a fresh folder below the
// temporary folder, the way "kw53 init --sample" makes a data root: the
// sample models copied into MODELS, the database with the machine file's
// models, store 1 (DEMO-REG with DEMO-OES) and store 2 (DEMO-REG-AR), and
// every default program file copied into the stores' MAINTE folders.
// Release removes the folder; nothing is ever written outside it.
//
// Benchmarks that need a large store call SetPluRecords first: it gives file
// 4 of store 1 (register side) the asked number of records, as the host's
// --plu-records does. Everything goes through the platform's file calls.
#pragma once

#include <cstdint>
#include <string>

class CBenchDataRoot {
public:
    // The data root, made now when it is not there yet; check IsReady.
    static CBenchDataRoot& Get();
    // Removes the data root with all it holds (at the end of the run).
    static void Release();
    // For a child process of the run: works on the run's data root at
    // strRoot, which it neither makes nor removes.
    static CBenchDataRoot& Attach(const std::string& strRoot);

    CBenchDataRoot(const CBenchDataRoot&) = delete;
    CBenchDataRoot& operator=(const CBenchDataRoot&) = delete;
    ~CBenchDataRoot();

    bool IsReady() const { return m_strError.empty(); }
    // Why the data root cannot be used; empty when it can.
    const std::string& GetErrorText() const { return m_strError; }
    const std::string& GetPath() const { return m_strRoot; }

    // Gives store 1's register file 4 nRecords records unless it has them:
    // the default's records repeated in turn under new record numbers. The
    // file's size in bytes, or 0 (and GetErrorText) on failure.
    std::uint64_t SetPluRecords(int nRecords);
    // <root>/ECRDATA/STORE0001/REG/MAINTE/FILE004P.TXT
    std::string GetPluPath() const;
    // The definition file of a sample model in the data root.
    std::string GetDefinitionPath(const char* pszModel, bool bOes) const;
    // A definition of DEMO-REG, beside the data root's models, that adds
    // item 4.1: the name field of record nRecords of file 4. Its path, or an
    // empty text on failure.
    std::string WritePluItemDefinition(int nRecords);

private:
    CBenchDataRoot();
    bool Make();
    bool Fail(const std::string& strError);

    std::string m_strRoot;
    std::string m_strError;
    bool m_bOwned = true;
};
