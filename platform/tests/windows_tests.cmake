kw53_add_test(platform_windows_tests
  SOURCES
    tests/windows/test_dialogs.cpp
    tests/windows/window_model_tests.cpp
    tests/windows/dialog_tests.cpp
    tests/windows/control_tests.cpp
    tests/windows/driver_tests.cpp
    tests/windows/windowtext_tests.cpp
    tests/windows/trace_tests.cpp
  LINKS platform platform_testkit)
