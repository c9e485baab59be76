# Runs the layer check on the small tree of tests/fixtures/layers and passes only when it refuses that
# tree with exit code 1, naming the upward include and the allowed edge nothing uses.
#   cmake -DCHECKER=<layercheck> -DTREE=<fixture tree> -P LayerCheckRefuses.cmake
execute_process(COMMAND ${CHECKER} ${TREE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${err}")
set(expected
  "mid/Bad.h:4: mid includes high (high/Widget.h), an upward edge LAYERS.md does not allow"
  "LAYERS.md:14: allowed edge low/Gone.h -> high is no longer used; remove its line")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "layer check exited with ${rc}, expected 1")
endif()
foreach(line IN LISTS expected)
  string(FIND "${err}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "layer check did not report: ${line}")
  endif()
endforeach()
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "layer check reported ${count} faults, expected the two above")
endif()
