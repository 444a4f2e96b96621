# Harnesses of the data file read back from elsewhere and of the RTK scripts.
# The data file another program may have written: its cells changed by the
# input (or the input as the file itself), read by every row reader and
# written by the GPX and KML exports.
files_fuzz(datafile LIBS quillon_core)
# The receiver's backup script replayed into a new data file.
files_fuzz(rtk_script LIBS quillon_core)
