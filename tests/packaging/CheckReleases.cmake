# The releases read from a Debian changelog: each upstream version once, dated by its first
# package, newest first; and a project whose version is not the newest entry's refused.
#   cmake -DSOURCE=<source folder> -DWORK=<scratch folder> -P CheckReleases.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/packaging/Releases.cmake)
file(WRITE ${WORK}/changelog [[
gravolith (1:1.1-1) unstable; urgency=medium

  * A later release, with an epoch.

 -- Ann Smith <ann@example.org>  Tue,  2 Mar 2027 10:00:00 +0000

gravolith (1.0-2) unstable; urgency=medium

  * Packaging only.

 -- Ann Smith <ann@example.org>  Tue, 05 Jan 2027 10:00:00 +0000

gravolith (1.0-1) unstable; urgency=medium

  * First release.

 -- Ann Smith <ann@example.org>  Sun, 13 Dec 2026 12:00:00 +0000
]])
gravolith_releases(${WORK}/changelog 1.1 releases date)
set(expected "    <release version=\"1.1\" date=\"2027-03-02\"/>\n    <release version=\"1.0\" date=\"2026-12-13\"/>\n")
if(NOT releases STREQUAL expected OR NOT date STREQUAL "2027-03-02")
    message(FATAL_ERROR "releases:\n${releases}date: ${date}\nexpected:\n${expected}date: 2027-03-02")
endif()

# A project version the changelog does not start with stops the configuration.
file(WRITE ${WORK}/stale.cmake "cmake_minimum_required(VERSION 3.25)\n"
                                "include(${SOURCE}/packaging/Releases.cmake)\n"
                                "gravolith_releases(${WORK}/changelog 1.0 releases date)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK}/stale.cmake RESULT_VARIABLE result ERROR_VARIABLE error)
# CMake wraps the lines of its messages.
string(REGEX REPLACE "[ \n]+" " " error "${error}")
if(result EQUAL 0 OR NOT error MATCHES "the newest entry is version 1.1, the project is 1.0")
    message(FATAL_ERROR "a stale project version was taken: ${result} ${error}")
endif()
