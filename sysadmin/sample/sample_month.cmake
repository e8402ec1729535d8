# Run at every build (cmake -DMONTH_FILE=<file> -P sample_month.cmake): writes the current month
# (yyyy-MM, local time, as makesample and the logins read the date) into MONTH_FILE when the file
# holds another or is missing. sampleData.bak depends on the file, so the sample is written again
# in a new month, with a calendar that starts in it; within the month the file is left untouched
# and the build only compares times.
if(NOT MONTH_FILE)
  message(FATAL_ERROR "MONTH_FILE is not set")
endif()
string(TIMESTAMP month "%Y-%m")
set(held "")
if(EXISTS "${MONTH_FILE}")
  file(READ "${MONTH_FILE}" held)
endif()
if(NOT held STREQUAL month)
  file(WRITE "${MONTH_FILE}" "${month}")
endif()
