find_package(GTest REQUIRED)
include(GoogleTest)

# karvo_add_gtest(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest program, its cases discovered when the tests run (not at build
# time, so GUI tests need no display to build).
function(karvo_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} karvo_doc_test_access GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 600)
endfunction()
