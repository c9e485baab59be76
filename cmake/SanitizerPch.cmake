# Writes a clang precompiled header of the headers listed in PREFIX (a file of #include lines).
#   cmake -DCOMPILER=... "-DFLAGS=a b ..." -DPREFIX=... -DOUT=... -DDEPFILE=... -P SanitizerPch.cmake
# The header is read from standard input with / as the working directory: clang records the path of
# the file it precompiles, and "/<stdin>" is the same in every checkout, so the header's bytes are too
# and the compiler cache, which hashes them, serves another checkout as well.
separate_arguments(FLAGS UNIX_COMMAND "${FLAGS}")
execute_process(COMMAND ${COMPILER} ${FLAGS} -Xclang -fno-pch-timestamp -x c++-header -Xclang -emit-pch
                        -MD -MF ${DEPFILE} -MT ${OUT} -o ${OUT} -c -
                INPUT_FILE ${PREFIX} WORKING_DIRECTORY / RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The precompiled header ${OUT} could not be made.")
endif()
