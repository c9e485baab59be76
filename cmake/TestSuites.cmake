# Registers a GoogleTest executable's tests with CTest one suite at a time: each suite runs in one
# process, named <prefix>.<Suite>. Starting a test process (the loader, Qt, the fonts) costs more than
# most tests take, so a process per test spent most of the suite's time on start-ups.
# Suites whose tests need a process each (state a test leaves behind in the application object, say)
# are listed in TAGORA_TESTS_APART as <prefix>.<Suite>, or a whole folder as <prefix>; their tests are
# registered one by one as <prefix>.<Suite>.<Test>.
#
# Included from CMakeLists.txt it defines tagora_test_suites(); run as a script (cmake -P) after the
# executable is linked, it lists the tests and writes the CTest file.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(TAGORA_TESTS_APART "" CACHE STRING "Test suites (prefix.Suite) or folders run one test per process")
  function(tagora_test_suites target prefix)
    set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    string(REPLACE ";" "," apart "${TAGORA_TESTS_APART}")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D PREFIX=${prefix} -D OUT=${ctest_file}
              -D APART=${apart} -P ${CMAKE_SOURCE_DIR}/cmake/TestSuites.cmake
      BYPRODUCTS ${ctest_file} VERBATIM)
    # Until the executable is built there is nothing to list: CTest then shows it as not built.
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    file(WRITE ${include_file} "if(EXISTS [=[${ctest_file}]=])\n  include([=[${ctest_file}]=])\n"
         "else()\n  add_test([=[${target}_NOT_BUILT]=] [=[${target}_NOT_BUILT]=])\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  endfunction()
  return()
endif()

cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${EXE} --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${errors}")
endif()
string(REPLACE "," ";" apart "${APART}")
set(whole_folder_apart FALSE)
if(PREFIX IN_LIST apart)
  set(whole_folder_apart TRUE)
endif()

# A suite whose every test was skipped reports no passed test; ctest shows it as skipped.
set(env "QT_QPA_PLATFORM=offscreen")
set(text "")
set(suite "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite ${CMAKE_MATCH_1})
    if(whole_folder_apart OR "${PREFIX}.${suite}" IN_LIST apart)
      set(suite_apart TRUE)
    else()
      set(suite_apart FALSE)
      string(APPEND text "add_test([=[${PREFIX}.${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n"
             "set_tests_properties([=[${PREFIX}.${suite}]=] PROPERTIES ENVIRONMENT [=[${env}]=] "
             "SKIP_REGULAR_EXPRESSION [=[\\[  PASSED  \\] 0 tests]=])\n")
    endif()
  elseif(suite_apart AND line MATCHES "^  ([^ ]+)")
    set(test ${CMAKE_MATCH_1})
    string(APPEND text "add_test([=[${PREFIX}.${suite}.${test}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.${test}]=])\n"
           "set_tests_properties([=[${PREFIX}.${suite}.${test}]=] PROPERTIES ENVIRONMENT [=[${env}]=] "
           "SKIP_REGULAR_EXPRESSION [=[\\[  SKIPPED \\]]=])\n")
  endif()
endforeach()
file(WRITE ${OUT} "${text}")
