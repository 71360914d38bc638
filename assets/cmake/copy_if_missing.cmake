# cmake -DSOURCE=... -DTARGET=... -P copy_if_missing.cmake
# Puts SOURCE at TARGET only when nothing is there yet, so a rebuild never
# overwrites what the user saved.
if(NOT EXISTS "${TARGET}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
endif()
