kw53_add_test(kw53_host_tests
  SOURCES tests/HostTests.cpp tests/HostFileTests.cpp tests/HostCommandLineTests.cpp tests/HostArchiveTests.cpp
    tests/HostProgressTests.cpp tests/HostSettingsTests.cpp tests/HostCsvLookTests.cpp tests/HostDriverTests.cpp
    tests/HostCsvExportTests.cpp tests/HostMergeTests.cpp tests/HostCsvExchangeTests.cpp
    tests/HostRecordChangesTests.cpp tests/HostCsvEncodingTests.cpp tests/HostQuestionTests.cpp
    tests/HostMessageTests.cpp tests/HostIntentTests.cpp tests/HostOperationTests.cpp
    tests/HostRecordCountTests.cpp
  LINKS kw53host platform_testkit)

# Each command ended at every write, rename and remove in a child process.
kw53_add_test(kw53_host_crash_tests
  SOURCES tests/HostCrashTests.cpp
  LINKS kw53host platform_testkit)
