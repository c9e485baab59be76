# The sanitizer build (make test-sanitize, make fuzz): clang with AddressSanitizer and
# UndefinedBehaviorSanitizer on the library, the tests and the fuzz targets. The library also carries
# libFuzzer's coverage hooks, so one build tree serves both the test run and the fuzzers.
# The widget code (tagora_widgets: dialogs, frames, controls) is built plain: it is half of the library's
# compile time, mostly calls into Qt (not instrumented either), and the sanitizer runtime still sees its
# allocations, so double frees and leaks there are caught all the same; what reads untrusted bytes and
# computes lies outside it. make test-sanitize links the default tree's widget objects
# (TAGORA_PLAIN_WIDGETS); a tree configured without them compiles the widgets here, unoptimised.
# The tests' own code is taken from the default tree likewise (TAGORA_PLAIN_TESTS): it drives the library
# and checks what comes back; the library it drives is what the sanitizers watch. Memory the tests
# allocate is still the sanitizer runtime's (red zones, quarantine, leaks); their own stack and globals
# carry no red zones.
# The metafile converter and the thumbnailer stay uninstrumented: they run under a 1 GB address-space
# limit, which the sanitizer's shadow memory cannot live with (the converter runs only the third-party
# libraries; the thumbnailer's reader has a fuzz target of its own).
set(TAGORA_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
set(TAGORA_FUZZ_COVERAGE -fsanitize=fuzzer-no-link)

get_property(tagora_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(t ${tagora_targets})
  get_target_property(kind ${t} TYPE)
  if(t MATCHES "^(tagora-metafile|tagora-thumbnailer|tagora_widgets)$" OR NOT kind MATCHES "EXECUTABLE|SHARED_LIBRARY|OBJECT_LIBRARY")
    continue()
  endif()
  target_compile_options(${t} PRIVATE ${TAGORA_SANITIZE_FLAGS})
  target_link_options(${t} PRIVATE ${TAGORA_SANITIZE_FLAGS})
  if(t STREQUAL "tagora_core")
    target_compile_options(${t} PRIVATE ${TAGORA_FUZZ_COVERAGE})
  endif()
endforeach()

# Precompiled headers. CMake's own would name the build tree inside each header (clang records the path
# of the file it precompiles), so a fresh checkout would miss the compiler cache on every unit; these
# are made from the system headers themselves (cmake/SanitizerPch.cmake). Clang takes a header only
# where the optimisation level and the fuzzer hooks match, hence two: one for the library and the fuzz
# targets, one for the unoptimised tests.
string(TOUPPER "${CMAKE_BUILD_TYPE}" san_config)
separate_arguments(san_base_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${san_config}}")
list(APPEND san_base_flags -std=c++20 -fPIC ${TAGORA_SANITIZE_FLAGS})
set(san_qt_defines QT_CORE_LIB QT_GUI_LIB QT_NETWORK_LIB QT_NO_DEBUG QT_PRINTSUPPORT_LIB QT_SVG_LIB QT_WIDGETS_LIB)
foreach(define ${san_qt_defines})
  list(APPEND san_base_flags -D${define})
endforeach()
set(san_include_dirs)
foreach(module Core Gui Widgets)
  get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
  list(APPEND san_include_dirs ${dirs})
endforeach()
list(REMOVE_DUPLICATES san_include_dirs)
foreach(dir ${san_include_dirs})
  list(APPEND san_base_flags -isystem${dir})
endforeach()

# tagora_san_pch(name HEADERS headers... FLAGS flags... TARGETS targets...): a header of these system headers
# (given as <name>), made with the tree's flags plus these, used by the targets. A change of a header
# it includes makes it anew.
function(tagora_san_pch name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PLAIN" "" "HEADERS;FLAGS;TARGETS")
  set(pch ${CMAKE_BINARY_DIR}/pch/${name}.pch)
  list(POP_FRONT arg_HEADERS main)
  string(REGEX REPLACE "^<(.*)>$" "\\1" main "${main}")
  find_file(main_path ${main} PATHS ${san_include_dirs} ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES} NO_DEFAULT_PATH
            NO_CACHE REQUIRED)
  set(base ${san_base_flags})
  if(arg_PLAIN)
    list(REMOVE_ITEM base ${TAGORA_SANITIZE_FLAGS})
  endif()
  list(JOIN base " " flags)
  list(JOIN arg_FLAGS " " extra)
  list(JOIN arg_HEADERS " " includes)
  add_custom_command(OUTPUT ${pch}
    COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER} "-DFLAGS=${flags} ${extra}" -DMAIN=${main_path}
            "-DINCLUDES=${includes}" -DOUT=${pch} -DDEPFILE=${pch}.d -P ${CMAKE_SOURCE_DIR}/cmake/SanitizerPch.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/SanitizerPch.cmake
    DEPFILE ${pch}.d VERBATIM)
  add_custom_target(pch_${name} DEPENDS ${pch})
  tagora_use_san_pch(${name} ${arg_TARGETS})
endfunction()

# tagora_use_san_pch(name targets...): the targets compile with the header made by tagora_san_pch(name).
function(tagora_use_san_pch name)
  foreach(t ${ARGN})
    target_compile_options(${t} PRIVATE -include-pch ${CMAKE_BINARY_DIR}/pch/${name}.pch)
    add_dependencies(${t} pch_${name})
  endforeach()
endfunction()

tagora_san_pch(library HEADERS ${TAGORA_PCH} FLAGS ${TAGORA_FUZZ_COVERAGE} TARGETS tagora_core)
if(TARGET tagora_widgets)
  target_compile_options(tagora_widgets PRIVATE -O0)
  tagora_san_pch(widgets PLAIN HEADERS ${TAGORA_PCH} FLAGS -O0 TARGETS tagora_widgets)
endif()
if(tagora_plain_tests)
  # The test executables carry their own, plain copies of the library's inline functions and templates. An
  # executable's definition takes the place of a shared library's by default: the library binds its calls
  # to its own functions, so that it keeps running its instrumented copies.
  target_link_options(tagora_core PRIVATE -Wl,-Bsymbolic-functions)
else()
  set(san_test_targets test_common)
  foreach(t ${tagora_targets})
    if(t MATCHES "^test_")
      list(APPEND san_test_targets ${t})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES san_test_targets)
  tagora_san_pch(tests HEADERS ${TAGORA_TEST_PCH} FLAGS ${TAGORA_TEST_OPTIMIZE} -DGTEST_HAS_PTHREAD=1
                 TARGETS ${san_test_targets})
endif()

# Everything the test suite runs, and nothing else: no benches, no header check.
set(tagora_test_targets tagora-metafile layercheck make_std_etiketten)
foreach(t ${tagora_targets})
  if(t MATCHES "^test_")
    list(APPEND tagora_test_targets ${t})
  endif()
endforeach()
add_custom_target(sanitize_tests DEPENDS ${tagora_test_targets})
