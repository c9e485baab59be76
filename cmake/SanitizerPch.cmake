# Writes a clang precompiled header of system headers: the first, MAIN, is compiled, and the others are
# included before it.
#   cmake -DCOMPILER=... "-DFLAGS=a b ..." -DMAIN=/usr/include/... "-DINCLUDES=<a> <b> ..." -DOUT=...
#         -DDEPFILE=... -P SanitizerPch.cmake
# Clang records the path of the file it precompiles and the folder it ran in. Both are the same in every
# checkout here (a system header, and /), so the header's bytes are too, and the compiler cache, which
# hashes them, serves another checkout as well; and a unit preprocessed with the header (as the cache
# does) finds the header's files where it was made.
separate_arguments(FLAGS UNIX_COMMAND "${FLAGS}")
separate_arguments(INCLUDES UNIX_COMMAND "${INCLUDES}")
set(include_flags)
foreach(header ${INCLUDES})
  string(REGEX REPLACE "^<(.*)>$" "\\1" header "${header}")
  list(APPEND include_flags -include ${header})
endforeach()
execute_process(COMMAND ${COMPILER} ${FLAGS} -Xclang -fno-pch-timestamp ${include_flags} -x c++-header
                        -Xclang -emit-pch -MD -MF ${DEPFILE} -MT ${OUT} -o ${OUT} -c ${MAIN}
                WORKING_DIRECTORY / RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The precompiled header ${OUT} could not be made.")
endif()
