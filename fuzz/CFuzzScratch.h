// CFuzzScratch: a private folder for one fuzzing process.
//
// The readers take paths, so every harness writes its input to a file here
// first. The folder is made on first use below the temporary folder
// ($TMPDIR; a RAM disk makes fuzzing faster) and removed when the process
// ends normally. Harness code only: it uses std::filesystem directly, which
// the libraries themselves never do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

class CFuzzScratch {
public:
    // The one folder of this process.
    static CFuzzScratch& Get() {
        static CFuzzScratch scratch;
        return scratch;
    }

    const std::filesystem::path& GetRoot() const { return m_root; }

    // Writes size bytes to <root>/<name> (folders made as needed) and
    // returns the file's path. An unwritable scratch folder ends the run:
    // no harness result would mean anything.
    std::string WriteFile(const std::string& strName, const std::uint8_t* pData, std::size_t nSize) const {
        const std::filesystem::path path = m_root / strName;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
        out.close();
        if (!out) __builtin_trap();
        return path.string();
    }
    std::string WriteFile(const std::string& strName, const std::string& strText) const {
        return WriteFile(strName, reinterpret_cast<const std::uint8_t*>(strText.data()), strText.size());
    }

    // The bytes of a file, empty when it cannot be read.
    static std::string ReadFile(const std::string& strPath) {
        std::ifstream in(strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    CFuzzScratch(const CFuzzScratch&) = delete;
    CFuzzScratch& operator=(const CFuzzScratch&) = delete;

private:
    CFuzzScratch() {
        m_root = std::filesystem::temp_directory_path() / ("kw53fuzz-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
        std::filesystem::create_directories(m_root, ec);
    }
    ~CFuzzScratch() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    std::filesystem::path m_root;
};
