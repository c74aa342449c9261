# Makes a delay-load import library of a system DLL from its ordinary import library:
# every function the ordinary one names, bound when the program first calls it rather
# than when the program starts.
#   cmake -DNM=... -DDLLTOOL=... -DLIBRARY=libshell32.a -DDLL=shell32.dll -DOUTPUT=... -P delay-import.cmake
execute_process(COMMAND ${NM} -g ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[ \t]I __imp_[A-Za-z0-9_@?$]+" imports "${symbols}")
set(names)
foreach(import IN LISTS imports)
    string(REGEX REPLACE "^[ \t]I __imp_" "" name "${import}")
    list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
if(NOT names)
    message(FATAL_ERROR "${LIBRARY} names no functions")
endif()
list(JOIN names "\n" exports)
get_filename_component(folder ${OUTPUT} DIRECTORY)
set(definition ${OUTPUT}.def)
file(WRITE ${definition} "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
execute_process(COMMAND ${DLLTOOL} --input-def ${definition} --output-delaylib ${OUTPUT} --dllname ${DLL}
    WORKING_DIRECTORY ${folder} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${DLLTOOL} could not make ${OUTPUT}")
endif()
