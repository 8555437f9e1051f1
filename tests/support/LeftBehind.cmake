# cmake -DFOLDER=<folder> -P LeftBehind.cmake: fails, naming them, when the
# folder holds anything: what the tests before it left behind.
if(NOT IS_DIRECTORY "${FOLDER}")
    message(FATAL_ERROR "the tests' temporary folder ${FOLDER} is missing")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*")
if(left)
    list(SORT left)
    list(JOIN left "\n  " shown)
    message(FATAL_ERROR "left behind in ${FOLDER}:\n  ${shown}")
endif()
