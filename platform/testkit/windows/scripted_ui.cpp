/*
 * Forwards a scripted driver's failures to GoogleTest and checks for unused expectations in
 * TearDown, while the test is still running.
 */
#include "windows/scripted_ui.h"

namespace plat::testkit {

ScriptedUi::ScriptedUi() : m_scope(&m_driver) {
    m_driver.SetFailureSink([](const CString& s) { ADD_FAILURE() << s.GetString(); });
}

ScriptedUi::~ScriptedUi() {
    m_driver.VerifyAllUsed();
}

void ScriptedUiTest::SetUp() {
    m_pUi = std::make_unique<ScriptedUi>();
}

void ScriptedUiTest::TearDown() {
    m_pUi.reset();
}

}  // namespace plat::testkit
