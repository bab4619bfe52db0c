# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Velorin developers

# Makes the package's changelog, in Debian's changelog format, from NEWS.md.
#   cmake -DNEWS=NEWS.md -DOUTPUT=changelog -DPACKAGE=velorin -DVERSION=0.1 -DMAINTAINER="Name <mail>"
#         -P news-to-changelog.cmake
# The newest release must be the version being packaged.
file(STRINGS ${NEWS} lines ENCODING UTF-8)
set(out "")
set(open_release FALSE)
set(trailer "")
foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
        set(version ${CMAKE_MATCH_1})
        if(NOT open_release AND NOT version STREQUAL VERSION)
            message(FATAL_ERROR "${NEWS}: the newest release is ${version}, the project's version ${VERSION}")
        endif()
        # Debian wants the date as in RFC 5322, weekday included.
        execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2} 12:00:00"
                        OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        string(APPEND out "${trailer}${PACKAGE} (${version}) unstable; urgency=medium\n\n")
        set(trailer "\n -- ${MAINTAINER}  ${date}\n\n")
        set(open_release TRUE)
    elseif(NOT open_release)
        continue()
    elseif(line MATCHES "^- (.*)$")
        string(APPEND out "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  +(.*)$")
        string(APPEND out "    ${CMAKE_MATCH_1}\n")
    elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "${NEWS}: a release holds only '- ' items and their indented lines: ${line}")
    endif()
endforeach()
if(NOT open_release)
    message(FATAL_ERROR "${NEWS} has no release heading '## VERSION (YYYY-MM-DD)'")
endif()
string(APPEND out "${trailer}")
string(REGEX REPLACE "\n\n$" "\n" out "${out}")
file(WRITE ${OUTPUT} "${out}")
