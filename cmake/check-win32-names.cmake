# Fails when one of our headers uses, as a name of its own, a macro of the Win32
# headers. <windows.h> defines MessageBox, ShellExecute, DrawText, GetObject, ... as
# macros that turn into their "W" functions: a member of ours with such a name is
# silently renamed in every file that includes <windows.h> first, and the same class
# then differs between files.
#
#   cmake -DCOMPILER=<mingw g++> -DDEFINES="UNICODE;..." -DHEADERS="a.h;b.h"
#         [-DSTAMP=<file to touch on success>] -P check-win32-names.cmake
#
# The macros are the preprocessor's own list (-dM -E) for the Win32 headers the
# program includes. Every macro whose name has a lower-case letter counts (the
# API's names are mixed case; upper-case ones are constants and helpers such as
# LOWORD that nobody takes for a name of their own). A header is searched with its
# comments and string literals removed.
cmake_minimum_required(VERSION 3.25)

foreach(required COMPILER HEADERS)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "check-win32-names: ${required} is not set")
    endif()
endforeach()

set(probe "${CMAKE_CURRENT_BINARY_DIR}/kx-win32-names-probe.h")
file(WRITE "${probe}" "#include <windows.h>\n#include <commctrl.h>\n#include <shellapi.h>\n#include <shlobj.h>\n#include <windowsx.h>\n")
set(define_flags)
foreach(define IN LISTS DEFINES)
    list(APPEND define_flags "-D${define}")
endforeach()
execute_process(COMMAND "${COMPILER}" ${define_flags} -dM -E -x c++ "${probe}"
    OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
file(REMOVE "${probe}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "check-win32-names: the preprocessor failed:\n${errors}")
endif()

string(REGEX MATCHALL "#define [A-Za-z][A-Za-z0-9_]*" defines "${listing}")
set(count 0)
foreach(define IN LISTS defines)
    string(SUBSTRING "${define}" 8 -1 name)
    if(name MATCHES "[a-z]")
        set("kx_macro_${name}" TRUE)
        math(EXPR count "${count} + 1")
    endif()
endforeach()
if(count LESS 1000)
    message(FATAL_ERROR "check-win32-names: only ${count} Win32 macros found; the probe is broken")
endif()

set(clashes)
foreach(header IN LISTS HEADERS)
    file(READ "${header}" text)
    # Character and string literals (raw strings are not used in our headers), then comments.
    string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)*'" "''" text "${text}")
    string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" text "${text}")
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    while(TRUE)
        string(FIND "${text}" "/*" open)
        if(open EQUAL -1)
            break()
        endif()
        string(SUBSTRING "${text}" 0 ${open} before)
        string(SUBSTRING "${text}" ${open} -1 rest)
        string(FIND "${rest}" "*/" close)
        if(close EQUAL -1)
            set(text "${before}")
        else()
            math(EXPR after "${close} + 2")
            string(SUBSTRING "${rest}" ${after} -1 rest)
            set(text "${before} ${rest}")
        endif()
    endwhile()
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" tokens "${text}")
    list(REMOVE_DUPLICATES tokens)
    foreach(token IN LISTS tokens)
        if(kx_macro_${token})
            list(APPEND clashes "${header}: ${token}")
        endif()
    endforeach()
endforeach()

if(clashes)
    list(JOIN clashes "\n  " report)
    message(FATAL_ERROR "Names of Win32 macros in our headers (rename them; <windows.h> would rename "
                        "them in some files only):\n  ${report}")
endif()
if(DEFINED STAMP)
    file(TOUCH "${STAMP}")
endif()
