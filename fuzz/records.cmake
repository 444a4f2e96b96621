# Harnesses of the data file read back from elsewhere and of the RTK scripts.
