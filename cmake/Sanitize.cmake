# The sanitizer build (make test-sanitize, make fuzz): clang with AddressSanitizer and
# UndefinedBehaviorSanitizer on the library, the tests and the fuzz targets. The library also carries
# libFuzzer's coverage hooks, so one build tree serves both the test run and the fuzzers.
# The metafile converter stays uninstrumented: it runs under a 1 GB address-space limit, which the
# sanitizer's shadow memory cannot live with, and only the third-party libraries run inside it.
set(TAGORA_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
set(TAGORA_FUZZ_COVERAGE -fsanitize=fuzzer-no-link)

get_property(tagora_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(t ${tagora_targets})
  get_target_property(kind ${t} TYPE)
  if(t STREQUAL "tagora-metafile" OR NOT kind MATCHES "EXECUTABLE|SHARED_LIBRARY|OBJECT_LIBRARY")
    continue()
  endif()
  target_compile_options(${t} PRIVATE ${TAGORA_SANITIZE_FLAGS})
  target_link_options(${t} PRIVATE ${TAGORA_SANITIZE_FLAGS})
  if(t STREQUAL "tagora_core")
    target_compile_options(${t} PRIVATE ${TAGORA_FUZZ_COVERAGE})
  endif()
endforeach()

# Everything the test suite runs, and nothing else: no benches, no header check.
set(tagora_test_targets tagora-metafile layercheck make_std_etiketten)
foreach(t ${tagora_targets})
  if(t MATCHES "^test_")
    list(APPEND tagora_test_targets ${t})
  endif()
endforeach()
add_custom_target(sanitize_tests DEPENDS ${tagora_test_targets})
