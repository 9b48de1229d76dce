# tavrelo_test(<name> LIBS <libs...>)
# One GoogleTest executable per test folder, built from every *.cpp in it; each TEST becomes a
# ctest case (discovered when ctest runs, so that building never runs a test binary).
# tests/support/test_environment.cpp joins every one of them.
function(tavrelo_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/test_environment.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TAVRELO_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    TAVRELO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # The rest of the test environment (locale, sanitizer options) is compiled in:
  # tests/support/test_environment.cpp.
endfunction()
