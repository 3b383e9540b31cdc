// plat::test::ScopedEnv: sets (or unsets) an environment variable for the
// length of a scope and puts the old value back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace plat::test {

class ScopedEnv {
public:
    // pszValue null unsets the variable.
    ScopedEnv(const char* pszName, const char* pszValue) : m_strName(pszName) {
        if (const char* pszOld = std::getenv(pszName)) m_old = pszOld;
        if (pszValue) {
            setenv(pszName, pszValue, 1);
        } else {
            unsetenv(pszName);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_strName.c_str(), m_old->c_str(), 1);
        } else {
            unsetenv(m_strName.c_str());
        }
    }

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};

}  // namespace plat::test
