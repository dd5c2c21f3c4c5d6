# A screenshot's driver script with its picture's path in place of @SHOT@.
configure_file(${SCRIPT} ${OUT} @ONLY)
