# Registers a GoogleTest executable's tests with CTest, TAGORA_TEST_GROUP suites to a process, named
# <prefix>.<FirstSuite>..<LastSuite> (or <prefix>.<Suite> for a group of one). Starting a test process
# (the loader, Qt, the fonts; under the sanitizers over half a second) costs more than most suites
# take, so a process per suite spent most of the sanitizer run on start-ups.
# Suites that need a process of their own (state that Qt keeps for the whole process, such as the list
# of printers, or a test that leaves a window behind) are listed in TAGORA_TESTS_APART as
# <prefix>.<Suite>: they are registered alone as <prefix>.<Suite>. A folder listed as <prefix> has its
# tests registered one by one as <prefix>.<Suite>.<Test>.
#
# Suites listed in TAGORA_TESTS_SCREENS (<prefix>.<Suite>) depend on the size of the screen: they run
# once at each size of TAGORA_TEST_SCREENS, named <prefix>.<Suite>@<width>x<height>[@<percent>], on an
# offscreen screen of that size (in logical pixels, at that scale), split into TAGORA_SCREEN_SHARDS
# processes (GoogleTest's sharding) that run side by side.
#
# Included from CMakeLists.txt it defines tagora_test_suites(); run as a script (cmake -P) after the
# executable is linked, it lists the tests and writes the CTest file.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(TAGORA_TESTS_APART "workspace.CupsPrinting;app.CupsPrintRun;app.LabelPrinterRun;platform.QueueMedia;app.LayoutGoesTest" CACHE STRING
      "Test suites (prefix.Suite) run in a process of their own, or folders (prefix) run one test per process")
  # The suites that talk to a print scheduler of their own need a process that has not met another one,
  # also in a tree configured before they came; a suite that registers every field kind leaves their
  # commands enabled for the suites after it.
  foreach(suite workspace.CupsPrinting app.CupsPrintRun app.LabelPrinterRun platform.QueueMedia app.LayoutGoesTest)
    if(NOT suite IN_LIST TAGORA_TESTS_APART)
      list(APPEND TAGORA_TESTS_APART ${suite})
    endif()
  endforeach()
  set(TAGORA_TEST_GROUP 8 CACHE STRING "Test suites run in one process")
  set(TAGORA_TESTS_SCREENS "app.Catalogue/DialogGeometry" CACHE STRING
      "Test suites (prefix.Suite) run once at each screen size of TAGORA_TEST_SCREENS")
  set(TAGORA_TEST_SCREENS "1920x1080;1024x768;960x540;1920x1080@125;1920x1080@150" CACHE STRING
      "Screen sizes (widthxheight, @percent for a scale other than 100 %) of TAGORA_TESTS_SCREENS")
  # A tree configured before the small screen and the scales came runs them too.
  foreach(screen 960x540 1920x1080@125 1920x1080@150)
    if(NOT screen IN_LIST TAGORA_TEST_SCREENS)
      list(APPEND TAGORA_TEST_SCREENS ${screen})
    endif()
  endforeach()
  set(TAGORA_SCREEN_SHARDS 4 CACHE STRING "Processes each suite of TAGORA_TESTS_SCREENS is split into per screen size")
  function(tagora_test_suites target prefix)
    set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    string(REPLACE ";" "," apart "${TAGORA_TESTS_APART}")
    string(REPLACE ";" "," screen_suites "${TAGORA_TESTS_SCREENS}")
    string(REPLACE ";" "," screens "${TAGORA_TEST_SCREENS}")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D PREFIX=${prefix} -D OUT=${ctest_file}
              -D APART=${apart} -D GROUP=${TAGORA_TEST_GROUP} -D SCREEN_SUITES=${screen_suites}
              -D SCREENS=${screens} -D SHARDS=${TAGORA_SCREEN_SHARDS} -P ${CMAKE_SOURCE_DIR}/cmake/TestSuites.cmake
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
string(REPLACE "," ";" screen_suites "${SCREEN_SUITES}")
string(REPLACE "," ";" screens "${SCREENS}")
set(whole_folder_apart FALSE)
if(PREFIX IN_LIST apart)
  set(whole_folder_apart TRUE)
endif()

# A group whose every test was skipped reports no passed test; ctest shows it as skipped.
set(env "QT_QPA_PLATFORM=offscreen")
set(text "")
function(add_suite_test name filter skip)
  string(APPEND text "add_test([=[${name}]=] [=[${EXE}]=] [=[--gtest_filter=${filter}]=])\n"
         "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT [=[${env}]=] "
         "SKIP_REGULAR_EXPRESSION [=[${skip}]=])\n")
  set(text "${text}" PARENT_SCOPE)
endfunction()
# One offscreen screen of each size, described in a file beside the CTest file.
get_filename_component(out_dir "${OUT}" DIRECTORY)
function(add_screen_suite suite)
  foreach(size IN LISTS screens)
    string(REGEX MATCH "^([0-9]+)x([0-9]+)(@([0-9]+))?$" parts "${size}")
    set(width ${CMAKE_MATCH_1})
    set(height ${CMAKE_MATCH_2})
    set(dpr 1)
    if(CMAKE_MATCH_4)
      math(EXPR whole "${CMAKE_MATCH_4} / 100")
      math(EXPR hundredths "${CMAKE_MATCH_4} % 100")
      if(hundredths LESS 10)
        set(hundredths "0${hundredths}")
      endif()
      set(dpr "${whole}.${hundredths}")
    endif()
    set(config "${out_dir}/screen-${size}.json")
    file(WRITE "${config}" "{\"screens\": [{\"name\": \"screen-${size}\", \"x\": 0, \"y\": 0, \"width\": ${width}, "
                           "\"height\": ${height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": ${dpr}}]}\n")
    math(EXPR last "${SHARDS} - 1")
    foreach(shard RANGE ${last})
      set(name "${PREFIX}.${suite}@${size}")
      if(SHARDS GREATER 1)
        string(APPEND name ".${shard}")
      endif()
      string(APPEND text "add_test([=[${name}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n"
             "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT "
             "[=[QT_QPA_PLATFORM=offscreen:configfile=${config};GTEST_TOTAL_SHARDS=${SHARDS};GTEST_SHARD_INDEX=${shard}]=] "
             "SKIP_REGULAR_EXPRESSION [=[\\[  PASSED  \\] 0 tests]=])\n")
    endforeach()
  endforeach()
  set(text "${text}" PARENT_SCOPE)
endfunction()

set(group "")
function(flush_group)
  list(LENGTH group count)
  if(count EQUAL 0)
    return()
  endif()
  list(GET group 0 first)
  list(GET group -1 last)
  set(name "${PREFIX}.${first}")
  if(count GREATER 1)
    set(name "${PREFIX}.${first}..${last}")
  endif()
  list(TRANSFORM group APPEND ".*")
  list(JOIN group ":" filter)
  add_suite_test("${name}" "${filter}" "\\[  PASSED  \\] 0 tests")
  set(text "${text}" PARENT_SCOPE)
  set(group "" PARENT_SCOPE)
endfunction()

set(suite "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite ${CMAKE_MATCH_1})
    set(suite_alone FALSE)
    if(whole_folder_apart)
      set(suite_alone TRUE)
    elseif("${PREFIX}.${suite}" IN_LIST screen_suites)
      add_screen_suite("${suite}")
    elseif("${PREFIX}.${suite}" IN_LIST apart)
      add_suite_test("${PREFIX}.${suite}" "${suite}.*" "\\[  PASSED  \\] 0 tests")
    else()
      list(APPEND group ${suite})
      list(LENGTH group count)
      if(count GREATER_EQUAL GROUP)
        flush_group()
      endif()
    endif()
  elseif(suite_alone AND line MATCHES "^  ([^ ]+)")
    set(test ${CMAKE_MATCH_1})
    add_suite_test("${PREFIX}.${suite}.${test}" "${suite}.${test}" "\\[  SKIPPED \\]")
  endif()
endforeach()
flush_group()
file(WRITE ${OUT} "${text}")
