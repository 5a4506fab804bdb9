# Plants includes that go around the layers in a copy of a small tree and
# expects the check to name each, and to pass the tree without them.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/model/Clean.cpp "#include \"model/KarvoDoc.h\"\n#include <vector>\n")
execute_process(COMMAND ${CHECK} ${WORK} RESULT_VARIABLE clean OUTPUT_QUIET)
if(NOT clean EQUAL 0)
    message(FATAL_ERROR "the check refused a tree without such includes")
endif()

set(planted
    "#include \"../../resources/include/resources/CommandIds.h\""
    "  #  include \"model/../../view/include/view/KarvoView.h\""
    "#include </usr/include/stdio.h>")
foreach(line IN LISTS planted)
    file(WRITE ${WORK}/model/Planted.cpp "${line}\n")
    execute_process(COMMAND ${CHECK} ${WORK} RESULT_VARIABLE result OUTPUT_VARIABLE out)
    if(result EQUAL 0 OR NOT out MATCHES "Planted.cpp")
        message(FATAL_ERROR "the check let through: ${line}")
    endif()
endforeach()
