# Unity builds: the sources of a target are compiled in batches, each batch one translation unit that
# includes its sources in turn, so the headers they share are parsed once per batch instead of once
# per file. A batch holds up to TAGORA_UNITY_BATCH sources of one folder, in name order: a file added
# to a folder changes only that folder's batches. Test executables batch across their folders, in
# larger batches (TAGORA_TEST_UNITY_BATCH).
#
# Sources in one batch share one namespace scope: two file-local helpers of the same name (in
# anonymous namespaces or static) clash there. Rename one of them; or, where a file must stay apart
# (macros it defines for itself, say), list it in TAGORA_UNITY_APART (paths relative to the tree) and
# it is compiled alone. A source with compile definitions of its own is compiled alone as well.
option(TAGORA_UNITY "Compile the library and the tests in batches (unity build)" ON)
set(TAGORA_UNITY_BATCH 8 CACHE STRING "Sources of one folder per unity batch")
# Test sources are thin and compiled without optimisation, so their units cost mostly the headers they
# parse: larger batches pay there (two batches of 16 merged into one of 32 took a fifth less time), while
# the library keeps small ones for quick rebuilds.
set(TAGORA_TEST_UNITY_BATCH 32 CACHE STRING "Test sources of one folder per unity batch")
# Files compiled alone because they cannot share a batch (a macro they must define before a header,
# say). None at present: a file-local helper whose name another file of the batch also uses is renamed,
# or taken from a shared header where the two do the same.
set(TAGORA_UNITY_APART
)

# tagora_unity(target [BATCH size] [ACROSS_FOLDERS]): batches of TAGORA_UNITY_BATCH sources of one
# folder, or of the given size; ACROSS_FOLDERS batches the target's sources without regard to their
# folders (a test executable's many small folders would otherwise give many small batches).
function(tagora_unity target)
  if(NOT TAGORA_UNITY)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "ACROSS_FOLDERS" "BATCH" "")
  set(batch_size ${TAGORA_UNITY_BATCH})
  if(arg_BATCH)
    set(batch_size ${arg_BATCH})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes every source of a batch for a header, and warns of a class there that derives from one
  # in an anonymous namespace (as a test fixture does); in a source of its own that is fine.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  # First the sources of each folder, then each folder's sources spread evenly over its batches.
  set(folders)
  foreach(src ${sources})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    get_source_file_property(own_definitions ${src} COMPILE_DEFINITIONS)
    if(rel IN_LIST TAGORA_UNITY_APART OR own_definitions)
      continue()
    endif()
    if(arg_ACROSS_FOLDERS)
      set(folder ${target})
    else()
      get_filename_component(folder ${rel} DIRECTORY)
    endif()
    string(MAKE_C_IDENTIFIER "u_${folder}" key)
    list(APPEND folders ${key})
    list(APPEND ${key} ${src})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(key ${folders})
    list(LENGTH ${key} count)
    math(EXPR batches "(${count} + ${batch_size} - 1) / ${batch_size}")
    set(index 0)
    foreach(src ${${key}})
      math(EXPR batch "${index} * ${batches} / ${count}")
      math(EXPR index "${index} + 1")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${key}_${batch}")
    endforeach()
  endforeach()
endfunction()
