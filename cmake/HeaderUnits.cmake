# Writes the header check's units (cmake -P, at configure and at build time), one per header: a unit that
# includes its header compiles that header on its own; the others hold a comment.
#   SOURCE_DIR  the tree;  UNIT_DIR  where the units go;  HEADER_LIST  a file naming the headers (relative)
#   CHECKED_LIST  a file naming the units that include their header, one per line: the build compiles only
#         those (a compiler started for a comment still costs a third of a second, five hundred times over
#         in a fresh clone). It is rewritten only when it changes; the build tree is configured anew then.
#   MODE  all: every header alone;  changed: only the headers that differ from where the branch left its
#         upstream, or else the branch the clone came from (committed or not, new ones included);
#         auto: changed when there is such a branch to compare with, else all.
# A unit file is rewritten only when its text changes, so the build recompiles just those units.
cmake_minimum_required(VERSION 3.25)

# Writes text to path unless the file holds it already, so that what depends on it is not made anew.
function(write_if_changed path text)
  set(old)
  if(EXISTS ${path})
    file(READ ${path} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${path} "${text}")
  endif()
endfunction()
file(STRINGS ${HEADER_LIST} headers)

set(checked_all TRUE)
set(changed)
if(NOT MODE STREQUAL "all")
  find_program(git_program git)
  set(base)
  if(git_program)
    # The branch's upstream, or else the branch the clone came from (a detached checkout has no upstream).
    foreach(ref "@{upstream}" "refs/remotes/origin/HEAD")
      execute_process(COMMAND ${git_program} -C ${SOURCE_DIR} rev-parse --verify --quiet "${ref}"
                      OUTPUT_VARIABLE upstream OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE no_upstream
                      ERROR_QUIET)
      if(no_upstream EQUAL 0)
        break()
      endif()
    endforeach()
    if(no_upstream EQUAL 0)
      execute_process(COMMAND ${git_program} -C ${SOURCE_DIR} merge-base HEAD ${upstream}
                      OUTPUT_VARIABLE base OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(base)
    set(checked_all FALSE)
    execute_process(COMMAND ${git_program} -C ${SOURCE_DIR} diff --name-only ${base} -- "*.h"
                    OUTPUT_VARIABLE diffed ERROR_QUIET)
    execute_process(COMMAND ${git_program} -C ${SOURCE_DIR} ls-files --others --exclude-standard -- "*.h"
                    OUTPUT_VARIABLE untracked ERROR_QUIET)
    string(REPLACE "\n" ";" changed "${diffed}${untracked}")
  elseif(MODE STREQUAL "changed")
    message(WARNING "Header check: no upstream branch to compare with, so every header is compiled alone.")
  endif()
endif()

set(checked_units)
foreach(rel ${headers})
  string(MAKE_C_IDENTIFIER ${rel} unit)
  if(checked_all OR rel IN_LIST changed)
    set(text "#include \"${rel}\"\n")
    string(APPEND checked_units "${UNIT_DIR}/${unit}.cpp\n")
  else()
    set(text "// ${rel} is unchanged against the upstream branch.\n")
  endif()
  write_if_changed(${UNIT_DIR}/${unit}.cpp "${text}")
endforeach()
if(CHECKED_LIST)
  write_if_changed(${CHECKED_LIST} "${checked_units}")
endif()
